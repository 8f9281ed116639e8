#pragma once

#include <QStringView>

// Positions a caret may take in the text control's text: never between the CR and the LF of a
// line break, never between the two halves of a character outside the BMP.
namespace caretposition {

inline bool isValid(QStringView text, int position)
{
    if (position <= 0 || position >= text.size())
        return true;
    const QChar before = text[position - 1];
    const QChar at = text[position];
    return !(before == QLatin1Char('\r') && at == QLatin1Char('\n')) && !(before.isHighSurrogate() && at.isLowSurrogate());
}

// The position clamped to the text and, when it is not valid, moved back before the line break
// or the character it falls into.
inline int snapped(QStringView text, int position)
{
    if (position <= 0)
        return 0;
    if (position >= text.size())
        return int(text.size());
    return isValid(text, position) ? position : position - 1;
}

} // namespace caretposition
