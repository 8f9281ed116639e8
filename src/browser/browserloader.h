#pragma once

#include <QString>

class QWidget;
class SettingsStore;

// Opens a new browser window on the address. The web engine lives in a library of its own
// beside the program, loaded on first use so that it costs the editor's start-up nothing.
// Returns nullptr, with the reason in error, when the library cannot be loaded. The window
// keeps its size in the settings.
QWidget *openBrowserWindow(const QString &startingAddress, QWidget *parent, SettingsStore &settings, QString &error);
