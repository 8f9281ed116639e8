/*
 * Converts between the UTF-8 text the editor holds and the bytes a saved script holds, and derives
 * a tool run's working folder and time limit from the script.
 */
#include "scriptbytes.h"

#include "document/windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QUtf8StringView>

#include <limits>

SavedScriptBytes SavedScriptBytes::of(const QByteArray &utf8Text, TextFileFormat format)
{
    // When the chosen encoding cannot hold the text, the bytes are UTF-8 and the returned encoding
    // says so.
    if (!TextFileCodec::canEncode(utf8Text, format.encoding))
        format.encoding = TextFileFormat::Encoding::Utf8;
    return {*TextFileCodec::encode(utf8Text, format), format.encoding};
}

QByteArray SavedScriptBytes::toText(const QByteArray &bytes, TextFileFormat::Encoding encoding)
{
    if (encoding == TextFileFormat::Encoding::Windows1252) {
        QByteArray utf8;
        utf8.reserve(bytes.size() + bytes.size() / 8);
        for (const char c : bytes) {
            // ASCII bytes are the same in both encodings; every higher byte becomes its UTF-8 form
            // from Windows1252's table.
            if (uchar(c) < 0x80) {
                utf8.append(c);
                continue;
            }
            const Windows1252::Utf8Form &form = Windows1252::utf8Of(uchar(c));
            utf8.append(reinterpret_cast<const char *>(form.bytes), form.length);
        }
        return TextFileCodec::normaliseLineEnds(utf8);
    }
    // Invalid UTF-8 goes through QString::fromUtf8, which replaces bad sequences, before the line
    // ends are normalised.
    if (!QUtf8StringView(bytes).isValidUtf8())
        return TextFileCodec::normalisedUtf8(QString::fromUtf8(bytes));
    return TextFileCodec::normaliseLineEnds(bytes);
}

QString toolFolder(const QString &scriptPath)
{
    const QFileInfo file(scriptPath);
    // An untitled script, or one whose folder no longer exists, runs in the home folder.
    return !scriptPath.isEmpty() && file.absoluteDir().exists() ? file.absolutePath() : QDir::homePath();
}

int toolTimeoutMs(qsizetype bytes)
{
    constexpr qint64 BaseMs = 30000;
    constexpr qint64 MsPerMegabyte = 30000;
    // The limit is 30 s plus 30 s per MiB of input, so 2 MiB gives 90000 ms; it is capped at int's
    // maximum.
    return int(qMin<qint64>(BaseMs + bytes * MsPerMegabyte / (1 << 20), std::numeric_limits<int>::max()));
}
