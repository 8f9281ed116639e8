#include "regularfile.h"

#include "posixfile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString sizeText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes);
}

// Why a file with this status is not read, or nothing when it can be.
QString refusal(const struct stat &status, qint64 sizeLimit, const QString &use)
{
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("It is a pipe (FIFO), not a file that can be %1.").arg(use);
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("It is a device, not a file that can be %1.").arg(use);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("It is not a regular file.");
    if (status.st_size > sizeLimit) {
        QString size = sizeText(status.st_size);
        QString limit = sizeText(sizeLimit);
        if (size == limit) { // just over the limit: rounded, both would read the same
            size = QStringLiteral("%1 bytes").arg(QLocale::system().toString(qint64(status.st_size)));
            limit = QStringLiteral("%1 bytes").arg(QLocale::system().toString(sizeLimit));
        }
        return QStringLiteral("The file is %1; files up to %2 can be %3.").arg(size, limit, use);
    }
    return QString();
}

QString tooLarge(qint64 sizeLimit, const QString &use)
{
    return QStringLiteral("The file is larger than %1, the most that can be %2.").arg(sizeText(sizeLimit), use);
}

QString cannotRead(int error)
{
    return QStringLiteral("The file cannot be read: %1.").arg(systemErrorText(error));
}

// Reads to the end rather than trusting the size: a file may grow meanwhile, and some (those
// in /proc) report no size at all.
bool readToEnd(int fd, qint64 expected, qint64 sizeLimit, const QString &use, QByteArray &bytes, QString &error)
{
    bytes = QByteArray(std::min(expected, sizeLimit) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > sizeLimit) {
                error = tooLarge(sizeLimit, use);
                return false;
            }
            bytes.resize(std::min(sizeLimit + 1, got + std::max<qint64>(64 * 1024, got / 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = cannotRead(errno);
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return true;
}

} // namespace

FileBytes readRegularFile(const QString &path, qint64 sizeLimit, const QString &use)
{
    FileBytes result;
    std::memset(&result.status, 0, sizeof result.status);
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a pipe for reading would wait for a writer.
    if (::stat(name.constData(), &result.status) != 0) {
        result.error = cannotRead(errno);
        return result;
    }
    result.error = refusal(result.status, sizeLimit, use);
    if (!result.error.isEmpty())
        return result;

    PosixFile file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        result.error = cannotRead(errno);
        return result;
    }
    // The path may name something else by now; what counts is what was opened.
    if (::fstat(file.fd(), &result.status) != 0) {
        result.error = cannotRead(errno);
        return result;
    }
    result.error = refusal(result.status, sizeLimit, use);
    if (!result.error.isEmpty())
        return result;
    if (!readToEnd(file.fd(), result.status.st_size, sizeLimit, use, result.bytes, result.error)) {
        result.bytes = QByteArray();
        return result;
    }
    result.ok = true;
    return result;
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
