/*
 * Builds the browser program's window around a web view. The toolbar and Navigate menu actions are
 * wired in pairs to the same view slots, and the address box loads whatever is typed or picked.
 * The caption shows WorkingCaption while a page loads, then the page's title or address. The
 * constructor sizes and centres the window on the given screen from the stored width and height.
 * closeEvent writes the window's normal size back under the same keys for the next window to read,
 * and start() then maximises the window and loads its first address.
 */
#include "browserwindow.h"

#include "browsersize.h"
#include "settings/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <unistd.h>

void allowEngineAsRoot()
{
    // Only a process running with an effective user of root changes the flags; for any other user
    // the sandbox is left on.
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Flags already in the environment are kept and the switch is added once; trimming keeps an
    // empty variable from starting with a space.
    if (flags.contains("--no-sandbox"))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}

namespace {

QString read(const SettingsStore &settings, const SettingKey &key)
{
    // A SettingKey's section and name are handed to the store as Latin-1 text.
    return settings.read(QLatin1String(key.section), QLatin1String(key.name));
}

QAction *action(QObject *parent, const char *name, const QString &caption, const QIcon &icon = {})
{
    auto *item = new QAction(icon, caption, parent);
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace

BrowserWindow::BrowserWindow(SettingsStore &settings, QScreen *screen)
    : m_settings(settings)
{
    // This runs before the view below is made, because the flag has to be in the environment
    // before the process makes its first web view.
    allowEngineAsRoot();
    m_view = new QWebEngineView(this);
    setObjectName(QStringLiteral("frmBrowser"));
    // Closing deletes the window, so each window lives only until it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    QStyle *look = style();
    auto *back = action(this, "Back", QStringLiteral("Back"), look->standardIcon(QStyle::SP_ArrowBack));
    auto *forward = action(this, "Forward", QStringLiteral("Forward"), look->standardIcon(QStyle::SP_ArrowForward));
    auto *halt = action(this, "Stop", QStringLiteral("Stop"), look->standardIcon(QStyle::SP_BrowserStop));
    auto *refresh = action(this, "Refresh", QStringLiteral("Refresh"), look->standardIcon(QStyle::SP_BrowserReload));
    auto *toolbar = addToolBar(QStringLiteral("Navigation"));
    toolbar->setObjectName(QStringLiteral("tbToolBar"));
    toolbar->setMovable(false);
    toolbar->addActions({back, forward, halt, refresh});

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *exit = file->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("MnuExit"));
    QMenu *navigateMenu = menuBar()->addMenu(QStringLiteral("&Navigate"));
    QAction *menuForward = action(navigateMenu, "mnufor", QStringLiteral("&Forward"));
    QAction *menuBack = action(navigateMenu, "mnuBack", QStringLiteral("&Back"));
    QAction *menuRefresh = action(navigateMenu, "mnuref", QStringLiteral("&Refresh"));
    QAction *menuStop = action(navigateMenu, "mnustop", QStringLiteral("&Stop"));
    navigateMenu->addActions({menuForward, menuBack, menuRefresh, menuStop});
    menuBar()->addMenu(QStringLiteral("&Help"));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picAddress"));
    auto *label = new QLabel(QStringLiteral("&Url:"), panel);
    label->setObjectName(QStringLiteral("lblAddress"));
    m_address = new QComboBox(panel);
    m_address->setObjectName(QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    // Typed addresses are not added to the list; only start() adds an item to it.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setEditText(QStringLiteral("Location"));
    label->setBuddy(m_address);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(3, 0, 3, 0);
    panelLayout->setSpacing(1);
    panelLayout->addWidget(label);
    panelLayout->addWidget(m_address);

    m_view->setObjectName(QStringLiteral("brwWebBrowser"));
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(3, 0, 3, 3);
    layout->addWidget(panel);
    layout->addWidget(m_view, 1);
    setCentralWidget(centre);

    // History steps that are not possible do nothing: QWebEngineHistory ignores them.
    for (QAction *item : {back, menuBack})
        connect(item, &QAction::triggered, m_view, &QWebEngineView::back);
    for (QAction *item : {forward, menuForward})
        connect(item, &QAction::triggered, m_view, &QWebEngineView::forward);
    for (QAction *item : {refresh, menuRefresh})
        connect(item, &QAction::triggered, m_view, &QWebEngineView::reload);
    for (QAction *item : {halt, menuStop})
        connect(item, &QAction::triggered, this, &BrowserWindow::stop);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // Enter loads the typed text, and picking a list item loads that item's text.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, [this] { navigate(m_address->currentText()); });
    connect(m_address, &QComboBox::activated, this, [this](int index) { navigate(m_address->itemText(index)); });

    // The caption also switches for loads the page starts itself, such as a followed link, and not
    // only for those started by navigate().
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_busy = true;
        setWindowTitle(WorkingCaption);
    });
    // Busy is cleared whether or not the load succeeded.
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        m_busy = false;
        showLocation();
    });

    // The screen the editor is on. Without a size of its own the window would open at its
    // contents' size hint, a few dozen pixels with no room for the page, wherever maximising is
    // not done for it.
    setScreen(screen);
    const QRect available = screen->availableGeometry();
    setMinimumSize(browsersize::smallest(available));
    resize(browsersize::opening(read(settings, keys::BrowserWidth), read(settings, keys::BrowserHeight), available));
    // This centres the window in the available area: a 1536 by 832 window on a 1920 by 1040 area
    // at (0,0) gets its top-left corner at (192,104).
    move(available.center() - rect().center());
}

void BrowserWindow::closeEvent(QCloseEvent *event)
{
    // A maximised or full-screen window stores its normal size rather than the screen's, so the
    // next window opens at the size this one would restore to.
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    // An invalid size writes nothing, and the last stored size stays.
    if (size.isValid()) {
        m_settings.write(QLatin1String(keys::BrowserWidth.section), QLatin1String(keys::BrowserWidth.name),
                         QString::number(size.width()));
        m_settings.write(QLatin1String(keys::BrowserHeight.section), QLatin1String(keys::BrowserHeight.name),
                         QString::number(size.height()));
    }
    // The base class accepts the event, so the window closes and, through WA_DeleteOnClose, is
    // deleted.
    QMainWindow::closeEvent(event);
}

void BrowserWindow::start(const QString &startingAddress)
{
    showMaximized();
    // Opened at the editor's request, not by a click in this program: ask to come to the front.
    activateWindow();
    // With no address the view stays empty and the box keeps showing Location.
    if (startingAddress.isEmpty())
        return;
    m_address->setEditText(startingAddress);
    // The starting address becomes the first item of this window's list, so it can be picked again
    // later.
    m_address->addItem(startingAddress);
    navigate(startingAddress);
}

void BrowserWindow::navigate(const QString &address)
{
    // Text such as example.org is read as an http address. Text that makes no valid URL is
    // ignored, and the caption and the busy flag stay as they were.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return;
    // Busy is set before load(), so isBusy() is already true when this call returns rather than
    // only once loadStarted arrives.
    m_busy = true;
    setWindowTitle(WorkingCaption);
    m_view->load(url);
}

void BrowserWindow::stop()
{
    // Busy and the caption are reset here directly rather than left to loadFinished.
    m_view->stop();
    m_busy = false;
    showLocation();
}

void BrowserWindow::showLocation()
{
    const QString title = m_view->title();
    // The address stands in while the page has no title.
    setWindowTitle(title.isEmpty() ? m_view->url().toString() : title);
}
