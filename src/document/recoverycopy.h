#pragma once

#include "platform/filestamp.h"
#include "textfilecodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <climits>
#include <optional>

// A recovery copy: the unsaved text of one editor, kept on disk so that a crash does not lose it.
// The file is a few "key=value" header lines, an empty line, then the text as the editor holds
// it (UTF-8, CR LF line ends). The header names the script and how its file is stored, so that
// the restored text saves back to the same file in the same encoding and line-end style.
struct RecoveryHeader {
    QString scriptPath;    // "Untitled" for a script without a file
    TextFileFormat format;
    FileStamp diskStamp;   // the script's file as the editor last read or wrote it
    qint64 pid = 0;        // the editor that wrote the copy
    QDateTime time;        // when the text was taken (UTC, whole seconds)
    qint64 textSize = 0;   // bytes of text after the header
};

namespace RecoveryCopy {

// The header for a text of header.textSize bytes, up to and including the empty line.
QByteArray headerBytes(const RecoveryHeader &header);
// The whole file: header and text (header.textSize is taken from the text).
QByteArray fileBytes(RecoveryHeader header, const QByteArray &utf8Text);

// Reads a header from the file's first bytes; nothing when they do not start a recovery copy.
// headerLength: where the text begins.
std::optional<RecoveryHeader> parseHeader(const QByteArray &start, qsizetype *headerLength = nullptr);
// The most a header can take: enough for the longest path with every byte escaped.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;
// The most text a copy can hold: the text control holds no more. A header that says more is
// not one we wrote.
constexpr qint64 MaxTextBytes = INT_MAX;

struct Contents {
    RecoveryHeader header;
    QByteArray utf8Text;
};
// The whole file; nothing when the header is not one or the text is not as long as it says.
std::optional<Contents> parse(const QByteArray &bytes);

// File names in the recovery folder: "<pid>-<token>.recovery" is the live copy of editor <pid>,
// "<pid>-<token>.claimed" a copy editor <pid> has taken over from an editor that ended.
enum class Kind { Live, Claimed };
QString fileName(qint64 pid, const QString &token, Kind kind);
// The name a damaged copy is set aside under: no process owns it, so it is never offered.
QString setAsideName(const QString &fileName);
// The process a file name belongs to: its writer or claimer. Also for the temporary files the
// writes leave behind when they are cut short (".<name>.<writer pid>-<random>.tmp").
struct Owner {
    qint64 pid = 0;
    bool temporary = false;
};
std::optional<Owner> ownerOf(const QString &fileName);
// A fresh token for a new file name: 8 random base-36 characters.
QString newToken();

} // namespace RecoveryCopy
