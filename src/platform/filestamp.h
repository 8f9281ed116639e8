#pragma once

#include <QString>
#include <QtGlobal>

struct stat;

// What a file on disk looked like at one moment: taken after reading or writing a script and
// compared with a fresh one before the next save, it tells whether another program changed,
// replaced or removed the file in between.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0; // modification time, nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && mtimeNs == other.mtimeNs && device == other.device
            && inode == other.inode;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// The stamp of the file a path names, following symbolic links; `exists` is false when there
// is none (or it cannot be looked at).
FileStamp stampOf(const QString &path);
FileStamp stampOf(const struct stat &status);
