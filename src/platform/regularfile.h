#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Reads a whole file that a program owns or was pointed at (a history, tips, a map, a recovery
// copy, a wizard, a script) without ever blocking and without reading more than its purpose
// allows: anything but a regular file (a folder, a FIFO that would wait for a writer, a device
// without end) is refused, and so is a file larger than `sizeLimit` bytes.
struct FileBytes {
    bool ok = false;
    QByteArray bytes;
    QString error;      // when not ok: why, in a sentence the user can be shown
    struct stat status; // of what was opened (valid when ok)
};

// `use` completes the refusals' sentences ("... not a file that can be <use>").
FileBytes readRegularFile(const QString &path, qint64 sizeLimit, const QString &use = QStringLiteral("read"));

// The system's text for an errno value.
QString systemErrorText(int error);
