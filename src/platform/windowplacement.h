#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// Centres a window's frame on its owner's window (on the screen when it has none), kept on the
// screen.
void centreOverOwner(QWidget *window);
// Centres a window that way the first time it is shown; afterwards it stays wherever the user
// moves it.
void centreWhenFirstShown(QWidget *window);

// True when a window at frame (in pixels) can still be grabbed: a good part of its title strip
// lies on one of the screens. A place left by a removed monitor is not reachable.
bool isReachable(const QRect &frame, const QList<QRect> &screens);

// Where a window's frame goes so that it lies on a screen: unchanged when it already lies whole
// on one; otherwise moved the least distance into the screen it overlaps most (the nearest screen
// when it overlaps none), keeping its top-left corner, and so its title bar, on that screen when
// the frame is larger than the screen.
QPoint placeOnScreens(const QRect &frame, const QList<QRect> &screens);

// The screens' available areas (without panels and docks), the first being the primary one.
QList<QRect> availableScreenAreas();

// Every time the window is shown, moves it so that its frame lies on a screen, wherever its
// stored or computed place would put it.
void keepOnScreen(QWidget *window);

// Gives a dialog the stay-on-top hint when the window it belongs to (its parent's window) has
// it; otherwise the dialog would open behind its own owner. Call before the dialog is shown.
void keepAboveOwner(QWidget *dialog);
