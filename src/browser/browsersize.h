#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// The size a browser window opens at (when shown normal, not maximised).
namespace browsersize {

// Below this a page cannot be read (the screen permitting).
inline constexpr QSize Smallest{480, 360};

// The stored size of the last window closed (texts from the settings), within the screen's
// available area; without one, four fifths of the available area. A stored value that is not a
// number or below Smallest was not written by a window (a key never written reads "1") and
// counts as none.
QSize opening(const QString &storedWidth, const QString &storedHeight, const QRect &available);

// Smallest, or the available area where that is smaller.
QSize smallest(const QRect &available);

} // namespace browsersize
