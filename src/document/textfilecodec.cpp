#include "textfilecodec.h"

#include "windows1252.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using uchar = unsigned char;

// Length of the well-formed UTF-8 sequence whose lead byte (>= 0x80) is at p, 0 if there is none
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut off at the end).
int utf8SequenceLength(const uchar *p, const uchar *end)
{
    const auto continuation = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    const uchar c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// True when none of the 8 bytes is >= 0x80 or '\n': the common case in a script, skipped in one step.
bool plainAsciiWord(const uchar *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t lf = word ^ (ones * '\n');
    const bool hasLf = ((lf - ones) & ~lf & highs) != 0;
    return (word & highs) == 0 && !hasLf;
}

struct Scan {
    bool utf8 = true;
    qsizetype crLf = 0;
    qsizetype loneLf = 0;
};

Scan scan(const QByteArray &bytes)
{
    Scan result;
    const uchar *const begin = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = begin + bytes.size();
    const uchar *p = begin;
    while (p < end) {
        if (end - p >= 8 && plainAsciiWord(p)) {
            p += 8;
            continue;
        }
        const uchar c = *p;
        if (c < 0x80) {
            if (c == '\n') {
                if (p > begin && p[-1] == '\r')
                    ++result.crLf;
                else
                    ++result.loneLf;
            }
            ++p;
            continue;
        }
        if (result.utf8) {
            const int length = utf8SequenceLength(p, end);
            if (length > 0) {
                p += length;
                continue;
            }
            result.utf8 = false;
        }
        ++p;
    }
    return result;
}

// The line breaks of a text in order, each CR, LF or CR LF once. Both characters are looked for
// with memchr, so the runs between breaks are passed at memory speed.
class LineBreaks {
public:
    struct Break {
        const char *at = nullptr; // nullptr: no more breaks
        int length = 0;           // 2 for CR LF
    };
    LineBreaks(const char *begin, const char *end)
        : m_end(end), m_cr(find(begin, '\r')), m_lf(find(begin, '\n'))
    {
    }
    // The first break at or after p; p must not go back.
    Break next(const char *p)
    {
        if (m_cr && m_cr < p)
            m_cr = find(p, '\r');
        if (m_lf && m_lf < p)
            m_lf = find(p, '\n');
        if (m_lf && (!m_cr || m_lf < m_cr))
            return {m_lf, 1};
        if (!m_cr)
            return {};
        return {m_cr, m_cr + 1 < m_end && m_cr[1] == '\n' ? 2 : 1};
    }

private:
    const char *find(const char *from, char c) const
    {
        return from < m_end ? static_cast<const char *>(std::memchr(from, c, m_end - from)) : nullptr;
    }
    const char *m_end;
    const char *m_cr;
    const char *m_lf;
};

// UTF-8 input: copies the runs between LFs, putting a CR before each lone LF.
QByteArray utf8WithCrLf(const QByteArray &bytes, qsizetype loneLf)
{
    if (loneLf == 0)
        return bytes; // shares the buffer, no copy
    QByteArray out(bytes.size() + loneLf, Qt::Uninitialized);
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    const char *p = begin;
    char *o = out.data();
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
        const char *stop = lf ? lf : end;
        std::memcpy(o, p, stop - p);
        o += stop - p;
        if (!lf)
            break;
        if (lf == begin || lf[-1] != '\r')
            *o++ = '\r';
        *o++ = '\n';
        p = lf + 1;
    }
    return out;
}

QByteArray windows1252WithCrLf(const QByteArray &bytes, qsizetype loneLf)
{
    const uchar *const begin = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = begin + bytes.size();
    qsizetype size = bytes.size() + loneLf;
    for (const uchar *p = begin; p < end; ++p) {
        if (*p >= 0x80)
            size += Windows1252::utf8Of(*p).length - 1;
    }
    QByteArray out(size, Qt::Uninitialized);
    uchar *o = reinterpret_cast<uchar *>(out.data());
    for (const uchar *p = begin; p < end; ++p) {
        const uchar c = *p;
        if (c >= 0x80) {
            const Windows1252::Utf8Form &form = Windows1252::utf8Of(c);
            for (int i = 0; i < form.length; ++i)
                *o++ = form.bytes[i];
        } else {
            if (c == '\n' && (p == begin || p[-1] != '\r'))
                *o++ = '\r';
            *o++ = c;
        }
    }
    return out;
}

// Every CR LF becomes LF; everything else is copied.
QByteArray crLfToLf(const QByteArray &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const char *const begin = text.constData();
    const char *const end = begin + text.size();
    const char *p = begin;
    char *o = out.data();
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
        if (!lf) {
            std::memcpy(o, p, end - p);
            o += end - p;
            break;
        }
        const char *stop = (lf > p && lf[-1] == '\r') ? lf - 1 : lf;
        std::memcpy(o, p, stop - p);
        o += stop - p;
        *o++ = '\n';
        p = lf + 1;
    }
    out.truncate(o - out.constData());
    return out;
}

// The code point of the well-formed sequence of `length` bytes at p.
char32_t codePointAt(const uchar *p, int length)
{
    char32_t c = p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

// The Windows-1252 byte of the non-ASCII character at p, or -1 when it has none (also for a
// malformed sequence); `length` receives the sequence's length.
int windows1252ByteAt(const uchar *p, const uchar *end, int &length)
{
    length = utf8SequenceLength(p, end);
    return length > 0 ? Windows1252::fromUnicode(codePointAt(p, length)) : -1;
}

bool fitsWindows1252(const QByteArray &utf8Text)
{
    const uchar *p = reinterpret_cast<const uchar *>(utf8Text.constData());
    const uchar *const end = p + utf8Text.size();
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & highs) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        if (windows1252ByteAt(p, end, length) < 0)
            return false;
        p += length;
    }
    return true;
}

std::optional<QByteArray> utf8ToWindows1252(const QByteArray &utf8Text, bool crLfToLf)
{
    QByteArray out(utf8Text.size(), Qt::Uninitialized);
    const uchar *const begin = reinterpret_cast<const uchar *>(utf8Text.constData());
    const uchar *const end = begin + utf8Text.size();
    uchar *o = reinterpret_cast<uchar *>(out.data());
    for (const uchar *p = begin; p < end;) {
        const uchar c = *p;
        if (c < 0x80) {
            if (!(crLfToLf && c == '\r' && p + 1 < end && p[1] == '\n'))
                *o++ = c;
            ++p;
            continue;
        }
        int length = 0;
        const int byte = windows1252ByteAt(p, end, length);
        if (byte < 0)
            return std::nullopt;
        *o++ = uchar(byte);
        p += length;
    }
    out.truncate(reinterpret_cast<char *>(o) - out.constData());
    return out;
}

} // namespace

namespace TextFileCodec {

Decoded decode(const QByteArray &bytes)
{
    const Scan s = scan(bytes);
    Decoded result;
    result.format.encoding = s.utf8 ? TextFileFormat::Encoding::Utf8 : TextFileFormat::Encoding::Windows1252;
    result.format.lineEnds = s.crLf > s.loneLf ? TextFileFormat::LineEnds::CrLf : TextFileFormat::LineEnds::Lf;
    result.utf8 = s.utf8 ? utf8WithCrLf(bytes, s.loneLf) : windows1252WithCrLf(bytes, s.loneLf);
    return result;
}

QString decodeCharacters(const QByteArray &bytes)
{
    if (scan(bytes).utf8)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Windows1252::toUnicode(uchar(c)));
    return text;
}

bool canEncode(const QByteArray &utf8Text, TextFileFormat::Encoding encoding)
{
    return encoding == TextFileFormat::Encoding::Utf8 || fitsWindows1252(utf8Text);
}

std::optional<QByteArray> encode(const QByteArray &utf8Text, TextFileFormat format)
{
    if (format.encoding == TextFileFormat::Encoding::Utf8)
        return encodeUtf8(utf8Text, format.lineEnds);
    return utf8ToWindows1252(utf8Text, format.lineEnds == TextFileFormat::LineEnds::Lf);
}

QByteArray encodeUtf8(const QByteArray &utf8Text, TextFileFormat::LineEnds lineEnds)
{
    return lineEnds == TextFileFormat::LineEnds::Lf ? crLfToLf(utf8Text) : utf8Text;
}

QByteArray normaliseLineEnds(const QByteArray &utf8Text)
{
    const char *const begin = utf8Text.constData();
    const char *const end = begin + utf8Text.size();
    qsizetype lone = 0;
    LineBreaks counting(begin, end);
    for (LineBreaks::Break b = counting.next(begin); b.at; b = counting.next(b.at + b.length))
        lone += b.length == 1;
    if (lone == 0)
        return utf8Text; // shares the buffer, no copy
    // The runs between line breaks are copied whole; every break is written as CR LF.
    QByteArray out(utf8Text.size() + lone, Qt::Uninitialized);
    char *o = out.data();
    const char *p = begin;
    LineBreaks copying(begin, end);
    for (LineBreaks::Break b = copying.next(begin); b.at; b = copying.next(p)) {
        std::memcpy(o, p, b.at - p);
        o += b.at - p;
        *o++ = '\r';
        *o++ = '\n';
        p = b.at + b.length;
    }
    std::memcpy(o, p, end - p);
    return out;
}

QByteArray normalisedUtf8(const QString &text)
{
    const QStringView all(text);
    const qsizetype size = all.size();
    // The next CR and the next LF at or after `from`, each found by Qt's vectorised search.
    qsizetype cr = all.indexOf(u'\r');
    qsizetype lf = all.indexOf(u'\n');
    QStringEncoder encoder(QStringEncoder::Utf8);
    // Room for the worst case; a line end takes at most two bytes for its one or two characters.
    QByteArray out(encoder.requiredSpace(size) + size, Qt::Uninitialized);
    char *o = out.data();
    qsizetype from = 0;
    while (cr >= 0 || lf >= 0) {
        const qsizetype at = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        o = encoder.appendToBuffer(o, all.sliced(from, at - from));
        *o++ = '\r';
        *o++ = '\n';
        from = at + (at == cr && lf == at + 1 ? 2 : 1);
        if (cr >= 0 && cr < from)
            cr = all.indexOf(u'\r', from);
        if (lf >= 0 && lf < from)
            lf = all.indexOf(u'\n', from);
    }
    o = encoder.appendToBuffer(o, all.sliced(from, size - from));
    out.truncate(o - out.constData());
    return out;
}

QString withFinalLineEnd(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return text;
    return text + QStringLiteral("\r\n");
}

QByteArray withFinalLineEnd(const QByteArray &utf8Text)
{
    if (utf8Text.isEmpty() || utf8Text.endsWith('\n') || utf8Text.endsWith('\r'))
        return utf8Text;
    return utf8Text + QByteArrayLiteral("\r\n");
}

} // namespace TextFileCodec
