#include "colourmatcher.h"

#include "document/caretposition.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

// A text the matcher searches: UTF-16 (QStringView) or UTF-8 bytes (QByteArrayView). A match
// neither begins nor ends between CR and LF or inside a character.
bool isValidPosition(QStringView text, int position)
{
    return ::caretposition::isValid(text, position);
}

bool isValidPosition(QByteArrayView text, int position)
{
    if (position <= 0 || position >= text.size())
        return true;
    const char at = text[position];
    const bool continuation = (static_cast<unsigned char>(at) & 0xC0) == 0x80;
    return !continuation && !(text[position - 1] == '\r' && at == '\n');
}

// The position, when it is not valid, moved back to the start of the line end or character.
template <typename View>
int validStart(View text, int position)
{
    while (!isValidPosition(text, position))
        --position;
    return position;
}

// The starts of one word's matches, ascending, that begin from `from` and fit before the end.
template <typename View>
class WordHits {
public:
    WordHits() = default;
    WordHits(View text, View word, int from, int to)
        : m_text(text), m_word(word), m_length(int(word.size())), m_from(from)
    {
        if (m_length == 0 || m_length > text.size())
            return;
        m_last = std::min(to, int(text.size()) - m_length);
        // Searching only up to the last start's end keeps the search from running to the end.
        m_window = text.first(m_last + m_length);
    }

    // The next match start, or INT_MAX when there is none.
    int next()
    {
        while (m_from <= m_last) {
            const qsizetype found = m_length == 1 ? m_window.indexOf(m_word.front(), m_from)
                                                  : m_window.indexOf(m_word, m_from);
            if (found < 0)
                break;
            const int start = int(found);
            m_from = start + 1; // occurrences may overlap ("$$" in "$$$")
            if (isValidPosition(m_text, start) && isValidPosition(m_text, start + m_length))
                return start;
        }
        m_from = INT_MAX;
        return INT_MAX;
    }

    int length() const { return m_length; }

private:
    View m_text;
    View m_window;
    View m_word;
    int m_length = 0;
    int m_from = 0;
    int m_last = -1; // the last start a match may have
};

// Turns matches, fed in the order the pass applies them, into the runs the text shows. A match
// wins over all earlier ones where it overlaps them, and every later match starts at or after it,
// so the matches still reaching past the current start form a stack whose ends fall towards the
// top: the top is the latest and wins as long as it lasts.
class RunBuilder {
public:
    explicit RunBuilder(int from) : m_cursor(from) {}

    void add(int start, int end, QRgb colour)
    {
        emitUpTo(start);
        while (!m_pending.empty() && m_pending.back().end <= end)
            m_pending.pop_back(); // hidden by the new match from here on
        m_pending.push_back(Pending{end, colour});
    }

    QVector<ColourMatcher::Run> finish()
    {
        emitUpTo(INT_MAX);
        return std::move(m_runs);
    }

private:
    struct Pending {
        int end;
        QRgb colour;
    };

    void emitUpTo(int limit)
    {
        while (m_cursor < limit) {
            while (!m_pending.empty() && m_pending.back().end <= m_cursor)
                m_pending.pop_back();
            if (m_pending.empty()) {
                m_cursor = limit;
                return;
            }
            const int end = std::min(m_pending.back().end, limit);
            append(m_cursor, end, m_pending.back().colour);
            m_cursor = end;
        }
    }

    void append(int start, int end, QRgb colour)
    {
        if (!m_runs.isEmpty()) {
            ColourMatcher::Run &last = m_runs.last();
            if (last.colour == colour && last.start + last.length == start) {
                last.length += end - start;
                return;
            }
        }
        m_runs.append(ColourMatcher::Run{start, end - start, colour});
    }

    int m_cursor;
    std::vector<Pending> m_pending;
    QVector<ColourMatcher::Run> m_runs;
};

// Matches in the order the pass applies them (by start, then by entry) turned into runs.
template <typename View>
QVector<ColourMatcher::Run> matchRuns(View text, const std::array<View, ColourTable::Size> &words, int from, int to,
                                      const ColourTable &table)
{
    const int size = int(text.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
    if (from > to)
        return {};
    from = validStart(text, from); // the control puts a caret given there before the line end or the character

    std::array<WordHits<View>, ColourTable::Size> hits;
    std::array<int, ColourTable::Size> next;
    for (int k = 0; k < ColourTable::Size; ++k) {
        hits[k] = WordHits<View>(text, words[k], from, to);
        next[k] = hits[k].next();
    }
    RunBuilder builder(from);
    for (;;) {
        int k = 0;
        for (int j = 1; j < ColourTable::Size; ++j) {
            if (next[j] < next[k])
                k = j;
        }
        if (next[k] == INT_MAX)
            break;
        builder.add(next[k], next[k] + hits[k].length(), table.entries[k].colour);
        next[k] = hits[k].next();
    }
    return builder.finish();
}

} // namespace

namespace ColourMatcher {

QVector<Run> runs(QStringView text, int from, int to, const ColourTable &table)
{
    std::array<QStringView, ColourTable::Size> words;
    for (int k = 0; k < ColourTable::Size; ++k)
        words[k] = table.entries[k].word;
    return matchRuns(text, words, from, to, table);
}

Utf8Words::Utf8Words(const ColourTable &table)
{
    for (int k = 0; k < ColourTable::Size; ++k) {
        const QString &word = table.entries[k].word;
        // Half of a character outside the BMP never matches; its UTF-8 form would be a stand-in.
        m_words[k] = word.isValidUtf16() ? word.toUtf8() : QByteArray();
        m_longest = std::max(m_longest, int(m_words[k].size()));
    }
}

QVector<Run> utf8Runs(QByteArrayView text, int from, int to, const ColourTable &table, const Utf8Words &words)
{
    std::array<QByteArrayView, ColourTable::Size> views;
    for (int k = 0; k < ColourTable::Size; ++k)
        views[k] = words.word(k);
    return matchRuns(text, views, from, to, table);
}

} // namespace ColourMatcher
