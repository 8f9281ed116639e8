#pragma once

#include "clipboardwindow.h"
#include "optionswindow.h"

#include <QMenu>
#include <QObject>

class ClipboardEnhancer;
class QSystemTrayIcon;

// Puts the clipboard enhancer in the tray: the icon (click or "Show" opens the window with the
// system clipboard's text, "Options..." shows the options window) is on while the window is
// hidden. Without a tray the window stays reachable: it is shown at start, Close minimises it, and
// its own "Options..." button leads to the options window.
class TrayHost : public QObject {
    Q_OBJECT
public:
    TrayHost(ClipboardEnhancer &enhancer, bool trayAvailable, QObject *parent = nullptr);
    ~TrayHost() override;

    // Loads the clipboard's text and puts the icon into the tray (or shows the window without one).
    void start();
    // Loads the clipboard's text and shows the window.
    void restore();
    void showOptions();

    ClipboardWindow &window() { return m_window; }
    OptionsWindow &options() { return m_options; }
    // Null where there is no tray.
    QSystemTrayIcon *trayIcon() const { return m_tray; }

signals:
    void endRequested();

private:
    void windowClosed();

    ClipboardEnhancer &m_enhancer;
    ClipboardWindow m_window;
    OptionsWindow m_options;
    QMenu m_menu;
    QSystemTrayIcon *m_tray = nullptr;
};
