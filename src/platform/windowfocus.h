#pragma once

class QWidget;

// Each time the window is shown it comes to the front, becomes the active window and puts the
// keyboard focus on firstField, so the user can type at once.
void focusWhenShown(QWidget *window, QWidget *firstField);

// Shows the window (again), in front of the others and active, as when the user brings it up.
void showInFront(QWidget *window);
