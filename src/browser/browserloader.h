#pragma once

#include <QString>

class QWidget;

// Opens a new browser window on the address. The web engine lives in a library of its own
// beside the program, loaded on first use so that it costs the editor's start-up nothing.
// Returns nullptr, with the reason in error, when the library cannot be loaded.
QWidget *openBrowserWindow(const QString &startingAddress, QWidget *parent, QString &error);
