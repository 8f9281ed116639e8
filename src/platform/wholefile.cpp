#include "wholefile.h"

#include "posixfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileWriteResult failed(const QString &step, int error)
{
    FileWriteResult result;
    result.error = QStringLiteral("%1: %2.").arg(step, systemErrorText(error));
    result.systemError = error;
    return result;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a path finally names, through any symbolic links, so a link is written through.
QByteArray resolved(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return path;
    QByteArray result(real);
    std::free(real);
    return result;
}

// Makes a rename in the folder survive a power loss. A folder we may not open cannot be
// synced by us; the rename is done all the same, so that is not a failure.
bool syncFolder(const QByteArray &folder)
{
    PosixFile dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen())
        return errno == EACCES;
    // Some file systems cannot sync a folder (EINVAL); they have nothing to sync.
    return ::fsync(dir.fd()) == 0 || errno == EINVAL;
}

// Removes the temporary file unless it has been renamed into place.
class TemporaryName {
public:
    explicit TemporaryName(QByteArray path) : m_path(std::move(path)) {}
    ~TemporaryName()
    {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;
    const QByteArray &path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    QByteArray m_path;
};

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Temporary files are named ".<file name>.<pid>-<random>.tmp": the writer's pid tells a later
// save whether the write that left one behind has ended.
QByteArray temporaryPrefix(const QByteArray &target)
{
    return '.' + baseNameOf(target) + '.';
}

// The writer of a temporary file of target, from its name; nothing when the name is not one.
std::optional<pid_t> temporaryWriter(const QByteArray &name, const QByteArray &prefix)
{
    if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
        return std::nullopt;
    const QByteArray middle = name.mid(prefix.size(), name.size() - prefix.size() - 4);
    const qsizetype dash = middle.indexOf('-');
    if (dash < 1 || dash > 10 || middle.front() == '0' || dash + 1 == middle.size())
        return std::nullopt;
    for (qsizetype i = 0; i < middle.size(); ++i) {
        const char c = middle[i];
        const bool digit = c >= '0' && c <= '9';
        if (i != dash && (i < dash ? !digit : !(digit || (c >= 'a' && c <= 'z'))))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = middle.left(dash).toLongLong(&ok);
    if (!ok || pid > INT_MAX)
        return std::nullopt;
    return pid_t(pid);
}

bool processExists(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A save that was cut short (the editor was killed, the machine stopped) leaves its temporary
// file behind. Those of target whose writer no longer runs are removed, as long as they are
// ours: regular files of this user. Removal is housekeeping, so a file that cannot be removed
// does not stop the save.
void removeStaleTemporaries(const QByteArray &target)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(folderOf(target).constData()), &::closedir);
    if (!folder)
        return;
    const QByteArray prefix = temporaryPrefix(target);
    while (const dirent *entry = ::readdir(folder.get())) {
        const std::optional<pid_t> writer = temporaryWriter(QByteArray(entry->d_name), prefix);
        if (!writer || *writer == ::getpid() || processExists(*writer))
            continue;
        struct stat status;
        if (::fstatat(::dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
    }
}

int createTemporary(const QByteArray &target, mode_t mode, QByteArray &name)
{
    const QByteArray prefix = folderOf(target) + '/' + temporaryPrefix(target) + QByteArray::number(::getpid()) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the open new file the old one's owner, group and permissions; false when it cannot.
bool takeIdentity(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After fchown, which clears set-user-ID and set-group-ID bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes a temporary file beside target and renames it over target (old: target's status, null
// for a new file). Returns nothing when that file cannot take the old one's place (the folder
// does not let us create it, or the owner cannot be kept); the caller writes in place then.
std::optional<FileWriteResult> replaceByRename(const QByteArray &target, const struct stat *old,
                                               const QByteArray &bytes)
{
    // First, so the space a cut-short save still holds is free for this one.
    removeStaleTemporaries(target);
    QByteArray name;
    // Private until it has the old file's permissions: it must not show the text to more users.
    PosixFile file(createTemporary(target, old ? 0600 : 0666, name));
    if (!file.isOpen()) {
        if (old)
            return std::nullopt;
        return failed(QStringLiteral("The file cannot be created"), errno);
    }
    TemporaryName temporary(name);
    if (old && !takeIdentity(file.fd(), *old))
        return std::nullopt;
    if (!file.writeAll(bytes))
        return failed(QStringLiteral("The file cannot be written"), errno);
    // On disk before the rename, so a power loss never leaves an empty script in its place.
    if (::fsync(file.fd()) != 0)
        return failed(QStringLiteral("The file cannot be written to disk"), errno);
    struct stat written;
    if (::fstat(file.fd(), &written) != 0)
        return failed(QStringLiteral("The file cannot be written"), errno);
    if (!file.close())
        return failed(QStringLiteral("The file cannot be written"), errno);
    if (::rename(temporary.path().constData(), target.constData()) != 0)
        return failed(QStringLiteral("The file cannot be replaced"), errno);
    temporary.release();

    FileWriteResult result;
    result.stamp = stampOf(written);
    if (!syncFolder(folderOf(target))) {
        result.systemError = errno;
        result.error = QStringLiteral("The file was saved, but its folder cannot be written to disk: %1.")
                           .arg(systemErrorText(result.systemError));
        return result;
    }
    result.ok = true;
    return result;
}

FileWriteResult writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    PosixFile file(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!file.isOpen())
        return failed(QStringLiteral("The file cannot be opened for writing"), errno);
    // Claims the space before the first byte changes, so a full disk leaves the old text whole.
    if (!bytes.isEmpty()) {
        const int error = ::posix_fallocate(file.fd(), 0, bytes.size());
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            return failed(QStringLiteral("There is no room for the file"), error);
    }
    if (!file.writeAll(bytes) || ::ftruncate(file.fd(), bytes.size()) != 0)
        return failed(QStringLiteral("The file cannot be written"), errno);
    if (::fsync(file.fd()) != 0)
        return failed(QStringLiteral("The file cannot be written to disk"), errno);
    struct stat written;
    if (::fstat(file.fd(), &written) != 0 || !file.close())
        return failed(QStringLiteral("The file cannot be written"), errno);
    FileWriteResult result;
    result.ok = true;
    result.stamp = stampOf(written);
    return result;
}

FileWriteResult createPrivate(const QByteArray &path, const QByteArray &bytes)
{
    // O_EXCL fails on any existing name, a dangling symlink included; O_NOFOLLOW says the same
    // for a link in case a file system treats O_EXCL loosely.
    PosixFile file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return failed(QStringLiteral("The file cannot be created"), errno);
    struct stat written;
    if (file.writeAll(bytes) && ::fstat(file.fd(), &written) == 0 && file.close()) {
        FileWriteResult result;
        result.ok = true;
        result.stamp = stampOf(written);
        return result;
    }
    const int error = errno;
    // The file is ours, created just now, and must not be taken for whole.
    ::unlink(path.constData());
    return failed(QStringLiteral("The file cannot be written"), error);
}

FileWriteResult replaceContents(const QByteArray &name, const QByteArray &bytes)
{
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT)
            return failed(QStringLiteral("The file cannot be looked at"), errno);
        struct stat link;
        if (::lstat(name.constData(), &link) == 0)
            return writeInPlace(name, bytes); // a link to a file not there yet: create its target
        return *replaceByRename(name, nullptr, bytes);
    }
    if (!S_ISREG(status.st_mode)) {
        FileWriteResult result;
        result.error = QStringLiteral("It is not a regular file.");
        return result;
    }
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return failed(QStringLiteral("The file cannot be written"), errno);
    const QByteArray target = resolved(name);
    if (status.st_nlink > 1)
        return writeInPlace(target, bytes);
    if (std::optional<FileWriteResult> replaced = replaceByRename(target, &status, bytes))
        return *replaced;
    return writeInPlace(target, bytes);
}

} // namespace

FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes, WriteMode mode)
{
    const QByteArray name = QFile::encodeName(path);
    switch (mode) {
    case WriteMode::CreatePrivate:
        return createPrivate(name, bytes);
    case WriteMode::Replace:
        break;
    }
    return replaceContents(name, bytes);
}
