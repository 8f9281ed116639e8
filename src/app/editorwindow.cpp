#include "editorwindow.h"

#include "accessorytools.h"
#include "clientarea.h"
#include "document/recentfiles.h"
#include "document/recentfilesdialog.h"
#include "document/richtextcontrol.h"
#include "documentcontroller.h"
#include "editing/colourcoding.h"
#include "editing/editcommands.h"
#include "editing/searchcommands.h"
#include "editing/snippets.h"
#include "editorcontext.h"
#include "editorlayout.h"
#include "helptools.h"
#include "platform/windowfocus.h"
#include "printtools.h"
#include "browsertools.h"
#include "htmltools.h"
#include "execution/runcommands.h"
#include "librarytools.h"
#include "mainmenu.h"
#include "platform/menucaption.h"
#include "palettes.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/usertexts.h"
#include "preferencesdialog.h"
#include "recoverykeeper.h"
#include "runbindings.h"
#include "statuspanels.h"
#include "toolbarstrip.h"
#include "typingaids.h"
#include "welcomewindow.h"
#include "wizardtools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>

#include <utility>

namespace {
constexpr double RestoredWidthTwips = 8880;
constexpr double RestoredHeightTwips = 8310;
constexpr double StatusBarHeightTwips = 300;
} // namespace

EditorWindow::EditorWindow(EditorContext &context, QWidget *parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("KOR Velmora: Untitled"));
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
    m_document = new DocumentController(*m_text, *this, context, *m_recent);
    m_recovery = new RecoveryKeeper(*m_text, *m_document, RecoveryFolder(services.userFolders),
                                    [this](const QString &hint) { setHint(hint); }, this);
    m_edit = new EditCommands(this, *m_text, services.clipboard);
    m_colourCoding = new ColourCoding(this, *m_text, context.colours, context.settings, services.prompts, state);
    m_snippets = new Snippets(this, *m_text, [this](int n) { return m_context.preferences().phrases[n - 1]; });
    m_search = new SearchCommands(this, *m_text, state, services.prompts, [this](const QString &hint) { setHint(hint); });
    m_run = new RunCommands(this, *m_text, services.launcher, services.prompts, services.userFolders,
                            {[this] { return currentFile(); },
                             [this](const QString &path) { m_document->saveEditorFile(path); },
                             [this](const QString &text) { setHint(text); }});
    m_typingAids = std::make_unique<TypingAids>(*this, context, *m_popup, [this] { m_colourCoding->colourTyped(); });
    connect(m_document, &DocumentController::scriptOpened, this, [this] {
        state.txtStart = QString::number(m_text->selStart());
        state.tabmark = 0;
    });
    connect(m_document, &DocumentController::endAllowed, this, &EditorWindow::endProgram);
    connect(m_document, &DocumentController::hint, this, &EditorWindow::setHint);
    connect(m_recent.get(), &RecentFiles::entriesChanged, this, &EditorWindow::showRecentEntries);

    m_palettes = new Palettes(m_commands, context.settings, *this);
    defineCommands();
    m_commands.disableUndefined();
    tickFontSize(2);

    QList<QKeySequence> shortcuts;
    for (const QAction *item : menuBar()->findChildren<QAction *>()) {
        if (!item->shortcut().isEmpty())
            shortcuts << item->shortcut();
    }
    m_text->releaseKeys(shortcuts);

    // Restored place: centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize restored = twipsToPixels(this, RestoredWidthTwips, RestoredHeightTwips);
    setGeometry(QRect(screen.center() - QPoint(restored.width() / 2, restored.height() / 2), restored));
    placeTextControl({0, 0, pixelsToTwipsX(this, m_client->width()), pixelsToTwipsY(this, m_client->height())});

    connect(m_client, &ClientArea::resized, this, &EditorWindow::onClientResized);
    connect(m_client, &ClientArea::mouseMovedOnSurface, this, [this] { setHint(QString()); });
    qApp->installEventFilter(this);
    m_status->refreshIndicators(m_text->overwriteMode());
}

EditorWindow::~EditorWindow()
{
    qApp->removeEventFilter(this);
    // Windows and watchers that call back into this window go while it is still whole.
    m_typingAids.reset();
    delete m_preferencesDialog;
}

QAction *EditorWindow::action(const QString &name) const
{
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

void EditorWindow::defineCommands()
{
    defineFileCommands();
    defineEditCommands();
    defineProgramCommands();
    defineToolCommands();
    defineOptionCommands();
    defineLibraryCommands(m_commands, *this, m_context);
    defineHtmlCommands(m_commands, *this, m_context);
    Accessories &accessories = defineAccessoryCommands(m_commands, *this, m_context);
    defineWizardCommands(m_commands, *this, m_context, accessories);
    defineHelpCommands(m_commands, *this, m_context);
    definePrintCommands(m_commands, *this, m_context);
    defineBrowserCommands(m_commands, *this, m_context);
}

void EditorWindow::setFileMenuEnabled(bool enabled)
{
    menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))->setEnabled(enabled);
}

void EditorWindow::defineFileCommands()
{
    DocumentController *document = m_document;
    m_commands.define(Command::New, [document] { document->startNewEditor(); });
    m_commands.define(Command::Open, [document] { document->openFile(); });
    m_commands.define(Command::Save, [document] { document->save(); });
    // The toolbar's Save confirms a save that was written.
    m_commands.define(Command::SaveAndConfirm, [this] {
        if (m_document->save())
            m_context.services.prompts.message({QStringLiteral("File Has Been Saved to Disk"), usertexts::ProgramTitle});
    });
    m_commands.define(Command::PaletteOpen, [document] { document->openFile(DocumentController::Origin::Palette); });
    m_commands.define(Command::PaletteSave, [document] { document->save(DocumentController::Origin::Palette); });
    m_commands.define(Command::SaveAs, [document] { document->saveAs(); });
    m_commands.define(Command::Close, [document] { document->closeScript(); });
    for (int i = 0; i < 4; ++i) {
        m_commands.define(nth(Command::Recent1, i), [this, i] { m_document->openPath(m_recent->entries()[i]); });
    }
    m_commands.define(Command::RecentMore, [this] { showHistory(); });
    m_commands.define(Command::Exit, [this] { close(); });
}

void EditorWindow::defineEditCommands()
{
    EditCommands *edit = m_edit;
    m_commands.define(Command::Undo, [edit] { edit->undo(); });
    m_commands.define(Command::Cut, [edit] { edit->cut(); });
    m_commands.define(Command::Copy, [edit] { edit->copy(); });
    m_commands.define(Command::Paste, [edit] { edit->paste(); });
    m_commands.define(Command::SelectAll, [edit] { edit->selectAll(); });
    connect(menuBar()->findChild<QMenu *>(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, this,
            &EditorWindow::updateEditMenu);

    SearchCommands *search = m_search;
    m_commands.define(Command::Find, [search] { search->openFind(); });
    m_commands.define(Command::FindAgain, [search] { search->findAgain(); });
    m_commands.define(Command::Replace, [search] { search->openReplace(); });
    m_commands.define(Command::Search, [search] { search->openSearch(); });
    m_commands.define(Command::HighlightSub, [search] { search->highlightSub(); });
    m_commands.define(Command::HighlightSubQuietly, [search] { search->highlightSubQuietly(); });
    m_commands.define(Command::GotoLine, [search] { search->openGoto(); });
}

void EditorWindow::defineProgramCommands()
{
    for (int n = 0; n < 5; ++n)
        m_launchCommands[n] = m_commands.actions(nth(Command::UserLaunch1, n)).constFirst()->text();
    // The user's command line is the item's caption at the moment it is chosen.
    defineRunCommands(m_commands, *m_run, [this](int n) { return m_launchCommands[n]; });
}

void EditorWindow::defineToolCommands()
{
    m_commands.define(Command::ShowToolbar, [this] { applyToolbarTick(action(QStringLiteral("mnuShowTB"))->isChecked()); });
    m_commands.define(Command::CloseToolbar, [this] { hideToolbar(); });
    for (int n = 0; n < 9; ++n) {
        const Command command = nth(Command::Snippet1, n);
        // The stock fragment is its menu item's caption.
        const QString fragment = m_commands.actions(command).constFirst()->text();
        m_commands.define(command, [this, fragment] { m_snippets->insertFragment(fragment); });
    }
    for (int n = 1; n <= 5; ++n)
        m_commands.define(nth(Command::UserPhrase1, n - 1), [this, n] { m_snippets->insertPhrase(n); });

}

void EditorWindow::defineOptionCommands()
{
    const std::pair<Command, const char *> fonts[] = {
        {Command::FontArial, "Arial"}, {Command::FontTimes, "Times New Roman"}, {Command::FontCourier, "Courier New"}};
    for (const auto &[command, family] : fonts) {
        const QString name = QLatin1String(family);
        m_commands.define(command, [this, name] { m_edit->setFontName(name); });
    }
    for (int k = 0; k < EditCommands::FontSizeCount; ++k) {
        m_commands.define(nth(Command::FontSize8, k), [this, k] {
            m_edit->chooseFontSize(k);
            tickFontSize(k);
        });
    }
    m_commands.define(Command::WrapOn, [this] { m_edit->setWrap(true); });
    m_commands.define(Command::WrapOff, [this] { m_edit->setWrap(false); });
    ColourCoding *colours = m_colourCoding;
    m_commands.define(Command::ColourWholeScript, [colours] { colours->colourWholeScript(); });
    m_commands.define(Command::ColourSelection, [colours] { colours->colourSelection(); });
    m_commands.define(Command::DefineColours, [colours] { colours->showColourWindow(); });
    m_commands.define(Command::Preferences, [this] { openPreferences(); });
    m_commands.define(Command::About, [this] { showAbout(); });
}

void EditorWindow::tickFontSize(int k)
{
    QString caption;
    for (int i = 0; i < EditCommands::FontSizeCount; ++i) {
        QAction *item = m_commands.actions(nth(Command::FontSize8, i)).constFirst();
        item->setChecked(i == k);
        if (i == k)
            caption = item->text();
    }
    QMenu *sizes = menuBar()->findChild<QMenu *>(QStringLiteral("mnuSettingsItem(1)"));
    sizes->setTitle(sizes->title().left(10) + QLatin1Char(' ') + caption);
}

void EditorWindow::updateEditMenu()
{
    const bool selected = m_edit->hasSelection();
    action(QStringLiteral("mnuEditItem(0)"))->setEnabled(selected);
    action(QStringLiteral("mnuEditItem(1)"))->setEnabled(selected);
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
    m_textTwips = twips;
    m_text->setGeometry(twipsToPixelsX(this, twips.left()), twipsToPixelsY(this, twips.top()),
                        qMax(0, twipsToPixelsX(this, twips.width())), qMax(0, twipsToPixelsY(this, twips.height())));
}

void EditorWindow::onClientResized()
{
    const int statusHeight = twipsToPixelsY(this, StatusBarHeightTwips);
    m_status->setGeometry(0, m_client->height() - statusHeight, m_client->width(), statusHeight);
    placeTextControl(editorlayout::resized(m_textTwips, clientTwips(), m_toolbarShown));
}

void EditorWindow::showToolbarAtStartup()
{
    action(QStringLiteral("mnuShowTB"))->setChecked(true);
    m_toolbarShown = true;
    placeTextControl(editorlayout::startupWithToolbar(clientTwips()));
}

void EditorWindow::toggleToolbar()
{
    action(QStringLiteral("mnuShowTB"))->trigger();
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
    action(QStringLiteral("mnuShowTB"))->setChecked(false);
    m_toolbarShown = false;
    placeTextControl(editorlayout::toolbarHidden(clientTwips()));
}

void EditorWindow::setStartupFontSize(int points)
{
    QFont font = m_text->baseFont();
    font.setPointSize(points);
    m_text->setBaseFont(font);
}

void EditorWindow::setCaptions(Command first, int count, const QString *captions)
{
    for (int i = 0; i < count; ++i) {
        for (QAction *item : m_commands.actions(nth(first, i)))
            item->setText(menuCaption(captions[i]));
    }
}

void EditorWindow::setLaunchCaptions(const std::array<QString, 5> &captions)
{
    m_launchCommands = captions;
    setCaptions(Command::UserLaunch1, 5, captions.data());
}

void EditorWindow::setPhraseCaptions(const std::array<QString, 5> &captions)
{
    setCaptions(Command::UserPhrase1, 5, captions.data());
}

void EditorWindow::showRecentEntries()
{
    setCaptions(Command::Recent1, 4, m_recent->entries().data());
}

void EditorWindow::showHistory()
{
    if (!m_history) {
        m_history = new RecentFilesDialog(*m_recent, m_context.settings, this);
        m_history->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_history, &RecentFilesDialog::openRequested, m_document, &DocumentController::openPath);
    }
    showInFront(m_history);
}

void EditorWindow::endProgram()
{
    m_ending = true;
    close();
}

void EditorWindow::setHint(const QString &text)
{
    m_hint = text;
    m_status->setPanelText(StatusPanels::Hint, text);
    emit hintChanged(text);
}

void EditorWindow::openPreferences()
{
    if (!m_preferencesDialog) {
        const Services &services = m_context.services;
        m_preferencesDialog = new PreferencesDialog(m_context.preferences(), m_context.settings, services.prompts,
                                                    services.launcher, services.programFolder, this);
        m_preferencesDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_preferencesDialog, &PreferencesDialog::defineColoursRequested, m_colourCoding,
                &ColourCoding::showColourWindow);
        connect(m_preferencesDialog, &PreferencesDialog::saved, this, [this] {
            const PreferencesState &preferences = m_context.preferences();
            setLaunchCaptions(preferences.launches);
            setPhraseCaptions(preferences.phrases);
        });
        // The dialog's controls are the state: it goes when the dialog goes.
        connect(m_preferencesDialog, &QObject::destroyed, this, [this] { m_context.discardPreferences(); });
    }
    showInFront(m_preferencesDialog);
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
    if (!m_about) {
        m_about = new WelcomeWindow(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    showInFront(m_about);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    if (!m_ending && !m_document->confirmEnd()) {
        event->ignore();
        return;
    }
    m_palettes->storePlaces();
    event->accept();
    emit ended();
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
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
    return QMainWindow::eventFilter(watched, event);
}
