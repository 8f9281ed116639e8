#pragma once

#include "document/textfilecodec.h"

#include <QByteArray>
#include <QString>

// The script's text as a tool reads it from disk: the bytes the saved script would hold, in its
// encoding (UTF-8 where the text holds characters that encoding cannot, as Save offers) and with
// its line ends, and the tool's output read back in that encoding.
struct SavedScriptBytes {
    QByteArray bytes;
    TextFileFormat::Encoding encoding = TextFileFormat::Encoding::Utf8;

    // utf8Text as the control holds it (UTF-8, CR LF line ends).
    static SavedScriptBytes of(const QByteArray &utf8Text, TextFileFormat format);
    // Bytes in encoding as the control holds text: UTF-8 with CR LF line ends (lone LFs and CRs
    // become CR LF). Windows-1252 is read byte by byte, even where the bytes would also be valid
    // UTF-8; invalid UTF-8 is read as QString::fromUtf8 reads it.
    static QByteArray toText(const QByteArray &bytes, TextFileFormat::Encoding encoding);
};

// The folder a tool runs in for the script at path: the script's own, where the tool finds the
// user's settings for it and what the script's relative paths name; the home folder for an
// untitled script (empty path) or one whose folder is gone.
QString toolFolder(const QString &scriptPath);

// How long perltidy may take over bytes of script before it is taken to hang: 30 s, and 30 s
// more for each megabyte, since it needs 10 to 15 s a megabyte on a busy machine.
int toolTimeoutMs(qsizetype bytes);
