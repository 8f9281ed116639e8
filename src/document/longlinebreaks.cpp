/*
 * Lets the text control hold very long lines as short pieces without the extra bytes reaching the
 * text. split scans the text for lines over LongLine bytes, cuts them into pieces and records each
 * inserted LF's buffer position in m_breaks, which stays ascending. before, toText and toBuffer
 * convert between buffer and text offsets by binary search, and without strips the breaks from a
 * stretch of buffer bytes. beforeInsert and beforeDelete must run before each Scintilla edit, so
 * that later breaks move with it, and restore re-adds the breaks that an undo or redo brings back.
 */
#include "longlinebreaks.h"

#include <algorithm>
#include <cstring>

namespace {

bool isContinuation(char c)
{
    // UTF-8 continuation bytes have the top bits 10, so cutting before one would split a
    // character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the piece starting at `from` ends, before `end`: after the last space in the second half
// of a piece's length, else at a character boundary; never right after a CR, which would join
// the break into a CR LF.
const char *pieceEnd(const char *from, const char *end)
{
    if (end - from <= LongLineBreaks::Piece)
        return end;
    const char *limit = from + LongLineBreaks::Piece;
    // With Piece 2048 this tries ends from from+2048 down to from+1025, so a piece ending at a
    // space is always longer than half a piece.
    for (const char *p = limit; p > from + LongLineBreaks::Piece / 2; --p) {
        if (p[-1] == ' ')
            return p;
    }
    const char *p = limit;
    // Stepping back from a continuation byte reaches the character's first byte; stopping at
    // from+1 keeps every piece at least one byte long, so split always advances.
    while (p > from + 1 && (isContinuation(*p) || p[-1] == '\r'))
        --p;
    return p;
}

} // namespace

QByteArray LongLineBreaks::split(const QByteArray &utf8Text)
{
    m_breaks.clear();
    const char *const begin = utf8Text.constData();
    const char *const end = begin + utf8Text.size();
    // The lines first, so the text is copied only when a line is long.
    std::vector<std::pair<const char *, const char *>> longLines;
    for (const char *p = begin; p < end;) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
        const char *lineEnd = lf ? lf : end;
        // A CR before the LF is left out, so only the content is measured and cut, never the CR LF
        // line end.
        const char *content = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        if (content - p > LongLine)
            longLines.emplace_back(p, content);
        p = lf ? lf + 1 : end;
    }
    if (longLines.empty())
        return utf8Text;

    QByteArray out;
    // This is only a capacity hint: it allows about one break per Piece/2 bytes.
    out.reserve(utf8Text.size() + utf8Text.size() / (Piece / 2) + 1);
    const char *copied = begin;
    for (const auto &[lineStart, contentEnd] : longLines) {
        out.append(copied, lineStart - copied);
        const char *p = lineStart;
        for (;;) {
            const char *stop = pieceEnd(p, contentEnd);
            out.append(p, stop - p);
            p = stop;
            if (p == contentEnd)
                break;
            // The break's position is its offset in out, which is its buffer position; out only
            // grows, so the positions arrive in ascending order.
            m_breaks.push_back(out.size());
            out.append('\n');
        }
        // Copying resumes at the line's CR LF, so the line end goes out with the next stretch of
        // unchanged text.
        copied = contentEnd;
    }
    out.append(copied, end - copied);
    return out;
}

long LongLineBreaks::before(long byte) const
{
    // lower_bound counts only breaks below byte, so a break at byte itself is not counted, and
    // toText of a break's position is the end of its piece.
    return long(std::lower_bound(m_breaks.begin(), m_breaks.end(), byte) - m_breaks.begin());
}

long LongLineBreaks::toBuffer(long textByte) const
{
    // The index-th break has index breaks before it, so it sits after at[index] - index bytes of text.
    long low = 0;
    long high = count();
    while (low < high) {
        const long middle = (low + high) / 2;
        // With breaks at 2048 and 4097, textByte 2048 gives 2048, the first break's own position,
        // while textByte 2049 gives 2050, just past that break.
        if (at(middle) - middle < textByte)
            low = middle + 1;
        else
            high = middle;
    }
    return textByte + low;
}

QByteArray LongLineBreaks::without(const char *bytes, long from, long to) const
{
    if (to <= from)
        return {};
    auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), from);
    const auto last = std::lower_bound(it, m_breaks.end(), to);
    // The result is one byte shorter for each break in [from, to).
    QByteArray out(to - from - (last - it), Qt::Uninitialized);
    char *o = out.data();
    long p = from;
    for (; it != last; ++it) {
        // Each step copies the text up to the break and then skips its one LF byte.
        std::memcpy(o, bytes + (p - from), *it - p);
        o += *it - p;
        p = *it + 1;
    }
    std::memcpy(o, bytes + (p - from), to - p);
    return out;
}

void LongLineBreaks::beforeInsert(long position, long length)
{
    // A break at the insert position moves too, so the inserted bytes land before it.
    for (auto later = std::lower_bound(m_breaks.begin(), m_breaks.end(), position); later != m_breaks.end(); ++later)
        *later += length;
}

long LongLineBreaks::restore(const char *bytes, long position, long length, char previous)
{
    std::vector<long> back;
    for (long i = 0; i < length; ++i) {
        // The text has only CR LF or lone CR line ends, so an LF not preceded by a CR must be a
        // break; previous stands in for the byte before the first one.
        if (bytes[i] == '\n' && (i > 0 ? bytes[i - 1] : previous) != '\r')
            back.push_back(position + i);
    }
    if (!back.empty())
        m_breaks.insert(std::lower_bound(m_breaks.begin(), m_breaks.end(), position), back.begin(), back.end());
    return long(back.size());
}

void LongLineBreaks::beforeDelete(long position, long length)
{
    const auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), position);
    const auto last = std::lower_bound(first, m_breaks.end(), position + length);
    // Later breaks are shifted before the erase, which would otherwise invalidate the iterator
    // last.
    for (auto later = last; later != m_breaks.end(); ++later)
        *later -= length;
    m_breaks.erase(first, last);
}
