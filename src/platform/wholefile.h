#pragma once

#include "filestamp.h"

#include <QByteArray>
#include <QString>

// Writes a whole file: the one way the programs put a file on disk, each failure with its reason.
enum class WriteMode {
    // Gives a file new contents so that a crash or power loss leaves the old or the new contents,
    // never a mix or nothing, while the file stays the same file to its users: same permissions,
    // owner and group, the same inode for every hard link, a symbolic link still a link.
    //
    // Normally a temporary file in the same folder (".<name>.<pid>-<random>.tmp") is written,
    // synced and renamed over the file, and the folder synced; temporary files of the same file
    // that saves of ended processes left behind are removed first. The file is written in place
    // instead (space claimed first, then written, truncated and synced) when the folder does not
    // let us create a file beside it, the file has more than one hard link, or its owner or group
    // cannot be given to the new file.
    // A new file is created with the usual permissions (the umask applies). A file we may not
    // write is refused, not replaced.
    Replace,
    // Creates the file, readable and writable by its owner only, where nothing has the name yet:
    // anything there, a symbolic link too (even one to nowhere), fails with EEXIST and stays as it
    // is. A failed write removes the file again. For short-lived files that a program reads at
    // once (a run file), so they are not synced: after a crash they are of no use anyway.
    CreatePrivate,
};

struct FileWriteResult {
    bool ok = false;
    QString error; // when not ok: why, in a sentence the user can be shown (without the path)
    int systemError = 0; // when not ok: the errno of the failing step (0 when there was none)
    // The file as written. Set also in the rare failure after the new contents are in place
    // (the folder could not be synced), so a later "changed by another program" check is right.
    FileStamp stamp;
};
FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes, WriteMode mode = WriteMode::Replace);
