#include "libraryfile.h"

#include "platform/wholefile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 Size = RoutineRecord::Size;

// Opens a regular file for reading and writing; -1 with errno set otherwise.
int openRegular(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return -1;
    struct stat status;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = EACCES; // a folder, a device or a pipe is no library
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

qint64 lengthOf(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

// Reads length bytes at offset; the count read, or -1 with errno set.
qint64 readAt(int fd, char *into, qint64 length, qint64 offset)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, into + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
} // namespace

LibraryFile::LibraryFile(QString path, int fd, qint64 count) : m_path(std::move(path)), m_fd(fd), m_count(count) {}

LibraryFile::~LibraryFile()
{
    ::close(m_fd);
}

std::unique_ptr<LibraryFile> LibraryFile::open(const QString &path, FileError &error)
{
    const int fd = openRegular(path, O_CREAT);
    const qint64 length = fd < 0 ? -1 : lengthOf(fd);
    if (length < 0) {
        error = fileErrorOf(errno);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    if (std::optional<FileError> refused = refusedLength(length)) {
        ::close(fd);
        error = *refused;
        return nullptr;
    }
    return std::unique_ptr<LibraryFile>(new LibraryFile(path, fd, length / Size));
}

std::optional<FileError> LibraryFile::refusedLength(qint64 length)
{
    const qint64 count = length / Size;
    if (count <= MaxCount)
        return std::nullopt;
    const QLocale english(QLocale::English);
    return FileError{FileCondition::Other,
                     QStringLiteral("This library holds %1 records; the Subroutine Library can show at most %2. "
                                    "The file is left as it is.")
                         .arg(english.toString(count), english.toString(MaxCount))};
}

bool LibraryFile::fail(int systemError)
{
    m_error = fileErrorOf(systemError);
    return false;
}

bool LibraryFile::failPastEnd()
{
    m_error = {FileCondition::PastEnd, QString()};
    return false;
}

bool LibraryFile::read(qint64 n, RoutineRecord &record)
{
    char bytes[Size];
    const qint64 got = readAt(m_fd, bytes, Size, (n - 1) * Size);
    if (got < 0)
        return fail(errno);
    if (got < Size) // the file was shortened behind our back
        return failPastEnd();
    record = RoutineRecord::fromBytes(bytes);
    return true;
}

bool LibraryFile::readAll(QByteArray &records)
{
    records.resize(m_count * Size);
    const qint64 got = readAt(m_fd, records.data(), records.size(), 0);
    if (got < 0)
        return fail(errno);
    if (got < records.size())
        return failPastEnd();
    return true;
}

bool LibraryFile::write(qint64 n, const RoutineRecord &record)
{
    if (n > MaxCount) {
        const QLocale english(QLocale::English);
        m_error = {FileCondition::Other, QStringLiteral("A library holds at most %1 records; this one is full.")
                                             .arg(english.toString(MaxCount))};
        return false;
    }
    const QByteArray bytes = record.toBytes();
    qint64 done = 0;
    while (done < Size) {
        const ssize_t put = ::pwrite(m_fd, bytes.constData() + done, size_t(Size - done), off_t((n - 1) * Size + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return fail(errno);
        done += put;
    }
    if (n > m_count)
        m_count = n;
    return true;
}

bool LibraryFile::remove(qint64 n)
{
    QByteArray records;
    if (!readAll(records))
        return false;
    records.remove((n - 1) * Size, Size);
    return replaceWith(records);
}

bool LibraryFile::compact()
{
    const qint64 length = lengthOf(m_fd);
    if (length < 0)
        return fail(errno);
    const qint64 records = m_count * Size;
    if (length == records)
        return true;
    if (length < records) // shortened behind our back: there is nothing to drop
        return failPastEnd();
    // Only the partial record after the last one goes. The records are not written again, so
    // closing a large (or sparse) library costs nothing and leaves it as it lies on the disk.
    while (::ftruncate(m_fd, off_t(records)) != 0) {
        if (errno != EINTR)
            return fail(errno);
    }
    return true;
}

bool LibraryFile::replaceWith(const QByteArray &records)
{
    const FileWriteResult written = writeWholeFile(m_path, records);
    if (!written.ok) {
        m_error = written.systemError ? fileErrorOf(written.systemError) : FileError{FileCondition::Other, written.error};
        // The file holds the old records or, when only syncing its folder failed, the new ones;
        // either way it is whole, and it is read again below.
    }
    // The new contents are a new file under the same name.
    const int fd = openRegular(m_path, 0);
    const qint64 length = fd < 0 ? -1 : lengthOf(fd);
    if (length < 0) {
        if (written.ok)
            fail(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(m_fd);
    m_fd = fd;
    m_count = qMin(length / Size, MaxCount);
    return written.ok;
}
