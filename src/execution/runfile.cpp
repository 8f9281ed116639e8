#include "runfile.h"

#include "platform/commandline.h"
#include "platform/regularfile.h"
#include "platform/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace runfile {

QByteArray tempFileBytes(const QByteArray &utf8Text, TextFileFormat::Encoding encoding)
{
    if (utf8Text.isEmpty())
        return QByteArrayLiteral("\n");
    const QByteArray text = TextFileCodec::withFinalLineEnd(utf8Text);
    // Characters the script's encoding cannot hold are unsaved typing: they run as UTF-8.
    if (std::optional<QByteArray> bytes = TextFileCodec::encode(text, {encoding, TextFileFormat::LineEnds::Lf}))
        return *bytes;
    return TextFileCodec::encodeUtf8(text, TextFileFormat::LineEnds::Lf);
}

namespace {

// Tries this many names before giving a folder up: each clash is with a file of another run
// (or a name someone put there), so more than a few in a row means something is wrong.
constexpr int NameAttempts = 100;

QString newFileName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral("VMR.");
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return name + QStringLiteral(".TMP");
}

NewFile failure(const QString &path, int errorNumber)
{
    // A relative name lies in the current folder, which may be gone (then it has no path).
    const QString current = QDir::currentPath();
    const QString shown = QDir::isAbsolutePath(path) ? path
                          : current.isEmpty()        ? QStringLiteral("The current folder")
                                                     : QDir(current).absoluteFilePath(path);
    return {errorNumber, QStringLiteral("%1: %2").arg(shown, systemErrorText(errorNumber))};
}

// A new run file in folder ("" for the current folder, named relative to it: a folder that
// was removed then fails rather than give a path outside it), under a name no other file has.
// path receives its absolute path.
NewFile writeInFolder(const QString &folder, const QByteArray &bytes, QString *path)
{
    NewFile result;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = newFileName();
        const QString target = folder.isEmpty() ? name : QDir(folder).filePath(name);
        result = writeNewFile(target, bytes);
        if (result.ok()) {
            *path = QDir(QDir::currentPath()).absoluteFilePath(target);
            return result;
        }
        if (result.errorNumber != EEXIST)
            return result;
    }
    return result;
}

} // namespace

NewFile writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL fails on any existing name, a dangling symlink included; O_NOFOLLOW says the same
    // for a link in case a file system treats O_EXCL loosely.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return failure(path, errno);
    qint64 written = 0;
    int errorNumber = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errorNumber = n < 0 ? errno : EIO;
            break;
        }
        written += n;
    }
    if (::close(fd) != 0 && errorNumber == 0 && errno != EINTR)
        errorNumber = errno;
    if (errorNumber == 0)
        return {};
    // The file is ours (it was created just now), and half a script must not run.
    ::unlink(name.constData());
    return failure(path, errorNumber);
}

TempFilePlace placeTempFile(const QByteArray &bytes, const UserFolders &folders)
{
    QString path;
    const NewFile current = writeInFolder(QString(), bytes, &path);
    if (current.ok())
        return {path, fileArgument(path), QString()};
    const UserFolders::Folder runtime = folders.makeRuntimeFolder();
    if (!runtime.ok())
        return {QString(), QString(), current.error + QLatin1Char('\n') + runtime.error};
    const NewFile fallback = writeInFolder(runtime.path, bytes, &path);
    if (fallback.ok())
        return {path, fileArgument(path), QString()};
    return {QString(), QString(), current.error + QLatin1Char('\n') + fallback.error};
}

QString fileArgument(const QString &path)
{
    const QFileInfo file(path);
    if (file.absolutePath() == QDir::current().absolutePath())
        return file.fileName();
    return quoteArgument(file.absoluteFilePath());
}

bool removeTempFile(const QString &path, QString *error)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *error = failure(path, errno).error;
    return false;
}

QString companionName(Companion companion)
{
    switch (companion) {
    case Companion::Run:
        return QStringLiteral("run.bat");
    case Companion::Debug:
        return QStringLiteral("debug.bat");
    case Companion::Syntax:
        break;
    }
    return QStringLiteral("syntax.bat");
}

QString companionCommandLine(Companion companion, const QString &fileArgument)
{
    return companionName(companion) + QLatin1Char(' ') + fileArgument;
}

QString switchedSwitches(const Switches &switches)
{
    QString text = switches.other;
    if (switches.warnings)
        text.prepend(QStringLiteral("-w "));
    if (switches.taint)
        text.prepend(QStringLiteral("-T "));
    if (switches.unsafe)
        text.prepend(QStringLiteral("-U "));
    return text;
}

QString switchedCommandLine(const Switches &switches, const QString &fileArgument)
{
    return QStringLiteral("run.bat ") + switchedSwitches(switches) + QLatin1Char(' ') + fileArgument;
}

QString compileCommandLine(const QString &scriptPath)
{
    return QStringLiteral("perl2exe.exe ") + (scriptPath.isEmpty() ? QString() : quoteArgument(scriptPath));
}

} // namespace runfile
