#pragma once

#include <QByteArray>
#include <QString>

// Where the import window's text comes from: its file field names a web address or a file.

// A web address begins with the scheme "http:" or "https:", in any case; anything else,
// also an empty field, names a file.
bool isWebAddress(const QString &field);

struct ImportFile {
    bool ok = false;
    QString text;  // UTF-8 when the bytes are valid UTF-8, else Windows-1252; line ends as they are
    QString error; // when not ok: why, in a sentence the user can be shown
};
// Reads the whole file named by the field. Only a regular file of a size the editor can hold
// is read; anything else (a folder, a device, a name that is not there) fails.
ImportFile readImportFile(const QString &path);

// The largest web page fetched for import: what the editor could hold as a file, at most 256 MiB.
qint64 webPageSizeLimit();
// A fetched page's text: by the charset its server or its <meta> tag declares, else by the
// rule for files (UTF-8 when valid, else Windows-1252).
QString webPageText(const QByteArray &body, const QByteArray &contentType);
