#pragma once

#include "colourtable.h"

#include <QColor>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>

// Finds what a colouring pass colours: every occurrence of the six colour words that begins at
// a position of a range, as the colour runs the text shows afterwards. Matches are plain,
// case-sensitive substrings; where matches overlap the later one wins (later start, and at one
// start the higher entry). Characters no match covers get no run: a pass never returns text to
// black. Positions are QString indexes with CR LF counting two, as in the text control.
namespace ColourMatcher {

struct Run {
    int start = 0;
    int length = 0;
    QRgb colour = 0;
    bool operator==(const Run &other) const
    {
        return start == other.start && length == other.length && colour == other.colour;
    }
};

// The runs, ascending and not overlapping, for the matches beginning at from..to (both included).
// A word must fit wholly before the end of the text; an empty word matches nothing. As in the text
// control, a position between CR and LF or inside a surrogate pair stands for the position before
// it, so a match neither begins nor ends there; from is taken back to such a position's start.
// Positions outside the text are clamped to it; from > to gives nothing.
QVector<Run> runs(QStringView text, int from, int to, const ColourTable &table);

// The table's words as UTF-8, for searching the bytes the text control holds.
class Utf8Words {
public:
    explicit Utf8Words(const ColourTable &table);
    QByteArrayView word(int entry) const { return m_words[entry]; }
    int longest() const { return m_longest; } // in bytes
private:
    std::array<QByteArray, ColourTable::Size> m_words;
    int m_longest = 0;
};

// The same runs over UTF-8 text, positions being byte offsets: a position inside a multi-byte
// character stands for the position before that character. The colours are the table's.
QVector<Run> utf8Runs(QByteArrayView text, int from, int to, const ColourTable &table, const Utf8Words &words);

} // namespace ColourMatcher

