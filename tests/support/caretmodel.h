#pragma once

#include <QString>

#include <algorithm>

// The caret rule of the text control, written out plainly for the oracle models of the tests:
// a position is clamped to the text, and one between CR and LF or between the halves of a
// surrogate pair stands for the position before it.
inline int naiveCaretPosition(const QString &text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    if (position > 0 && position < text.size()) {
        const QChar before = text[position - 1];
        const QChar at = text[position];
        if ((before == QLatin1Char('\r') && at == QLatin1Char('\n')) || (before.isHighSurrogate() && at.isLowSurrogate()))
            return position - 1;
    }
    return position;
}
