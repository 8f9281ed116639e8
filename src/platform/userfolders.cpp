/*
 * Derives the per-user folder paths from a stored copy of the environment and creates the folders
 * on demand. underBase takes the XDG variable when it is absolute, else a default under home, and
 * appends the program's folder. makeFolder then creates each missing level with mode 0700 and
 * returns the path with an error text. The runtime folder falls back to the cache folder when
 * XDG_RUNTIME_DIR is unusable or its subfolder cannot be made.
 */
#include "userfolders.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString AppFolder = QStringLiteral("velmora");

// Makes every missing folder of the path with mode 0700, as the XDG rules ask for.
UserFolders::Folder makeFolder(const QString &path)
{
    if (path.isEmpty())
        return {QString(), QStringLiteral("No home folder is set (HOME).")};
    const QString clean = QDir::cleanPath(path);
    // Starting past index 0 skips the root's slash, so "/home/u/x" is made as "/home", then
    // "/home/u", then "/home/u/x". A level that already exists keeps its own mode.
    int from = 1;
    while (true) {
        const int slash = clean.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? clean : clean.left(slash);
        if (::mkdir(QFile::encodeName(part).constData(), 0700) != 0 && errno != EEXIST)
            return {clean, QStringLiteral("%1: cannot create the folder: %2").arg(part, qt_error_string(errno))};
        if (slash < 0)
            break;
        from = slash + 1;
    }
    // mkdir also gives EEXIST when the last name is a plain file, so this check is what catches a
    // non-folder there.
    if (!QFileInfo(clean).isDir())
        return {clean, QStringLiteral("%1: not a folder").arg(clean)};
    return {clean, QString()};
}
} // namespace

UserFolders::UserFolders(Environment environment) : m_environment(std::move(environment)) {}

UserFolders UserFolders::fromSystemEnvironment()
{
    return UserFolders({qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_DATA_HOME"),
                        qEnvironmentVariable("XDG_CACHE_HOME"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
                        qEnvironmentVariable("XDG_STATE_HOME")});
}

QString UserFolders::underBase(const QString &xdgValue, const QString &homeDefault) const
{
    // An empty or relative XDG value falls through to the default under home. Without an absolute
    // home the result is "", and makeFolder reports the missing home.
    if (QDir::isAbsolutePath(xdgValue))
        return QDir::cleanPath(xdgValue + QLatin1Char('/') + AppFolder);
    if (!QDir::isAbsolutePath(m_environment.home))
        return QString();
    return QDir::cleanPath(m_environment.home + QLatin1Char('/') + homeDefault + QLatin1Char('/') + AppFolder);
}

QString UserFolders::dataFolderPath() const
{
    return underBase(m_environment.dataHome, QStringLiteral(".local/share"));
}

UserFolders::Folder UserFolders::makeDataFolder() const
{
    return makeFolder(dataFolderPath());
}

QString UserFolders::stateFolderPath() const
{
    return underBase(m_environment.stateHome, QStringLiteral(".local/state"));
}

UserFolders::Folder UserFolders::makeStateFolder() const
{
    return makeFolder(stateFolderPath());
}

UserFolders::Folder UserFolders::makeCacheFolder() const
{
    return makeFolder(underBase(m_environment.cacheHome, QStringLiteral(".cache")));
}

UserFolders::Folder UserFolders::makeRuntimeFolder() const
{
    const QString &runtime = m_environment.runtimeDir;
    if (QDir::isAbsolutePath(runtime)) {
        const QFileInfo info(runtime);
        // Another user's runtime folder (after su, say) must not receive our files.
        const bool usable = info.isDir() && info.ownerId() == ::geteuid()
                            && ::access(QFile::encodeName(runtime).constData(), W_OK | X_OK) == 0;
        if (usable) {
            const Folder folder = makeFolder(runtime + QLatin1Char('/') + AppFolder);
            // When the subfolder cannot be made, the cache folder is tried instead.
            if (folder.ok())
                return folder;
        }
    }
    return makeCacheFolder();
}
