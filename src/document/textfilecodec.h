#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a script file is stored on disk: its encoding and its line-end style.
struct TextFileFormat {
    enum class Encoding { Utf8, Windows1252 };
    enum class LineEnds { Lf, CrLf };
    Encoding encoding = Encoding::Utf8;
    LineEnds lineEnds = LineEnds::Lf;

    bool operator==(const TextFileFormat &other) const
    {
        return encoding == other.encoding && lineEnds == other.lineEnds;
    }
    bool operator!=(const TextFileFormat &other) const { return !(*this == other); }
};

// Converts script files between their bytes on disk and the editor's text (UTF-8, CR LF line ends).
// Works on bytes in linear passes; a 10 MB script never goes through a QString here.
namespace TextFileCodec {

struct Decoded {
    QByteArray utf8;       // the text with CR LF line ends
    TextFileFormat format; // how the file was stored
};
// Valid UTF-8 is read as UTF-8, anything else as Windows-1252, where every byte is one
// character (its five unassigned bytes become the C1 controls of the same value), so encoding
// the text again gives back the same bytes.
// Every lone LF becomes CR LF; lone CRs stay as they are. The line-end style is the more
// common one of CR LF and lone LF; a tie (also a file without line ends) counts as LF. A file
// with both kinds is written back in that one style.
Decoded decode(const QByteArray &bytes);

// The characters of a text file (UTF-8 when valid, else Windows-1252), its line ends untouched.
QString decodeCharacters(const QByteArray &bytes);

// Whether every character of the text has a byte sequence in the encoding (always for UTF-8).
bool canEncode(const QByteArray &utf8Text, TextFileFormat::Encoding encoding);

// Document text with CR LF line ends to file bytes. With LF style every CR LF becomes LF;
// with CR LF style the line ends are written as they are.
// Returns nothing when the encoding cannot hold the text (see canEncode): the caller decides
// whether to write the file as UTF-8 instead; the encoding never changes behind its back.
[[nodiscard]] std::optional<QByteArray> encode(const QByteArray &utf8Text, TextFileFormat format);
// The same for UTF-8, which holds every text.
QByteArray encodeUtf8(const QByteArray &utf8Text, TextFileFormat::LineEnds lineEnds);

// Every lone LF and every lone CR becomes CR LF (for text the program puts into the document).
QByteArray normaliseLineEnds(const QByteArray &utf8Text);
// The UTF-8 of text with its line ends made CR LF the same way, in one pass over the text.
QByteArray normalisedUtf8(const QString &text);

// The text plus one CR LF, unless it is empty or already ends with a line end (CR or LF),
// so saving an unchanged file never grows it.
QString withFinalLineEnd(const QString &text);
QByteArray withFinalLineEnd(const QByteArray &utf8Text);

} // namespace TextFileCodec
