#pragma once

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <climits>

// The text control's positions (UTF-16 indexes, CR LF counting two) mapped to Scintilla's byte
// positions through its UTF-16 line index and a walk of one line (none for an all-ASCII line).
// A position inside a character outside the BMP means the position before that character.
// It keeps the line it looked at last, so positions that follow one another on a line (the runs
// of a colouring pass) cost a short walk instead of a new lookup.
class ByteMapper {
public:
    explicit ByteMapper(const QsciScintillaBase &scintilla) : m_scintilla(scintilla) {}

    static int utf8Length(unsigned char lead)
    {
        return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }

    long map(int position)
    {
        if (position <= 0)
            return 0;
        if (m_line < 0 || position < m_lineIndex || position >= m_nextIndex)
            loadLine(send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, position, QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
        const long offset = position - m_lineIndex;
        const long lineBytes = m_lineEnd - m_lineStart;
        if (m_ascii)
            return m_lineStart + std::min(offset, lineBytes); // past the content: end of line
        if (offset < m_walkedUnits)
            m_walkedUnits = m_walkedBytes = 0;
        // A position inside a surrogate pair must not be handed to Scintilla (it would search
        // past the character); it means the position before the character.
        while (m_walkedBytes < lineBytes) {
            const int length = utf8Length(m_bytes[m_walkedBytes]);
            const int width = length == 4 ? 2 : 1;
            if (m_walkedUnits + width > offset)
                break;
            m_walkedUnits += width;
            m_walkedBytes += length;
        }
        return m_lineStart + std::min(m_walkedBytes, lineBytes);
    }

private:
    void loadLine(long line)
    {
                m_line = line;
        m_lineIndex = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
        m_lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        m_lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const long lineBytes = m_lineEnd - m_lineStart;
        if (line + 1 < send(QsciScintillaBase::SCI_GETLINECOUNT)) {
            m_nextIndex = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line + 1, QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
            m_ascii = m_nextIndex - m_lineIndex == send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) - m_lineStart;
        } else {
            m_nextIndex = LONG_MAX; // everything past the end belongs to the last line
            m_ascii = send(QsciScintillaBase::SCI_COUNTCODEUNITS, m_lineStart, m_lineEnd) == lineBytes;
        }
        m_bytes = m_ascii ? nullptr
                          : reinterpret_cast<const unsigned char *>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, m_lineStart, lineBytes));
        m_walkedUnits = m_walkedBytes = 0;
    }

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_scintilla.SendScintilla(message, wParam, lParam);
    }

    const QsciScintillaBase &m_scintilla;
    long m_line = -1;
    long m_lineIndex = 0; // first position of the line
    long m_nextIndex = 0; // first position of the next line
    long m_lineStart = 0; // bytes
    long m_lineEnd = 0;   // bytes, before the line end
    bool m_ascii = false; // one byte per code unit
    const unsigned char *m_bytes = nullptr;
    long m_walkedUnits = 0; // a point of the line already walked to
    long m_walkedBytes = 0;
};

