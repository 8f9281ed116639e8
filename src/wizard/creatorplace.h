#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the wizard creator's window goes on the screens (positions of its frame, in pixels).
namespace creatorplace {

// Moves a frame the least distance so that it lies on the screen it overlaps most (the nearest
// one when it overlaps none); a frame larger than that screen keeps its top-left corner, and so
// its title bar, on it. No screens: the frame stays where it is.
QPoint onScreen(const QRect &frame, const QList<QRect> &screens);

// A frame of this size in the bottom-right corner of the area, clear of the menus and the first
// lines of the editor, which the user works on first.
QPoint bottomRight(const QSize &frame, const QRect &area);

} // namespace creatorplace
