#pragma once

#include "platform/filestamp.h"

#include <QByteArray>
#include <QString>

// Reads the bytes of a script to be edited, refusing what the editor cannot hold: anything but
// a regular file (a folder, a pipe that would block, a device without end) and files too large.
struct ScriptBytes {
    bool ok = false;
    QByteArray bytes;
    QString error;   // when not ok: why, in a sentence the user can be shown
    FileStamp stamp; // the file as it was when reading began
};

// The largest script the editor opens, given the memory available (-1: not known). The text
// control counts positions in an int and every lone LF becomes two characters, so nothing above
// INT_MAX / 2 bytes (1 GiB) fits; below that a quarter of the available memory, as the editor
// keeps about three copies of the text, but never less than 64 MiB.
qint64 editableSizeLimit(qint64 availableMemory);
// The same for this machine now (MemAvailable of /proc/meminfo).
qint64 editableSizeLimit();

ScriptBytes readScriptBytes(const QString &path, qint64 sizeLimit = editableSizeLimit());
