#pragma once

#include <QMainWindow>

// Chromium's sandbox cannot start as root; there, and only there, it is switched off. Must run
// before the first web view of the process is made.
void allowEngineAsRoot();

class QComboBox;
class QScreen;
class QWebEngineView;
class SettingsStore;

// A browser window of the editor's own (frmBrowser): a web view with Back, Forward, Stop and
// Refresh, an address box with its list, and the caption "Working..." while a page loads,
// then the page's location name. Each window keeps its own history and address list. Its
// normal size is the one the last browser window was closed with (kept in the settings),
// else most of the screen it opens on.
class BrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString WorkingCaption = QStringLiteral("Working...");

    BrowserWindow(SettingsStore &settings, QScreen *screen);

    // Shows the window maximised and, when the address is not empty, opens it.
    void start(const QString &startingAddress);

    QWebEngineView *view() const { return m_view; }
    bool isBusy() const { return m_busy; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void navigate(const QString &address);
    void stop();
    void showLocation();

    SettingsStore &m_settings;
    QWebEngineView *m_view;
    QComboBox *m_address;
    bool m_busy = false;
};
