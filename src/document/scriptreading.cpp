#include "scriptreading.h"

#include "posixfile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sizeText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes);
}

// Why a file with this status cannot be edited, or nothing when it can.
QString refusal(const struct stat &status, qint64 sizeLimit)
{
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("It is a pipe (FIFO), not a file that can be edited.");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("It is a device, not a file that can be edited.");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("It is not a regular file.");
    if (status.st_size > sizeLimit)
        return QStringLiteral("The file is %1; files up to %2 can be edited.")
            .arg(sizeText(status.st_size), sizeText(sizeLimit));
    return QString();
}

QString tooLarge(qint64 sizeLimit)
{
    return QStringLiteral("The file is larger than %1, the most that can be edited.").arg(sizeText(sizeLimit));
}

QString cannotRead(int error)
{
    return QStringLiteral("The file cannot be read: %1.").arg(systemErrorText(error));
}

// Reads to the end rather than trusting the size: a file may grow meanwhile, and some (those
// in /proc) report no size at all.
bool readToEnd(int fd, qint64 expected, qint64 sizeLimit, QByteArray &bytes, QString &error)
{
    bytes = QByteArray(std::min(expected, sizeLimit) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > sizeLimit) {
                error = tooLarge(sizeLimit);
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

qint64 editableSizeLimit(qint64 availableMemory)
{
    constexpr qint64 positionLimit = INT_MAX / 2;
    if (availableMemory < 0)
        return positionLimit;
    return std::clamp(availableMemory / 4, qint64(64) * 1024 * 1024, positionLimit);
}

qint64 editableSizeLimit()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return editableSizeLimit(-1);
    for (const QByteArray &line : meminfo.readAll().split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return editableSizeLimit(ok ? kilobytes * 1024 : -1);
    }
    return editableSizeLimit(-1);
}

ScriptBytes readScriptBytes(const QString &path, qint64 sizeLimit)
{
    ScriptBytes result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a pipe for reading would wait for a writer.
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        result.error = cannotRead(errno);
        return result;
    }
    result.error = refusal(status, sizeLimit);
    if (!result.error.isEmpty())
        return result;

    PosixFile file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        result.error = cannotRead(errno);
        return result;
    }
    // The path may name something else by now; what counts is what was opened.
    if (::fstat(file.fd(), &status) != 0) {
        result.error = cannotRead(errno);
        return result;
    }
    result.error = refusal(status, sizeLimit);
    if (!result.error.isEmpty())
        return result;
    result.stamp = stampOf(status);
    if (!readToEnd(file.fd(), status.st_size, sizeLimit, result.bytes, result.error)) {
        result.bytes = QByteArray();
        return result;
    }
    result.ok = true;
    return result;
}
