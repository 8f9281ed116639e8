#pragma once

class QWidget;

// Centres a window on its owner's window (on the screen when it has none) the first time it
// is shown; afterwards it stays wherever the user moves it.
void centreWhenFirstShown(QWidget *window);

// Gives a dialog the stay-on-top hint when the window it belongs to (its parent's window) has
// it; otherwise the dialog would open behind its own owner. Call before the dialog is shown.
void keepAboveOwner(QWidget *dialog);
