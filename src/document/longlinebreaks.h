#pragma once

#include <QByteArray>

#include <algorithm>
#include <vector>

// Scintilla lays out a line as a whole on every change of it, at about two microseconds a byte
// with Qt's text layout: a script of megabytes on one line would take minutes to show and to
// type in. The text control therefore holds each line longer than LongLine bytes in pieces of at
// most Piece bytes, each piece ended by an LF of its own that is no part of the text. Those
// breaks live only in Scintilla's buffer; this class knows where they are (as byte positions in
// that buffer) and keeps them in step with Scintilla's edits.
class LongLineBreaks {
public:
    static constexpr long LongLine = 64 * 1024;
    static constexpr long Piece = 2048;

    // The buffer to hold for utf8Text, with breaks put into its long lines (and noted here).
    QByteArray split(const QByteArray &utf8Text);

    bool isEmpty() const { return m_breaks.empty(); }
    long count() const { return long(m_breaks.size()); }
    // The position in the buffer of the index-th break.
    long at(long index) const { return m_breaks[size_t(index)]; }
    // Breaks before the buffer position, and whether a break is there.
    long before(long byte) const;
    bool isBreak(long byte) const { return std::binary_search(m_breaks.begin(), m_breaks.end(), byte); }
    // The offset in the text of a buffer position (a break counts as the end of its piece), and
    // the buffer position of an offset in the text: the end of a piece rather than the next one's start.
    long toText(long byte) const { return byte - before(byte); }
    long toBuffer(long textByte) const;

    // The text of the buffer from `from` up to `to` without the breaks in it; `bytes` points at
    // the buffer's byte `from`.
    QByteArray without(const char *bytes, long from, long to) const;

    // Scintilla's edits, told before they happen.
    void beforeInsert(long position, long length);
    void beforeDelete(long position, long length);
    // After an undo or redo put `bytes` back at `position`: the lone LFs among them are breaks
    // that the reversed edit had removed (the text itself has CR LF line ends only, or lone CRs).
    // `previous` is the byte before `position`.
    // Returns how many breaks came back.
    long restore(const char *bytes, long position, long length, char previous);

private:
    std::vector<long> m_breaks; // ascending
};
