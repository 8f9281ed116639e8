/*
 * Builds a FileStamp from stat(2), the path overload handing its result to the struct one.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp stampOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileStamp{};
    return stampOf(status);
}

FileStamp stampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = status.st_size;
    // Seconds and nanoseconds are joined into one count: 2 s and 500 ns give 2000000500.
    stamp.mtimeNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    return stamp;
}
