#pragma once

#include <QSize>

class QWidget;

// Windows placed from twips keep those measures wherever the desktop's fonts fit in them; where
// a caption needs more room, the controls, and then the window, grow to their contents.

// Widens each child control of window that is narrower than its contents need (its minimum
// size hint: the whole caption of a label or button, not the room a text box would like),
// hidden ones too, so that switching what shows does not move the columns. A widened control
// that would run into a control beside it pushes that control, and every other one that starts
// at or right of it, to the right by the overlap, so columns stay aligned.
// Returns the window size to use: intended, made wider by as much as the shown controls that
// start inside it now reach further right. Controls placed beyond it stay out of sight.
QSize fitChildrenToContents(QWidget *window, QSize intended);

// The width a title bar needs to show the window's title in full beside its buttons.
int titleBarWidth(const QWidget *window);
