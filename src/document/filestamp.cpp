/*
 * Reads a path's size, modification time in nanoseconds and inode through POSIX stat; a failed
 * stat leaves the default stamp, with exists false.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp stampOf(const QString &path)
{
    struct stat info {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    return stamp;
}
