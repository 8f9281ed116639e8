/*
 * Builds the main window and wires its parts together. The constructor creates the menus, client
 * area, toolbar strip, text control and status panels, then the document, recovery, colouring,
 * palette, typing-aid and error-mark objects, connects the document's signals and lets every tool
 * define its commands. Layout is kept in twips: the text control's rectangle is stored exactly and
 * recomputed by editorlayout on resizes and toolbar changes. Closing asks the document controller
 * through confirmEnd unless endProgram has already set m_ending. An application-wide event filter
 * refreshes the status indicators and shows toolbar hints.
 */
#include "editorwindow.h"

#include "clientarea.h"
#include "document/recentfiles.h"
#include "document/richtextcontrol.h"
#include "documentcontroller.h"
#include "editing/colourcoding.h"
#include "editorcontext.h"
#include "editorlayout.h"
#include "errormarks.h"
#include "editortools.h"
#include "platform/windowfocus.h"
#include "mainmenu.h"
#include "palettes.h"
#include "platform/twips.h"
#include "recoverykeeper.h"
#include "statuspanels.h"
#include "toolbarstrip.h"
#include "typingaids.h"
#include "welcomewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>

#include <utility>

namespace {
// Restored window size in twips; at 1440 twips per inch on a 96 dpi screen, 8880 by 8310 twips
// come to 592 by 554 pixels.
constexpr double RestoredWidthTwips = 8880;
constexpr double RestoredHeightTwips = 8310;
// onClientResized converts this to pixels and lays the status panels along the bottom of the
// client area.
constexpr double StatusBarHeightTwips = 300;
} // namespace

EditorWindow::EditorWindow(EditorContext &context, QWidget *parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/ondrel.svg")));

    buildMainMenu(menuBar(), m_commands);
    m_popup = buildPopupMenu(this, m_commands);

    m_client = new ClientArea(this);
    setCentralWidget(m_client);
    m_toolbar = std::make_unique<ToolbarStrip>(m_client, m_commands);

    // Created after the strip so that it lies above it: hiding the toolbar means covering it.
    m_text = new RichTextControl(m_client);
    m_text->setObjectName(QStringLiteral("txtEdit"));
    m_text->setBaseFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    m_status = new StatusPanels(context.services.lockKeys, m_client);

    const Services &services = context.services;
    m_recent = std::make_unique<RecentFiles>(context.settings, services.prompts,
                                             services.programFolder + QStringLiteral("/flist.dat"),
                                             services.userFolders);
    // The window is passed as the caption window, so the document's caption and its save-changes
    // prompt belong to this window.
    m_document = new DocumentController(*m_text, *this, context, *m_recent);
    m_recovery = new RecoveryKeeper(*m_text, *m_document, RecoveryFolder(services.userFolders),
                                    [this](const QString &hint) { setHint(hint); }, this);
    m_colourCoding = new ColourCoding(this, *m_text, context.colours, context.settings, services.prompts, state);
    m_palettes = new Palettes(m_commands, context.settings, *this);
    m_typingAids = std::make_unique<TypingAids>(*this, context, m_commands, *m_popup, *m_status,
                                                [this](int line) { m_palettes->showEditingLine(line); });
    m_errorMarks = new ErrorMarks(*m_text, services.userFolders,
                                  {[this] { return m_document->currentFile(); }, [this](const QString &text) { setHint(text); }},
                                  this);
    // A freshly read script drops the old error marks, takes the caret as the new typing start and
    // resets the auto-indent tab count to zero.
    connect(m_document, &DocumentController::scriptOpened, this, [this] {
        m_errorMarks->clear();
        state.txtStart = m_text->selStart();
        state.indent.tabs = 0;
    });
    connect(m_document, &DocumentController::endAllowed, this, &EditorWindow::endProgram);
    connect(m_document, &DocumentController::hint, this, &EditorWindow::setHint);

    defineToolbarCommands();
    defineToolCommands(m_commands, *this, context);
    // Runs only after the toolbar commands and every tool have been defined, so it reaches just
    // the commands still without a handler.
    m_commands.disableUndefined();

    // Collects the shortcut of every menu-bar action and hands the list to the text control's
    // releaseKeys; actions found only in the right-button menu are not collected.
    QList<QKeySequence> shortcuts;
    for (const QAction *item : menuBar()->findChildren<QAction *>()) {
        if (!item->shortcut().isEmpty())
            shortcuts << item->shortcut();
    }
    m_text->releaseKeys(shortcuts);

    // Restored place: centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centring subtracts half the size from the screen centre: 592 by 554 pixels on a 1920 by 1080
    // screen at the origin give a top-left corner of (664, 263).
    const QSize restored = twipsToPixels(this, RestoredWidthTwips, RestoredHeightTwips);
    setGeometry(QRect(screen.center() - QPoint(restored.width() / 2, restored.height() / 2), restored));
    // The first placement fills the whole client area; toolbar layouts replace it later.
    placeTextControl({0, 0, pixelsToTwipsX(this, m_client->width()), pixelsToTwipsY(this, m_client->height())});

    connect(m_client, &ClientArea::resized, this, &EditorWindow::onClientResized);
    connect(m_client, &ClientArea::mouseMovedOnSurface, this, [this] { setHint(QString()); });
    // A filter on the application sees events of every object, which is how mouse moves over
    // toolbar buttons and key releases anywhere reach eventFilter.
    qApp->installEventFilter(this);
    m_status->refreshIndicators(m_text->overwriteMode());
}

EditorWindow::~EditorWindow()
{
    // Removing the filter first keeps eventFilter from running while members are being destroyed.
    qApp->removeEventFilter(this);
    // Windows and watchers that call back into this window go while it is still whole.
    m_typingAids.reset();
}

QAction *EditorWindow::action(const QString &name) const
{
    // The menu bar is searched first, so a name present in both menus resolves to the menu-bar
    // action; the result is null when neither has it.
    if (QAction *item = menuBar()->findChild<QAction *>(name))
        return item;
    return m_popup->findChild<QAction *>(name);
}

QString EditorWindow::currentFile() const
{
    return m_document->currentFile();
}

void EditorWindow::insertOverSelection(const QString &text)
{
    m_text->setSelText(text);
}

void EditorWindow::setMenuEnabled(Menu menu, bool enabled)
{
    topMenu(menuBar(), menu)->setEnabled(enabled);
}

void EditorWindow::whenMenuShown(Menu menu, QObject *context, std::function<void(QMenu &)> handler)
{
    QMenu *shown = topMenu(menuBar(), menu);
    // The connection's context ends the handler with it: once context is destroyed, Qt drops the
    // connection; the captured menu pointer hands the handler the menu that is dropping down.
    connect(shown, &QMenu::aboutToShow, context, [shown, handler = std::move(handler)] { handler(*shown); });
}

void EditorWindow::defineToolbarCommands()
{
    // The handler reads the tick, which a checkable action has already flipped by the time it
    // triggers.
    m_commands.define(Command::ShowToolbar, [this] { applyToolbarTick(toolbarItem()->isChecked()); });
    m_commands.define(Command::CloseToolbar, [this] { hideToolbar(); });
}

QAction *EditorWindow::toolbarItem() const
{
    return m_commands.actions(Command::ShowToolbar).constFirst();
}

void EditorWindow::showEditor()
{
    showMaximized();
}

QSizeF EditorWindow::clientTwips() const
{
    return {pixelsToTwipsX(this, m_client->width()), pixelsToTwipsY(this, m_client->height())};
}

void EditorWindow::placeTextControl(const QRectF &twips)
{
    // The exact twips are kept so that pixel rounding does not pile up over repeated resizes;
    // negative sizes are clamped to zero pixels.
    m_textTwips = twips;
    m_text->setGeometry(twipsToPixelsX(this, twips.left()), twipsToPixelsY(this, twips.top()),
                        qMax(0, twipsToPixelsX(this, twips.width())), qMax(0, twipsToPixelsY(this, twips.height())));
}

void EditorWindow::onClientResized()
{
    const int statusHeight = twipsToPixelsY(this, StatusBarHeightTwips);
    m_status->setGeometry(0, m_client->height() - statusHeight, m_client->width(), statusHeight);
    // editorlayout derives the new place from the old one, the client size and whether the toolbar
    // is shown.
    placeTextControl(editorlayout::resized(m_textTwips, clientTwips(), m_toolbarShown));
}

void EditorWindow::showToolbarAtStartup()
{
    // Setting the tick directly does not trigger the action, so the Show Toolbar handler does not
    // run; the start-up layout is used instead.
    toolbarItem()->setChecked(true);
    m_toolbarShown = true;
    placeTextControl(editorlayout::startupWithToolbar(clientTwips()));
}

void EditorWindow::toggleToolbar()
{
    // trigger flips the tick and runs the Show Toolbar handler, which places the text control.
    toolbarItem()->trigger();
}

void EditorWindow::applyToolbarTick(bool ticked)
{
    if (ticked) {
        m_toolbarShown = true;
        placeTextControl(editorlayout::toolbarShown(clientTwips()));
    } else {
        m_toolbarShown = false;
        placeTextControl(editorlayout::toolbarHidden(clientTwips()));
    }
}

void EditorWindow::hideToolbar()
{
    // Clears the tick without triggering, then places the text control itself.
    toolbarItem()->setChecked(false);
    m_toolbarShown = false;
    placeTextControl(editorlayout::toolbarHidden(clientTwips()));
}

void EditorWindow::setStartupFontSize(int points)
{
    QFont font = m_text->baseFont();
    font.setPointSize(points);
    m_text->setBaseFont(font);
}

void EditorWindow::endProgram()
{
    // With m_ending set, closeEvent skips confirmEnd, because the prompt has already been
    // answered.
    m_ending = true;
    close();
}

void EditorWindow::setHint(const QString &text)
{
    // m_hint serves hint(); the last status panel and hintChanged listeners receive the same text.
    m_hint = text;
    m_status->setPanelText(StatusPanels::Hint, text);
    emit hintChanged(text);
}

void EditorWindow::bringToFront()
{
    raise();
    activateWindow();
}

void EditorWindow::whenEnding(QObject *context, std::function<void()> handler)
{
    connect(this, &EditorWindow::ended, context, std::move(handler));
}

void EditorWindow::showAbout()
{
    // The QPointer becomes null when the window deletes itself on close, so a closed About window
    // is built anew on the next call.
    if (!m_about) {
        m_about = new WelcomeWindow(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    showInFront(m_about);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // A false confirmEnd refuses this close; an answer that allows ending arrives later through
    // endAllowed and endProgram, which closes again.
    if (!m_ending && !m_document->confirmEnd()) {
        event->ignore();
        return;
    }
    // Palette places are stored and ended is emitted only for an accepted close, so whenEnding
    // handlers run just before the window goes.
    m_palettes->storePlaces();
    event->accept();
    emit ended();
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        // Key releases and the application becoming active can change lock-key and overwrite
        // states, so the indicators are read again.
        m_status->refreshIndicators(m_text->overwriteMode());
        break;
    case QEvent::MouseMove:
        // Toolbar images describe themselves on the hint line.
        if (watched->parent() == m_client && watched->inherits("QToolButton")) {
            const QString text = ToolbarStrip::hint(watched->objectName());
            if (!text.isEmpty())
                setHint(text);
        }
        break;
    default:
        break;
    }
    // No event is consumed here; the base class decides.
    return QMainWindow::eventFilter(watched, event);
}
