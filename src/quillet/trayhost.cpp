/*
 * Wires the clipboard window, the options window and, when the desktop has a tray, a tray icon
 * with a two-entry menu. The icon is shown while the window is hidden and hidden while the window
 * is shown. Each route to the window reloads the clipboard's text first.
 */
#include "trayhost.h"

#include "clipboardenhancer.h"
#include "platform/windowfocus.h"
#include "quilleticon.h"

#include <QSystemTrayIcon>

TrayHost::TrayHost(ClipboardEnhancer &enhancer, bool trayAvailable, QObject *parent)
    : QObject(parent)
    , m_enhancer(enhancer)
    , m_window(enhancer)
{
    connect(&m_window, &ClipboardWindow::closed, this, &TrayHost::windowClosed);
    connect(&m_options, &OptionsWindow::endRequested, this, &TrayHost::endRequested);
    connect(&m_window, &ClipboardWindow::optionsRequested, this, &TrayHost::showOptions);
    // Without a tray the window gets its own way to the options, and no icon or menu is built, so
    // m_tray stays null and every later branch on it takes the window path.
    if (!trayAvailable) {
        m_window.offerOptions();
        return;
    }
    m_tray = new QSystemTrayIcon(quilletIcon(), this);
    m_tray->setToolTip(QStringLiteral("KOR Quillet"));
    m_menu.addAction(QStringLiteral("Options..."), this, &TrayHost::showOptions);
    m_menu.addAction(QStringLiteral("Show"), this, &TrayHost::restore);
    m_tray->setContextMenu(&m_menu);
    // Only a click or a double click restores; a right click is left to the context menu.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            restore();
    });
}

TrayHost::~TrayHost() = default;

void TrayHost::start()
{
    // Loading comes first so that showTexts works on the clipboard's current text.
    m_enhancer.loadPrimary();
    m_window.showTexts();
    if (m_tray)
        m_tray->show();
    else
        m_window.show();
}

void TrayHost::restore()
{
    m_enhancer.loadPrimary();
    m_window.showTexts();
    if (m_tray)
        m_tray->hide();
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void TrayHost::showOptions()
{
    showInFront(&m_options);
}

// Closing never ends the program: with a tray the icon comes back and the window hides; without
// one the window only minimises, so it stays reachable.
void TrayHost::windowClosed()
{
    if (m_tray) {
        m_tray->show();
        m_window.hide();
    } else {
        m_window.showMinimized();
    }
}
