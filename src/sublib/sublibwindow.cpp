/*
 * Runs the record editor window, which shows one library record at a time, with buttons and menus
 * to move, add, delete, open, build and close. Every command that leaves the shown record first
 * calls storeShown. storeShown checks the Version text, then writes the record through the session
 * only when it differs from the stored copy. showCurrent then reads the new current record, fills
 * the boxes and takes the stored copy from what the boxes now hold. The flags m_filling,
 * m_limiting, m_refusingVersion and m_unloading keep signal and focus handlers from reacting to
 * the window's own changes.
 */
#include "sublibwindow.h"

#include "fieldformats.h"
#include "libbuildwindow.h"
#include "librarymodule.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// fill raises this limit when a stored text is longer.
constexpr int NameBoxLimit = 15; // Routine Name, Authors Name and Description
// Opened by openDefault, both on load and from the Open Library button.
const QString DefaultLibrary = QStringLiteral("Perl");

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The amount box, index 4, gets its name too although it is hidden.
QString boxName(int index)
{
    return QStringLiteral("FieldBoxes(%1)").arg(index);
}
} // namespace

SubLibWindow::SubLibWindow(Services services, LibBuildWindow &builder, QWidget *parent)
    // A dialog, not a tool window: Qt lets the parent window's shortcuts act in an active tool
    // window, and the editor's Alt-keys and commands would then compete with this window's own.
    : QMainWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_services(std::move(services)), m_builder(builder), m_session(m_services.places, m_services.prompts)
{
    setObjectName(QStringLiteral("SubLib"));
    setWindowTitle(QStringLiteral("Subroutine Library"));
    buildControls();
    buildMenus();
    statusBar()->setSizeGripEnabled(false);
    // The window is fixed at its layout's size hint, so it cannot be resized.
    setFixedSize(sizeHint());
    centreWhenFirstShown(this);
    keepOnScreen(this);
}

SubLibWindow::~SubLibWindow() = default;

void SubLibWindow::buildControls()
{
    auto *client = new QWidget(this);
    auto *fields = new QGridLayout;
    const std::pair<int, const char *> labelled[] = {
        {0, "Routine Name"}, {1, "Authors Name"}, {2, "Version"}, {3, "Description"}, {5, "Last Revised"}};
    // m_lines holds line boxes 0 to 5. Each box gets the focus filter and the Latin-1 check on
    // user edits.
    for (int i = 0; i < int(m_lines.size()); ++i) {
        m_lines[i] = new QLineEdit(client);
        m_lines[i]->setObjectName(boxName(i));
        m_lines[i]->installEventFilter(this);
        connect(m_lines[i], &QLineEdit::textEdited, this, &SubLibWindow::noteEdit);
    }
    for (int i : {0, 1, 3})
        m_lines[i]->setMaxLength(NameBoxLimit);
    // The box is hidden but still filled and read, so a record's amount is written back unchanged.
    m_lines[4]->hide(); // the amount is kept with the record but never shown
    int row = 0;
    for (const auto &[index, caption] : labelled) {
        auto *label = new QLabel(QLatin1String(caption), client);
        label->setBuddy(m_lines[index]);
        // Each row holds two label and box pairs: row / 2 picks the grid row and row % 2 the left
        // or right pair. Example: Version, the third labelled box, goes to grid row 1, columns 0
        // and 1.
        fields->addWidget(label, row / 2, (row % 2) * 2);
        fields->addWidget(m_lines[index], row / 2, (row % 2) * 2 + 1);
        ++row;
    }

    m_code = new QPlainTextEdit(client);
    m_code->setObjectName(boxName(6));
    m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab is typed into the code instead of moving the focus.
    m_code->setTabChangesFocus(false);
    const QFontMetrics metrics(m_code->font());
    // The box is sized for 74 widths of 'M' and 16 lines of the fixed font.
    m_code->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 74, metrics.lineSpacing() * 16);
    m_code->installEventFilter(this);
    connect(m_code->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitCode(position, added); });
    connect(m_code, &QPlainTextEdit::textChanged, this, [this] { noteEdit(m_code->toPlainText()); });

    auto *codeLabel = new QLabel(QStringLiteral("Subroutine Code:"), client);
    codeLabel->setBuddy(m_code);

    auto *buttons = new QHBoxLayout;
    const std::tuple<const char *, QString, void (SubLibWindow::*)()> actions[] = {
        {"PreviousRecord", QStringLiteral("<<<"), &SubLibWindow::previousRecord},
        {"NextRecord", QStringLiteral(">>>"), &SubLibWindow::nextRecord},
        {"AddRecord", QStringLiteral("Add Record"), &SubLibWindow::addRecord},
        {"DeleteRecord", QStringLiteral("Delete Record"), &SubLibWindow::deleteRecord},
        {"OpenFile", QStringLiteral("Open Library"), &SubLibWindow::openDefault},
        {"asd", QStringLiteral("Insert Routine"), &SubLibWindow::insertRoutine},
    };
    for (const auto &[name, caption, handler] : actions) {
        QPushButton *b = button(client, name, caption);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    }
    QPushButton *exit = button(client, "ExitButton", QStringLiteral("Close Library"));
    // The button closes without storing the shown record; the menu item below stores it first.
    connect(exit, &QPushButton::clicked, this, [this] { closeLibrary(false); });
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(client);
    layout->addLayout(fields);
    layout->addWidget(codeLabel);
    layout->addWidget(m_code);
    layout->addLayout(buttons);
    setCentralWidget(client);
}

void SubLibWindow::buildMenus()
{
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (SubLibWindow::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuBuild", QStringLiteral("&Build Library/Module"), &SubLibWindow::buildLibrary);
    item(file, "mnuOpen", QStringLiteral("&Open"), &SubLibWindow::openByName);
    QAction *close = file->addAction(QStringLiteral("&Close Library"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, [this] { closeLibrary(true); });

    QMenu *record = menuBar()->addMenu(QStringLiteral("&Record"));
    record->setObjectName(QStringLiteral("mnuRecord"));
    item(record, "MnuAddNewRecord", QStringLiteral("&Add New Record"), &SubLibWindow::addRecord);
    item(record, "MnuDeleteRecord", QStringLiteral("&Delete Current Record"), &SubLibWindow::deleteRecord);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, [this] { m_services.showAbout(); });
}

RecordFields SubLibWindow::shownFields() const
{
    // The texts are listed in the order of RecordFields's members.
    return {m_lines[0]->text(), m_lines[1]->text(), m_lines[2]->text(), m_lines[3]->text(),
            m_lines[4]->text(), m_lines[5]->text(), m_code->toPlainText()};
}

void SubLibWindow::fill(const RecordFields &fields)
{
    // m_filling keeps noteEdit from reporting characters that came from the file.
    m_filling = true;
    const QString *texts[] = {&fields.routineName, &fields.authorName, &fields.version,
                              &fields.description, &fields.amount,     &fields.lastRevised};
    for (int i = 0; i < int(m_lines.size()); ++i) {
        // A longer name written by another program is shown whole rather than cut by the box.
        if (i == 0 || i == 1 || i == 3)
            m_lines[i]->setMaxLength(qMax(NameBoxLimit, int(texts[i]->size())));
        m_lines[i]->setText(*texts[i]);
    }
    m_code->setPlainText(fields.code);
    m_filling = false;
}

void SubLibWindow::showCurrent()
{
    // A notice speaks of the record it came with; filling the boxes may give a new one.
    statusBar()->clearMessage();
    RoutineRecord record;
    // When the read fails, the boxes keep what they showed, and the stored copy below is still
    // built from them.
    if (m_session.readCurrent(record))
        fill(fieldsOf(record, m_services.locale));
    // The stored copy is built from the boxes, not from the record read, so the trimming and
    // formatting done by fieldsOf do not count as an edit.
    m_session.setStoredCopy(recordOf(shownFields(), m_services.locale));
    // The Latin-1 notice may appear once for each record shown.
    m_latin1Told = false;
    setWindowTitle(m_session.caption());
    // The focus change also selects the box's text through the event filter.
    m_lines[0]->setFocus();
}

bool SubLibWindow::storeShown()
{
    // The && stops at a refused Version, so nothing is written.
    return acceptVersion() && m_session.storeIfChanged(recordOf(shownFields(), m_services.locale));
}

bool SubLibWindow::acceptVersion()
{
    // An empty refusal means the text is acceptable.
    const QString refusal = fieldformats::versionRefusal(m_lines[2]->text());
    if (refusal.isEmpty())
        return true;
    // The flag is set while the message is open, since that message takes the focus from the box.
    // Without it, the focus-out check would raise a second message.
    m_refusingVersion = true;
    m_services.prompts.message({refusal, usertexts::ProgramTitle});
    m_refusingVersion = false;
    m_lines[2]->setFocus();
    return false;
}

// Runs from a zero timer after a box loses the focus, so the check sees where the focus went. If
// the Version box has the focus again, nothing is checked.
void SubLibWindow::checkVersionAfterFocusMoved()
{
    // A refusal under way already brings the focus back; a second message would only repeat it.
    if (m_refusingVersion || m_unloading || !isVisible() || m_lines[2]->hasFocus())
        return;
    acceptVersion();
}

void SubLibWindow::notice(const QString &text)
{
    // The notice has no timeout: it stays until showCurrent clears it or another notice replaces
    // it.
    statusBar()->showMessage(text);
}

void SubLibWindow::limitCode(int position, int added)
{
    // Removing text below changes the document again and would call back into this method.
    if (m_limiting)
        return;
    const QString text = m_code->toPlainText();
    // Example: 640 characters with 12 line breaks store as 652 bytes, which is an excess of 2.
    int excess = storedCodeLength(text) - RoutineRecord::CodeWidth;
    if (excess <= 0)
        return;
    // What was just put in is cut back from its end, as a line box with a length limit does.
    const int end = qMin(position + added, int(text.size()));
    // Walks back from the end of the insertion, taking off 1 per character or 2 per line break,
    // until the excess is gone or the insertion is used up. Example: pasting "ab\n" with an excess
    // of 2 drops only the "\n".
    int keep = end;
    while (keep > position && excess > 0)
        excess -= text.at(--keep) == QLatin1Char('\n') ? 2 : 1;
    QTextCursor cursor(m_code->document());
    cursor.setPosition(keep);
    // Selects the tail of the insertion, from keep to end, so it can be removed.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_limiting = true;
    cursor.removeSelectedText();
    m_limiting = false;
    notice(QStringLiteral("The code holds at most %1 characters (a line break takes two); the rest was cut off.")
               .arg(RoutineRecord::CodeWidth));
}

void SubLibWindow::noteEdit(const QString &text)
{
    // Only the first edit that breaks the Latin-1 rule for the shown record gives the notice.
    if (m_filling || m_latin1Told || fitsLatin1(text))
        return;
    m_latin1Told = true;
    notice(QStringLiteral("Characters the library cannot hold are stored as \"?\"."));
}

bool SubLibWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, which would otherwise place the caret.
        QMetaObject::invokeMethod(watched, "selectAll", Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move of the focus within the window, not to another window or a menu.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &SubLibWindow::checkVersionAfterFocusMoved);
    }
    // The event is always passed on; the filter only adds to it.
    return QMainWindow::eventFilter(watched, event);
}

void SubLibWindow::closeEvent(QCloseEvent *event)
{
    // Only its own commands close this window.
    event->ignore();
}

void SubLibWindow::load()
{
    // Opening the default library may unload the window when that library cannot be opened.
    showInFront(this);
    openDefault();
}

void SubLibWindow::showAgain()
{
    showInFront(this);
    m_lines[0]->setFocus();
}

void SubLibWindow::unload()
{
    // Set before hide(), which may move the focus, so that a queued focus check does nothing on a
    // window being torn down.
    m_unloading = true;
    hide();
    emit unloaded();
    // deleteLater deletes the window once control is back in the event loop, after the current
    // handler returns.
    deleteLater();
}

void SubLibWindow::openDefault()
{
    if (m_session.isOpen()) {
        // The shown record is stored and the file compacted before another library replaces it.
        if (!storeShown())
            return;
        m_session.compact();
    }
    // When the open fails, the session keeps the library that was open.
    if (m_session.open(DefaultLibrary)) {
        showCurrent();
        return;
    }
    if (m_session.isOpen())
        return; // the library that was open stays
    // Asking again would leave the user no way out: say it once and close.
    m_services.prompts.message({QStringLiteral("The library ") + DefaultLibrary
                                    + QStringLiteral(" could not be opened, so the Subroutine Library closes."),
                                usertexts::ProgramTitle, Prompts::Icon::Warning});
    // The window hides, signals and deletes itself after the message.
    unload();
}

void SubLibWindow::openByName()
{
    if (!storeShown())
        return;
    m_session.compact();
    while (true) {
        const std::optional<QString> answer = m_services.prompts.text(
            QStringLiteral("Enter the name of a file to create or open."), QStringLiteral("Enter Library Name"), QString());
        // The answer is upper-cased and trimmed. An empty answer or Cancel ends without a change,
        // and a failed open asks again.
        const QString name = trimBlanks(answer.value_or(QString()).toUpper());
        if (name.isEmpty())
            return;
        if (m_session.open(name))
            break;
    }
    // Reached only after a successful open.
    showCurrent();
}

void SubLibWindow::nextRecord()
{
    if (!storeShown())
        return;
    // At the last record a message appears instead, and showCurrent still runs, reloading the same
    // record.
    if (m_session.current() == m_session.count()) {
        m_services.prompts.message({QStringLiteral("There are no records greater than  ")
                                        + QString::number(m_session.count()) + QLatin1Char('.'),
                                    usertexts::ProgramTitle});
    } else {
        m_session.setCurrent(m_session.current() + 1);
    }
    showCurrent();
}

void SubLibWindow::previousRecord()
{
    if (!storeShown())
        return;
    if (m_session.current() == 1)
        m_services.prompts.message({QStringLiteral("There are no records less than 1."), usertexts::ProgramTitle});
    else
        m_session.setCurrent(m_session.current() - 1);
    showCurrent();
}

void SubLibWindow::addRecord()
{
    if (!storeShown())
        return;
    // addBlank makes the new record current. If it fails, the shown record stays as it was.
    if (m_session.addBlank())
        showCurrent();
}

void SubLibWindow::deleteRecord()
{
    // The shown record is not stored first, because it is the one being removed. The file itself
    // is deleted only along with its last record.
    if (m_session.count() > 1) {
        m_session.removeCurrent();
        // Runs even when the removal failed, because the session has already set current to a
        // record the file holds.
        showCurrent();
        return;
    }
    const auto answer = m_services.prompts.message(
        {QStringLiteral("This is the last record in the file. Deleting it will delete") + QStringLiteral(" the entire file.")
             + QStringLiteral(" Record Editor will also be closed.") + QStringLiteral(" Choose OK to delete the file."),
         QStringLiteral("About to delete file!"), Prompts::Icon::Information, QMessageBox::Ok | QMessageBox::Cancel});
    // When closeAndDelete fails, the library and the window stay open.
    if (answer == QMessageBox::Ok && m_session.closeAndDelete())
        unload();
}

void SubLibWindow::buildLibrary()
{
    if (!storeShown())
        return;
    QByteArray records;
    // A read failure has already been reported, and nothing goes to the builder.
    if (!m_session.readAll(records))
        return;
    // The walk through the records ends on the last one, which stays current.
    m_session.setCurrent(m_session.count());
    showCurrent();
    // The builder gets the code of every record, in file order.
    m_builder.addLibrary(librarymodule::routinesText(records));
    // This window hides while the builder is shown; showAgain brings it back.
    hide();
    m_builder.showBuilder();
}

void SubLibWindow::closeLibrary(bool store)
{
    if (store && !storeShown())
        return;
    // Compacting runs even when the shown record is not stored.
    m_session.compact();
    m_services.bringEditorToFront();
    // The window is only hidden, and the session keeps the library open.
    hide();
}

void SubLibWindow::insertRoutine()
{
    // Inserts the code box's text as shown, whether it has been stored or not.
    m_services.insertIntoEditor(m_code->toPlainText());
}

void SubLibWindow::storeOnEnd()
{
    // Nothing is stored once the library's file has been deleted and closed.
    if (!m_session.isOpen())
        return;
    RoutineRecord shown = recordOf(shownFields(), m_services.locale);
    // The program is ending: a Version that cannot be stored keeps its stored value rather than
    // costing the other edits.
    if (!fieldformats::versionFits(m_lines[2]->text()))
        shown.version = m_session.storedCopy().version;
    // A failure is reported through the session's prompts, and the result is not used further.
    m_session.storeIfChanged(shown);
}
