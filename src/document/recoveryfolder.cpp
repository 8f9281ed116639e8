/*
 * Keeps recovery copies in a folder under the user's state folder and decides, at start-up, which
 * copies this process takes over. write makes the state folder, then the recovery folder, before
 * writing the whole file. claimAbandoned walks the entries in name order and skips those of live
 * owners. It deletes ended temporaries and reads each other copy through readCopy before renaming
 * it. rename and remove wrap the POSIX calls and turn errno into a message that starts with the
 * path.
 */
#include "recoveryfolder.h"

#include "platform/wholefile.h"
#include "platform/posixfile.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const QString &path, int error)
{
    return QStringLiteral("%1: %2").arg(path, systemErrorText(error));
}

// The program file a /proc link names, without the mark Linux adds once that file has been
// replaced (an editor keeps running while a new build or package takes its place).
QByteArray programNameOf(const QByteArray &procLink)
{
    char target[PATH_MAX];
    // readlink writes no terminating NUL, so the QByteArray below is built from the returned
    // length alone.
    const ssize_t length = ::readlink(procLink.constData(), target, sizeof target);
    if (length <= 0)
        return QByteArray();
    QByteArray path(target, length);
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    // With no slash, lastIndexOf gives -1, so the whole path is kept.
    return path.mid(path.lastIndexOf('/') + 1);
}

struct CopyRead {
    std::optional<RecoveryCopy::Contents> contents;
    QString reason; // when there are no contents
    bool gone = false; // the file is not there (another editor has taken it meanwhile)
};

CopyRead readCopy(const QString &file)
{
    FileBytes bytes = readRegularFile(file, RecoveryCopy::MaxHeaderBytes + RecoveryCopy::MaxTextBytes,
                                      QStringLiteral("restored"));
    if (!bytes.ok)
        return {std::nullopt, bytes.error, !QFileInfo::exists(file) && !QFileInfo(file).isSymLink()};
    std::optional<RecoveryCopy::Contents> contents = RecoveryCopy::parse(bytes.bytes);
    if (!contents)
        return {std::nullopt, QStringLiteral("It is not a complete recovery copy."), false};
    return {std::move(contents), QString(), false};
}

} // namespace

RecoveryFolder::RecoveryFolder(UserFolders folders) : m_folders(std::move(folders)) {}

QString RecoveryFolder::path() const
{
    const QString state = m_folders.stateFolderPath();
    return state.isEmpty() ? QString() : state + QStringLiteral("/recovery");
}

QString RecoveryFolder::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

QString RecoveryFolder::write(const QString &name, const QByteArray &bytes) const
{
    const UserFolders::Folder state = m_folders.makeStateFolder();
    if (!state.ok())
        return state.error;
    const QString folder = path();
    // EEXIST counts as success, so an existing folder is used as it is and its mode is left
    // unchanged.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return systemError(folder, errno);
    const FileWriteResult written = writeWholeFile(filePath(name), bytes);
    return written.ok ? QString() : QStringLiteral("%1: %2").arg(filePath(name), written.error);
}

RecoveryFolder::Abandoned RecoveryFolder::claimAbandoned(qint64 ownPid,
                                                         const std::function<bool(qint64)> &isRunning) const
{
    Abandoned abandoned;
    if (path().isEmpty())
        return abandoned;
    const QDir folder(path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const std::optional<RecoveryCopy::Owner> owner = RecoveryCopy::ownerOf(name);
        // The own pid is skipped before isRunning is asked: this process is running, yet its
        // copies are not abandoned.
        if (!owner || owner->pid == ownPid || isRunning(owner->pid))
            continue;
        const QString file = folder.filePath(name);
        if (owner->temporary) {
            // A temporary whose writer ended never became a copy, so it is deleted rather than
            // offered.
            remove(file);
            continue;
        }
        // Read whole before it is offered, so what is offered can be restored. Whoever renames
        // it first has it: a rename that fails means another editor got there first.
        const CopyRead read = readCopy(file);
        if (read.gone)
            continue;
        if (!read.contents) {
            const QString aside = folder.filePath(RecoveryCopy::setAsideName(name));
            // The damage is reported only when this rename succeeds, so a file that another editor
            // set aside first is not reported twice.
            if (rename(file, aside).isEmpty())
                abandoned.damaged.append({aside, read.reason});
            continue;
        }
        // A new token gives each claimed name its own file, even when one process claims several
        // copies.
        const QString mine = folder.filePath(RecoveryCopy::fileName(ownPid, RecoveryCopy::newToken(),
                                                                    RecoveryCopy::Kind::Claimed));
        if (!rename(file, mine).isEmpty())
            continue;
        abandoned.copies.append({mine, read.contents->header});
    }
    return abandoned;
}

RecoveryFolder::Read RecoveryFolder::read(const QString &file)
{
    CopyRead read = readCopy(file);
    if (!read.contents)
        return {std::nullopt, QStringLiteral("%1: %2").arg(file, read.reason)};
    return {std::move(read.contents), QString()};
}

QString RecoveryFolder::rename(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemError(from, errno);
    return QString();
}

QString RecoveryFolder::remove(const QString &file)
{
    if (::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT)
        return systemError(file, errno);
    return QString();
}

bool isRunningEditor(qint64 pid)
{
    // Signal 0 only tests whether the pid can be signalled. A process of another user, which kill
    // refuses, counts as not running. Values beyond int are refused before the cast to pid_t.
    if (pid <= 0 || pid > INT_MAX || ::kill(pid_t(pid), 0) != 0)
        return false;
    // Read once, on the first call, and kept for the life of the process.
    static const QByteArray ownName = programNameOf("/proc/self/exe");
    const QByteArray name = programNameOf("/proc/" + QByteArray::number(pid) + "/exe");
    // An empty name from an unreadable link never matches.
    return !name.isEmpty() && name == ownName;
}
