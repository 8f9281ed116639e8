#include "colourbacklog.h"

#include <algorithm>
#include <climits>

namespace {
// Passes kept at most; beyond, the oldest is written out whole.
constexpr std::size_t MaxPasses = 8;
// A byte's colour depends on the text up to this far beyond the longest word (the position
// rules look at the byte before a match and the byte at its end).
constexpr long Margin = 2;
// The longest UTF-8 character: a piece read for a pass begins this far before its first match
// start, so a start inside a character can be taken back to the character's first byte.
constexpr long CharacterBytes = 4;
}

ColourBacklog::ColourBacklog(Bytes bytes, Write write) : m_bytes(std::move(bytes)), m_write(std::move(write)) {}

void ColourBacklog::add(const ColourTable &table, long from, long to, long length)
{
    ColourMatcher::Utf8Words words(table);
    if (words.longest() == 0 || from > to)
        return;
    // An older pass with the same table over starts this one also covers is hidden wherever
    // it colours: every match it has, this pass has too, and colours over it later.
    m_passes.erase(std::remove_if(m_passes.begin(), m_passes.end(),
                                  [&](const Pass &pass) {
                                      return pass.table == table && from <= pass.from && to >= pass.to;
                                  }),
                   m_passes.end());
    Pass pass{table, std::move(words), from, to, {}};
    pass.owed.add(from, std::min(to + pass.words.longest(), length));
    if (pass.owed.isEmpty())
        return;
    m_passes.push_back(std::move(pass));
    if (m_passes.size() > MaxPasses)
        complete(0, LONG_MAX);
}

void ColourBacklog::complete(long from, long to)
{
    if (m_passes.empty())
        return;
    for (Pass &pass : m_passes) {
        for (const ByteIntervals::Range &range : pass.owed.take(from, to))
            write(pass, range.start, range.end);
    }
    dropFinished();
}

void ColourBacklog::write(const Pass &pass, long from, long to)
{
    // The matches covering bytes [from, to) begin up to the longest word before `from`.
    const long longest = pass.words.longest();
    const long first = std::max(pass.from, from - longest + 1);
    const long last = std::min(pass.to, to - 1);
    if (first > last)
        return;
    const long pieceStart = std::max(first - CharacterBytes, 0L);
    const QByteArray piece = m_bytes(pieceStart, last + longest + 1);
    const QVector<ColourMatcher::Run> found = ColourMatcher::utf8Runs(
        piece, int(first - pieceStart), int(last - pieceStart), pass.table, pass.words);
    Runs runs;
    runs.reserve(found.size());
    for (const ColourMatcher::Run &run : found) {
        const long start = std::max(pieceStart + run.start, from);
        const long end = std::min(pieceStart + run.start + run.length, to);
        if (start < end)
            runs.append(RichTextControl::ByteColourRun{start, end - start, run.colour});
    }
    if (!runs.isEmpty())
        m_write(runs);
}

void ColourBacklog::textChanging(long position, long removed, long inserted)
{
    if (m_passes.empty())
        return;
    long longest = 0;
    for (const Pass &pass : m_passes)
        longest = std::max(longest, long(pass.words.longest()));
    // Every byte whose matches could meet the changed bytes gets its colour now, from the text as
    // it was; the bytes further away keep what is owed, moved along with the text.
    complete(position - longest - Margin, position + removed + longest + Margin);
    const long delta = inserted - removed;
    const auto moved = [&](long at) {
        if (at >= position + removed)
            return at + delta;
        return at > position ? position : at;
    };
    for (Pass &pass : m_passes) {
        pass.owed.shift(position, removed, inserted);
        pass.from = moved(pass.from);
        pass.to = moved(pass.to);
    }
    dropFinished();
}

void ColourBacklog::dropFinished()
{
    m_passes.erase(std::remove_if(m_passes.begin(), m_passes.end(), [](const Pass &pass) { return pass.owed.isEmpty(); }),
                   m_passes.end());
}
