#include "rtfreader.h"

#include "windows1252.h"

#include <QHash>
#include <QVector>

namespace rtf {
namespace {

// Destinations whose text is not part of the document's text.
bool isSkippedDestination(const QByteArray &word)
{
    // Compared one by one; any of these words turns the current group, and every group nested in
    // it, into a skipped destination.
    static const QByteArray skipped[] = {
        "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "pgdsctbl",
        "object", "fldinst", "revtbl", "filetbl", "private", "bkmkstart", "bkmkend", "shp",
        "nonshppict", "annotation", "atnid", "atnauthor", "comment", "author", "operator", "title",
        "subject", "keywords", "doccomm"};
    for (const QByteArray &name : skipped) {
        if (word == name)
            return true;
    }
    return false;
}

enum class Destination { Text, Skip, FontTable, ColourTable };

struct GroupState {
    Destination destination = Destination::Text;
    int colourIndex = 0;
    int skipAfterUnicode = 1; // \ucN
    int font = -1;
};

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    RtfContent run()
    {
        // One UTF-16 unit per input byte is reserved up front.
        m_out.text.reserve(m_size);
        while (m_pos < m_size) {
            const char c = m_data[m_pos++];
            switch (c) {
            case '{':
                m_stack.append(m_state);
                break;
            case '}':
                // A '}' with no open group also ends parsing, so input starting "}abc" gives empty
                // content.
                if (!m_stack.isEmpty())
                    leaveGroup();
                if (m_stack.isEmpty())
                    return finish(); // the document's closing brace
                break;
            case '\\':
                controlWord();
                break;
            // Raw line ends in RTF source are formatting only; breaks in the text come from \par
            // and the like or a backslash before a line end.
            case '\r':
            case '\n':
                break;
            default:
                character(static_cast<unsigned char>(c));
                break;
            }
        }
        return finish();
    }

private:
    RtfContent finish()
    {
        closeRun();
        // The default font is known only by its number from \deffN; its name comes from the font
        // table if that table named it.
        if (m_fontNames.contains(m_defaultFont))
            m_out.fontName = m_fontNames.value(m_defaultFont);
        return std::move(m_out);
    }

    void leaveGroup()
    {
        // A font entry whose group closes before its ';' still has its name recorded here.
        if (m_state.destination == Destination::FontTable && m_fontNameFor >= 0) {
            m_fontNames.insert(m_fontNameFor, m_fontName.trimmed());
            m_fontNameFor = -1;
        }
        m_state = m_stack.takeLast();
    }

    void character(unsigned char byte)
    {
        switch (m_state.destination) {
        case Destination::Text:
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                return;
            }
            appendText(byte < 0x80 ? char16_t(byte) : Windows1252::toUnicode(byte));
            break;
        case Destination::FontTable:
            if (byte == ';') {
                // For a font number named twice, the first name wins.
                if (m_fontNameFor >= 0 && !m_fontNames.contains(m_fontNameFor))
                    m_fontNames.insert(m_fontNameFor, m_fontName.trimmed());
                m_fontNameFor = -1;
            } else if (m_fontNameFor >= 0) {
                m_fontName.append(QChar(byte < 0x80 ? char16_t(byte) : Windows1252::toUnicode(byte)));
            }
            break;
        case Destination::ColourTable:
            if (byte == ';') {
                // Each ';' ends a table entry. An entry with no \red, \green or \blue is black, so
                // "{\colortbl;\red255\green0\blue0;}" gives entries [black, red] and \cf1 selects
                // red.
                m_colourTable.append(m_colourSet ? qRgb(m_red, m_green, m_blue) : qRgb(0, 0, 0));
                // Components reset so each entry starts from zero.
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void appendText(char16_t u)
    {
        // Index 0, or one past the table's end, counts as black.
        const QRgb colour = m_state.colourIndex > 0 && m_state.colourIndex < m_colourTable.size()
                                ? m_colourTable[m_state.colourIndex]
                                : qRgb(0, 0, 0);
        // A colour change closes the open run and starts a new one here: "ab" in black then "cd"
        // in red closes nothing for the black part and later records {2, 2, red}.
        if (colour != m_runColour) {
            closeRun();
            m_runColour = colour;
            m_runStart = m_out.text.size();
        }
        m_out.text.append(QChar(u));
    }

    void appendLineBreak()
    {
        // Paragraph marks become CR LF, the line break RtfContent's text uses.
        appendText('\r');
        appendText('\n');
    }

    void closeRun()
    {
        const int end = m_out.text.size();
        // Black and empty runs are not recorded; only the start moves on.
        if (m_runColour != qRgb(0, 0, 0) && end > m_runStart)
            m_out.colours.append({m_runStart, end - m_runStart, m_runColour});
        m_runStart = end;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A control word is letters, then an optional '-' that counts only before a digit, then
    // digits, then at most one space, which is consumed as its delimiter.
    void controlWord()
    {
        if (m_pos >= m_size)
            return;
        const char first = m_data[m_pos];
        // A non-letter after the backslash is a one-character control symbol.
        if (!isLetter(first)) {
            ++m_pos;
            controlSymbol(first);
            return;
        }
        const int wordStart = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        const QByteArray word = QByteArray::fromRawData(m_data + wordStart, m_pos - wordStart);
        bool hasParameter = false;
        long parameter = 0;
        bool negative = false;
        if (m_pos < m_size && m_data[m_pos] == '-' && m_pos + 1 < m_size && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            hasParameter = true;
            // Digits past the ninth are consumed but ignored: "\fs12345678901" stops growing at
            // 123456789.
            if (parameter < 100000000)
                parameter = parameter * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the word
        applyWord(word, hasParameter, parameter);
    }

    void controlSymbol(char symbol)
    {
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are ordinary characters of the current destination.
            character(static_cast<unsigned char>(symbol));
            break;
        case '~':
            if (m_state.destination == Destination::Text)
                appendText(0x00a0);
            break;
        case '_':
            if (m_state.destination == Destination::Text)
                appendText(0x2011);
            break;
        case '*':
            // An ignorable destination: skipped unless we know it, and we know none of them.
            m_state.destination = Destination::Skip;
            break;
        case '\'': {
            // A \' needs two bytes after it; with fewer, the rest of the input is dropped. Non-hex
            // bytes leave the escape ignored and those bytes read as ordinary input.
            if (m_pos + 1 >= m_size) {
                m_pos = m_size; // cut off inside the escape
                break;
            }
            const int high = hexValue(m_data[m_pos]);
            const int low = hexValue(m_data[m_pos + 1]);
            if (high < 0 || low < 0)
                break;
            m_pos += 2;
            // The decoded byte goes through character(), so in text it is mapped from Windows-1252
            // and counts against pending fallback skips.
            character(static_cast<unsigned char>(high * 16 + low));
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a line end is a paragraph mark.
            if (m_state.destination == Destination::Text)
                appendLineBreak();
            break;
        default:
            break;
        }
    }

    void applyWord(const QByteArray &word, bool hasParameter, long parameter)
    {
        if (word == "bin") {
            // Binary data of the given length follows, whatever the destination.
            m_pos += static_cast<int>(qBound(0L, parameter, static_cast<long>(m_size - m_pos)));
            return;
        }
        // Inside a skipped destination, no word but \bin has any effect.
        if (m_state.destination == Destination::Skip)
            return;
        if (word == "fonttbl") {
            m_state.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            m_state.destination = Destination::ColourTable;
        } else if (isSkippedDestination(word)) {
            m_state.destination = Destination::Skip;
        } else if (m_state.destination == Destination::ColourTable) {
            // Colour components are clamped to 0–255.
            const int value = static_cast<int>(qBound(0L, parameter, 255L));
            if (word == "red")
                m_red = value;
            else if (word == "green")
                m_green = value;
            else if (word == "blue")
                m_blue = value;
            m_colourSet = true;
        } else if (m_state.destination == Destination::FontTable) {
            // \fN starts a new font name, collected from the following bytes up to ';'.
            if (word == "f" && hasParameter) {
                m_fontNameFor = static_cast<int>(parameter);
                m_fontName.clear();
            }
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            if (takeSkippedCharacter())
                appendLineBreak();
        } else if (word == "tab") {
            if (takeSkippedCharacter())
                appendText('\t');
        } else if (word == "cf") {
            // \cf with no number selects entry 0, black.
            m_state.colourIndex = hasParameter ? static_cast<int>(parameter) : 0;
        } else if (word == "plain") {
            m_state.colourIndex = 0;
        } else if (word == "uc") {
            // A negative or missing parameter means no fallback characters are skipped.
            m_state.skipAfterUnicode = static_cast<int>(qMax(0L, parameter));
        } else if (word == "u" && hasParameter) {
            if (takeSkippedCharacter())
                appendText(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
            m_pendingSkip = m_state.skipAfterUnicode;
        } else if (word == "deff") {
            m_defaultFont = static_cast<int>(parameter);
        } else if (word == "fs" && hasParameter && m_out.fontSize == 0) {
            // \fs is in half-points, so \fs24 gives 12. Only the first nonzero size found outside
            // skipped groups is kept.
            m_out.fontSize = static_cast<int>(parameter / 2);
        } else if (word == "emdash" || word == "endash" || word == "bullet" || word == "lquote"
                   || word == "rquote" || word == "ldblquote" || word == "rdblquote") {
            static const QHash<QByteArray, char16_t> symbols{{"emdash", 0x2014}, {"endash", 0x2013},
                                                             {"bullet", 0x2022}, {"lquote", 0x2018},
                                                             {"rquote", 0x2019}, {"ldblquote", 0x201c},
                                                             {"rdblquote", 0x201d}};
            if (takeSkippedCharacter())
                appendText(symbols.value(word));
        }
    }

    // A control word standing for a character counts against the characters a \uN skips.
    // Returns whether the character is to be written.
    bool takeSkippedCharacter()
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return false;
        }
        return m_state.destination == Destination::Text;
    }

    const char *m_data;
    int m_size;
    int m_pos = 0;
    GroupState m_state;
    QVector<GroupState> m_stack;
    // Not part of GroupState, so closing a group does not cancel fallback characters still to be
    // skipped.
    int m_pendingSkip = 0;
    RtfContent m_out;
    // The colour and start index of the run still open; closeRun records it.
    QRgb m_runColour = qRgb(0, 0, 0);
    int m_runStart = 0;
    QVector<QRgb> m_colourTable; // \cfN is entry N; entry 0 is the automatic colour, black
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    QHash<int, QString> m_fontNames;
    // The font number whose name is being collected, -1 when none is.
    int m_fontNameFor = -1;
    QString m_fontName;
    int m_defaultFont = 0;
};

} // namespace

bool isRtf(const QByteArray &bytes)
{
    // Only the "{\rtf" prefix is checked.
    return bytes.startsWith("{\\rtf");
}

RtfContent read(const QByteArray &bytes)
{
    // Never fails: malformed input yields whatever was read up to its end.
    return Reader(bytes).run();
}

} // namespace rtf
