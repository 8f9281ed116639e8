/*
 * Builds and runs the HTML import window. Controls are placed at twip positions, then grown where
 * their text needs room; buttons and menu items call the private slots. processHtml reads a file
 * or fetches a web address and hands the text to convertHtmlText with the window itself as the
 * ConversionDisplay, which drives the progress bar, the status label and the preview. The preview
 * then goes to the editor, the clipboard or a file. An event filter sends hover hints to the
 * editor when it has a setHint.
 */
#include "importhtmlwindow.h"

#include "aboutdraxil.h"
#include "document/richtextcontrol.h"
#include "document/scriptfile.h"
#include "document/scriptpaths.h"
#include "importsource.h"
#include "platform/clipboard.h"
#include "platform/fitting.h"
#include "platform/httpfetch.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {
// The client's design size in twips; the progress bar spans its width along the bottom edge.
constexpr double ClientWidthTwips = 7455;
constexpr double ClientHeightTwips = 3840;
const QString DialogTitle = QStringLiteral("File To Import");

// Names the control and returns it, so creating, naming and placing fit in one expression.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// Left, top, width and height are twips, turned into a pixel rectangle by the twips helpers.
void place(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(QRect(twipsToPixelPoint(control, left, top), twipsToPixels(control, width, height)));
}

// The script filters come first, then HTML and PHP.
QList<Prompts::FileFilter> importFilters()
{
    return shortScriptFilters() + QList<Prompts::FileFilter>{
        {QStringLiteral("Hypertext Markup (*.htm;*.html)"), QStringLiteral("*.htm;*.html")},
        {QStringLiteral("PHP Files (*.php*)"), QStringLiteral("*.php*")},
    };
}
// Passed as the open dialog's preselected filter; which entry it picks depends on how many script
// filters precede the HTML one.
constexpr int PreselectedImportFilter = 5;

// The hourglass for as long as it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Not copyable, so each override cursor set is restored exactly once.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
} // namespace

ImportHtmlWindow::ImportHtmlWindow(const Services &services, std::optional<Editor> editor, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint),
      m_services(services), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("ImportHtml"));
    setWindowTitle(QStringLiteral("DRAXIL For Windows"));
    buildControls();
    buildMenus();
    setStatus(QStringLiteral("DRAXIL 32 Ready..."));
    focusWhenShown(this, m_file);

    // Centred on the screen, at the size of its controls.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // With the fixed size constraint, adjustSize gives exactly the controls' size, which the
    // centring below uses.
    adjustSize();
    // Without a primary screen the window stays where it was created.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ImportHtmlWindow::~ImportHtmlWindow() = default;

void ImportHtmlWindow::buildControls()
{
    // Kept as m_client so the event filter can tell moves over the bare background.
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    QWidget *c = m_client;

    // Positions and sizes here are twips from the client's top left.
    place(named(new QLabel(QStringLiteral("HTML File or URL To Import"), c), "Label1"), 120, 60, 3600, 240);
    m_file = named(new QLineEdit(c), "InFile");
    // Arial where installed, else the next family listed, at 8.25 points for the file field.
    QFont arial;
    arial.setFamilies(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    arial.setPointSizeF(8.25);
    m_file->setFont(arial);
    place(m_file, 120, 300, 5880, 315);
    auto *browse = named(new QPushButton(QStringLiteral("Browse"), c), "Command6");
    place(browse, 6120, 285, 1215, 345);

    place(named(new QLabel(QStringLiteral("Converted HTML Document Preview"), c), "Label2"), 120, 720, 3600, 240);
    m_preview = named(new RichTextControl(c), "ImWin");
    place(m_preview, 120, 960, 4920, 2160);

    auto *frame = named(new QGroupBox(QStringLiteral("Options"), c), "Frame1");
    place(frame, 5160, 720, 2175, 2400);
    // The boxes are children of the frame, so their twip positions are inside it.
    m_dollarSign = named(new QCheckBox(QStringLiteral("Treat $ As Special Char"), frame), "dollarsign");
    m_atSign = named(new QCheckBox(QStringLiteral("Treat @ As Special Char."), frame), "AtSign");
    m_addPrint = named(new QCheckBox(QStringLiteral("Add print statement"), frame), "AddPrint");
    m_addCr = named(new QCheckBox(QStringLiteral("Add ") + htmlconv::ClosingText, frame), "AddCR");
    // A default ConversionOptions gives the boxes their first state, so they match the
    // conversion's defaults: "$" and "@" checked, the other two not.
    const htmlconv::ConversionOptions initial;
    m_dollarSign->setChecked(initial.escapeDollar);
    m_atSign->setChecked(initial.escapeAt);
    m_addPrint->setChecked(initial.addPrint);
    m_addCr->setChecked(initial.addClosing);
    // Boxes stand 300 twips apart from 300: at 300, 600, 900 and 1200.
    double top = 300;
    for (QCheckBox *box : {m_dollarSign, m_atSign, m_addPrint, m_addCr}) {
        place(box, 120, top, 1935, 255);
        top += 300;
    }
    auto *process = named(new QPushButton(QStringLiteral("Process HTML"), frame), "Command5");
    place(process, 120, 1800, 1935, 375);
    // The frame grows when its children's text needs more room than its design size.
    frame->resize(fitChildrenToContents(frame, frame->size()));

    m_import = named(new QPushButton(QStringLiteral("Import Into Editor"), c), "Command2");
    auto *save = named(new QPushButton(QStringLiteral("Save As"), c), "Command8");
    auto *copy = named(new QPushButton(QStringLiteral("Copy To Clipboard"), c), "Command7");
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel"), c), "Command3");
    m_done = named(new QPushButton(QStringLiteral("Done"), c), "Command4");
    // Import and Save As share one place; converterOnly() makes exactly one of them visible.
    place(m_import, 120, 3240, 1575, 375);
    place(save, 120, 3240, 1575, 375);
    place(copy, 1800, 3240, 1575, 375);
    place(cancel, 3480, 3240, 1215, 375);
    place(m_done, 4800, 3240, 1215, 375);
    m_import->setVisible(!converterOnly());
    save->setVisible(converterOnly());
    cancel->setShortcut(Qt::Key_Escape);
    // Esc is the window's Cancel also while the preview has the focus.
    m_preview->releaseKeys({QKeySequence(Qt::Key_Escape)});

    auto *version = named(new QLabel(QStringLiteral("DRAXIL 32 Version 1.61"), c), "Label3");
    version->setAlignment(Qt::AlignCenter);
    version->setWordWrap(true);
    place(version, 6120, 3180, 1215, 480);

    m_progress = named(new QProgressBar(c), "Progress2");
    m_progress->setTextVisible(false);
    place(m_progress, 0, ClientHeightTwips - 195, ClientWidthTwips, 195);

    statusBar()->setObjectName(QStringLiteral("ImportStat"));
    statusBar()->setSizeGripEnabled(false);
    // A label rather than the bar's own message, which the menus' status tips would clear.
    m_status = new QLabel(statusBar());
    statusBar()->addWidget(m_status, 1);

    // The client starts at its design size and grows for any child's text.
    QSize client = fitChildrenToContents(c, twipsToPixels(c, ClientWidthTwips, ClientHeightTwips));
    // The options frame grew with its own boxes above: room for all of it and the same margin.
    client.setWidth(std::max(client.width(), frame->geometry().right() + 1 + twipsToPixelsX(c, 120)));
    c->setFixedSize(client);
    m_progress->resize(c->width(), m_progress->height()); // across the bottom, also of a widened window
    // Save As copies Import's geometry after fitting, so both stay in one place.
    save->setGeometry(m_import->geometry());

    connect(browse, &QPushButton::clicked, this, &ImportHtmlWindow::browse);
    connect(process, &QPushButton::clicked, this, &ImportHtmlWindow::processHtml);
    connect(m_import, &QPushButton::clicked, this, &ImportHtmlWindow::importIntoEditor);
    connect(save, &QPushButton::clicked, this, &ImportHtmlWindow::saveAs);
    connect(copy, &QPushButton::clicked, this, &ImportHtmlWindow::copyToClipboard);
    // Cancel goes through close, so it meets closeEvent's fetch check and leads to discarded().
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Done bypasses closeEvent, so discarded() is not emitted and the window keeps its state.
    connect(m_done, &QPushButton::clicked, this, [this] {
        hide();
        emit done();
    });

    // Mouse tracking lets moves without a pressed button reach the filter; these four controls
    // give hints.
    for (QWidget *hinted : {c, m_preview->viewport(), static_cast<QWidget *>(m_import), static_cast<QWidget *>(m_done)}) {
        hinted->setMouseTracking(true);
        hinted->installEventFilter(this);
    }
}

void ImportHtmlWindow::buildMenus()
{
    // Adds a named action whose triggered signal calls slot on this window; slot is a member
    // pointer or a lambda.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    item(file, "mnuOpen", QStringLiteral("&Open File"), &ImportHtmlWindow::browse);
    item(file, "mnuExit", QStringLiteral("&Exit"), &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Cut copies the selection to the clipboard, then replaces it with nothing.
    item(edit, "mnuCut", QStringLiteral("&Cut"), [this] {
        m_services.clipboard.setText(m_preview->selText());
        m_preview->setSelText(QString());
    });
    item(edit, "mnuCopy", QStringLiteral("C&opy"), [this] { m_services.clipboard.setText(m_preview->selText()); });
    // Paste replaces the selection, or inserts at the caret when nothing is selected, with the
    // clipboard text.
    item(edit, "mnuPaste", QStringLiteral("&Paste"), [this] { m_preview->setSelText(m_services.clipboard.text()); });
    item(edit, "mnuSelAll", QStringLiteral("Select &All"), [this] { m_preview->selectAll(); });

    QMenu *conversion = menuBar()->addMenu(QStringLiteral("&Conversion"));
    item(conversion, "mnuCopyClp", QStringLiteral("&Copy To Clipboard"), &ImportHtmlWindow::copyToClipboard);
    item(conversion, "mnuProc", QStringLiteral("&Process HTML"), &ImportHtmlWindow::processHtml);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, "mnuAbout", QStringLiteral("&About"), &ImportHtmlWindow::showAbout);
}

htmlconv::ConversionOptions ImportHtmlWindow::options() const
{
    // The order follows ConversionOptions' fields (at, dollar, print, closing), not the boxes'
    // order on screen.
    return {m_atSign->isChecked(), m_dollarSign->isChecked(), m_addPrint->isChecked(), m_addCr->isChecked()};
}

QString ImportHtmlWindow::status() const
{
    return m_status->text();
}

void ImportHtmlWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

void ImportHtmlWindow::convertText(const QString &source)
{
    htmlconv::convertHtmlText(source, options(), *this);
}

void ImportHtmlWindow::processHtml()
{
    const QString field = m_file->text();
    // A web address is fetched and converted; anything else is taken as a file name.
    if (isWebAddress(field)) {
        fetchAndConvert(field);
        return;
    }
    const ImportFile file = readImportFile(field);
    // Shows the field from its start after a long name.
    m_file->setCursorPosition(0);
    if (!file.ok) {
        // Nothing is converted: the preview keeps what it shows.
        m_services.prompts.message({usertexts::withReason(usertexts::OpenError, file.error), usertexts::OpenErrorTitle,
                                    Prompts::Icon::Warning});
        return;
    }
    // On success the preview is replaced by the conversion of the file's text.
    convertText(file.text);
}

void ImportHtmlWindow::fetchAndConvert(const QString &address)
{
    m_file->setCursorPosition(0);
    // Declared outside the block so the result outlives the wait cursor, which is restored before
    // any message box appears.
    HttpFetch::Result fetched;
    {
        const WaitCursor hourglass;
        setStatus(QStringLiteral("Connecting to server..."));
        // Painted at once so "Connecting" is seen, since the fetch below blocks the event loop.
        m_status->repaint();
        setStatus(QStringLiteral("Downloading ") + address);
        // Set for the fetch's duration so closeEvent refuses a close meanwhile.
        m_fetching = true;
        fetched = m_services.http.get(address, FetchTimeoutMs, webPageSizeLimit());
        m_fetching = false;
    }
    if (!fetched.ok) {
        setStatus(QStringLiteral("Download Failed"));
        m_services.prompts.message(
            {usertexts::withReason(QStringLiteral("The web address could not be fetched:\n") + address, fetched.error),
             usertexts::ProgramTitle, Prompts::Icon::Warning});
        return;
    }
    setStatus(QStringLiteral("URL Recieved"));
    // The body is decoded by webPageText according to its content type before conversion.
    convertText(webPageText(fetched.body, fetched.contentType));
}

void ImportHtmlWindow::browse()
{
    const std::optional<QString> chosen =
        m_services.prompts.openFile({DialogTitle, QString(), QString(), importFilters(), PreselectedImportFilter});
    // A cancelled dialog leaves the field as it was.
    if (chosen)
        m_file->setText(*chosen);
}

void ImportHtmlWindow::importIntoEditor()
{
    // Only the Import button calls this, and it is hidden when there is no editor.
    m_editor->insertOverSelection(m_preview->text());
}

void ImportHtmlWindow::copyToClipboard()
{
    // Everything is selected first, so the whole preview is copied and stays selected.
    m_preview->selectAll();
    m_services.clipboard.clear();
    m_services.clipboard.setText(m_preview->selText());
    m_services.prompts.message({QStringLiteral("File Copied To Clipboard"), usertexts::ProgramTitle});
}

void ImportHtmlWindow::saveAs()
{
    const std::optional<QString> chosen = m_services.prompts.saveFile(
        {DialogTitle, QString(), QString(), shortScriptFilters(), PreselectedScriptFilter});
    if (!chosen)
        return;
    // Saved like a new script: UTF-8 with LF line ends, ending with one line end.
    const ScriptWriteResult written = writeScriptFile(*chosen, m_preview->utf8Text(), TextFileFormat{});
    // A failed write only warns; the preview keeps its text.
    if (!written.ok)
        m_services.prompts.message({usertexts::withReason(usertexts::WriteError, written.error),
                                    usertexts::ProgramTitle, Prompts::Icon::Warning});
}

void ImportHtmlWindow::showAbout()
{
    // Created once and reused; the QPointer turns null if the about window is deleted, and it is
    // made again.
    if (!m_about)
        m_about = new AboutDraxil(this);
    showInFront(m_about);
}

void ImportHtmlWindow::closeEvent(QCloseEvent *event)
{
    // While a fetch is in progress the close is ignored, so the window cannot be discarded under
    // it.
    if (m_fetching) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // discarded() is emitted only for a close that passed the fetch check.
    emit discarded();
}

bool ImportHtmlWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Hints are sent only when there is an editor with a setHint.
    if (event->type() == QEvent::MouseMove && m_editor && m_editor->setHint) {
        // A move a control ignores reaches the background too: only the bare background counts.
        if (watched == m_client) {
            if (!m_client->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
                m_editor->setHint(QStringLiteral("Import HTML File"));
        }
        else if (watched == m_preview->viewport())
            m_editor->setHint(QStringLiteral("Conversion Preview/Editor"));
        else if (watched == m_import)
            m_editor->setHint(QStringLiteral("Import Preview Into File"));
        else if (watched == m_done)
            m_editor->setHint(QStringLiteral("Done with Import Filter"));
    }
    // The base handler still receives every event; the filter never consumes one.
    return QMainWindow::eventFilter(watched, event);
}

void ImportHtmlWindow::setProgressMaximum(int maximum)
{
    // A maximum of 0 would turn the bar into a busy indicator.
    m_progress->setMaximum(std::max(1, maximum));
}

void ImportHtmlWindow::showProgress(int value, const QString &status)
{
    m_progress->setValue(value);
    // The status line takes each status as it comes; the last one shown stays.
    setStatus(status);
    // The conversion does not return to the event loop before it ends.
    m_progress->repaint();
    m_status->repaint();
}

void ImportHtmlWindow::showResult(const QString &text)
{
    // Replaces the whole preview, so edits made there earlier are lost.
    m_preview->setText(text);
}
