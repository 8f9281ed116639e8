/*
 * Builds the RTF in one pass. A colour table is gathered from the normalised runs first, then the
 * header with the font table, colour table and font size is written. Each UTF-16 unit of the text
 * follows, with a \cf switch wherever a run starts or ends, so the output holds only ASCII.
 */
#include "rtfwriter.h"

#include "windows1252.h"

#include <QHash>

namespace rtf {
namespace {

// Drops the alpha channel, so colours that differ only in alpha share one colour table entry.
QRgb opaque(QRgb colour)
{
    return qRgb(qRed(colour), qGreen(colour), qBlue(colour));
}

void appendNumber(QByteArray &out, long value)
{
    out.append(QByteArray::number(static_cast<qlonglong>(value)));
}

// Keeps only ASCII characters other than the font table's delimiters, so a name cannot close its
// entry or group early; a wholly non-ASCII name leaves the entry empty.
void appendFontName(QByteArray &out, const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x80 && u != '\\' && u != '{' && u != '}' && u != ';')
            out.append(static_cast<char>(u));
    }
}

// Appends one UTF-16 unit of text, escaped as RTF wants it.
void appendCharacter(QByteArray &out, char16_t u)
{
    static const char hex[] = "0123456789abcdef";
    if (u >= 0x20 && u < 0x80) {
        if (u == '\\' || u == '{' || u == '}')
            out.append('\\');
        out.append(static_cast<char>(u));
        return;
    }
    if (u == '\t') {
        out.append("\\tab ");
        return;
    }
    const int byte = u < 0x80 ? -1 : Windows1252::fromUnicode(u);
    if (byte >= 0x80) {
        out.append("\\'");
        out.append(hex[byte >> 4]);
        out.append(hex[byte & 0xf]);
        return;
    }
    // \uN takes a signed 16-bit number; "?" is what readers without Unicode show instead.
    out.append("\\u");
    appendNumber(out, static_cast<int16_t>(u));
    out.append('?');
}

} // namespace

QByteArray write(const RtfContent &content)
{
    const QVector<RtfContent::ColourRun> runs = normalisedColours(content.colours);
    // Entry 1 is black, the colour of everything outside the runs.
    QVector<QRgb> table{qRgb(0, 0, 0)};
    // Numbers start at 1 because the \colortbl below opens with an empty entry 0; each new colour
    // takes the next number, so runs of red then blue give black 1, red 2, blue 3.
    QHash<QRgb, int> index{{qRgb(0, 0, 0), 1}};
    for (const RtfContent::ColourRun &run : runs) {
        const QRgb colour = opaque(run.colour);
        if (!index.contains(colour)) {
            table.append(colour);
            index.insert(colour, table.size());
        }
    }

    const QString &text = content.text;
    QByteArray out;
    out.reserve(text.size() + text.size() / 8 + 256);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern ");
    appendFontName(out, content.fontName.isEmpty() ? QStringLiteral("Courier New") : content.fontName);
    out.append(";}}\n{\\colortbl ;");
    for (const QRgb colour : table) {
        out.append("\\red");
        appendNumber(out, qRed(colour));
        out.append("\\green");
        appendNumber(out, qGreen(colour));
        out.append("\\blue");
        appendNumber(out, qBlue(colour));
        out.append(';');
    }
    out.append("}\n\\uc1\\pard\\plain\\f0\\fs");
    // \fs counts half-points, so the default size 10 is written \fs20.
    appendNumber(out, 2 * (content.fontSize > 0 ? content.fontSize : 10));
    out.append("\\cf1 ");

    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const int size = text.size();
    int nextRun = 0;
    int runEnd = -1; // where the colour in force ends; -1: black is in force
    for (int i = 0; i < size; ++i) {
        // The ending run switches back to black before any run starting at i is applied, so
        // adjacent runs each get their own \cf.
        if (runEnd >= 0 && i >= runEnd) {
            out.append("\\cf1 ");
            runEnd = -1;
        }
        // A run may start on the LF of a CR LF, which is written together with its CR.
        while (nextRun < runs.size() && runs[nextRun].start <= i) {
            const RtfContent::ColourRun &run = runs[nextRun++];
            // A run that ends at or before i, such as one lying wholly on a skipped LF, writes
            // nothing.
            if (run.start + run.length > i) {
                out.append("\\cf");
                appendNumber(out, index.value(opaque(run.colour)));
                out.append(' ');
                runEnd = run.start + run.length;
            }
        }
        const char16_t u = units[i];
        if (u == '\r' || u == '\n') {
            // CR LF, a lone CR and a lone LF each become one \par.
            if (u == '\r' && i + 1 < size && units[i + 1] == '\n')
                ++i;
            out.append("\\par\n");
            continue;
        }
        appendCharacter(out, u);
    }
    out.append("}\n");
    return out;
}

} // namespace rtf
