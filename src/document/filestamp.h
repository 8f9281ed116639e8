#pragma once

#include <QString>
#include <QtGlobal>

// A file's identity on disk as far as "changed by another program" needs it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs && inode == other.inode;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// The stamp of the file at path now (a missing file gives exists = false).
FileStamp stampOf(const QString &path);
