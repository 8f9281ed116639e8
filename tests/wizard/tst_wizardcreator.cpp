/*
 * Drives the wizard creator inside a real editor window. It selects text, clicks the creator's
 * buttons by object name and checks the steps, button states, text, saved files, messages and
 * stored window place that result. The Editor helper builds the fixture and window and loads a
 * two-line script. It then opens the creator through the menu action and finds it among the
 * top-level widgets. A question can only be typed after a selection is marked with cmdWizQ, and
 * Command3 submits it. cmdFinish then asks for a description and a name, each submitted with
 * Command3, and the name submission writes the .cw wizard and its .cw.tpl template into the
 * program folder. Places are kept in the settings in twips and checked against pixels at 96 dots
 * per inch.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "document/rtffile.h"
#include "editorfixture.h"
#include "wizard/creatorsteps.h"
#include "wizard/wizardchooser.h"
#include "wizard/wizardcreator.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardtext.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Members are built in declaration order: fixture must come before window, because the window is
// constructed from fixture.context.
struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};
    // QPointer clears itself when the creator is deleted, so after a cancel or close the
    // destructor's delete acts on null.
    QPointer<WizardCreator> creator;

    // storedPlace: "CreateWiz Left" and "CreateWiz Top" as the settings hold them, if at all.
    explicit Editor(const QStringList &storedPlace = {})
    {
        // Only a pair of values is stored. Any other count leaves the settings without a place,
        // which is the case opensClearOfTheEditorsTopWhenNoPlaceIsStored covers.
        if (storedPlace.size() == 2) {
            fixture.store.write("Locations", "CreateWiz Left", storedPlace.at(0));
            fixture.store.write("Locations", "CreateWiz Top", storedPlace.at(1));
        }
        // Offsets used by the tests: NAME starts at 12 and is 4 long. The first line is 20
        // characters with its CRLF. Once NAME becomes the 8-character tag, the line grows to 24,
        // and "10" then starts at 24 + 11 = 35.
        window.textControl().setText(QStringLiteral("my $name = 'NAME';\r\nmy $size = 10;\r\n"));
        open();
    }
    ~Editor() { delete creator; }
    // Options > Create Wizard.
    void open()
    {
        window.action(QStringLiteral("mnuCrWiz"))->trigger();
        // Picks the visible top-level widget named CreateWiz. If there is none, creator stays
        // null, which opensAtStepZero checks.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("CreateWiz") && widget->isVisible())
                creator = qobject_cast<WizardCreator *>(widget);
        }
    }
    // The creator's Cancel; the window is gone afterwards.
    void cancel()
    {
        button("Command5")->click();
        // The creator is removed through deleteLater, so posted deferred deletes must be run
        // before the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPoint storedPlace() const
    {
        return {fixture.store.read("Locations", "CreateWiz Left").toInt(),
                fixture.store.read("Locations", "CreateWiz Top").toInt()};
    }
    // Returns the raw stored strings, so tests can check that a place is written back character
    // for character and not re-rounded.
    QStringList storedTexts() const
    {
        return {fixture.store.read("Locations", "CreateWiz Left"), fixture.store.read("Locations", "CreateWiz Top")};
    }
    // Finds the button among the creator's children by object name; a missing name gives null.
    QPushButton *button(const char *name) const { return creator->findChild<QPushButton *>(QLatin1String(name)); }
    QLineEdit *ask() const { return creator->findChild<QLineEdit *>(QStringLiteral("AskWiz")); }
    QString instructions() const { return creator->findChild<QPlainTextEdit *>(QStringLiteral("Ins"))->toPlainText(); }
    // Sets the selection through the text control, then sends the creator a mouse move. After that
    // event the tests expect cmdWizQ to reflect the selection.
    void select(int start, int length)
    {
        window.textControl().setSelStart(start);
        window.textControl().setSelLength(length);
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(creator, &move);
    }
    // Marks the selection and submits the question.
    void mark(int start, int length, const QString &question)
    {
        select(start, length);
        button("cmdWizQ")->click();
        ask()->setText(question);
        button("Command3")->click();
    }
    // cmdFinish leads to step 5. The first Command3 submits the description and reaches step 6,
    // and the second submits the name, which saves the wizard.
    void describeAndName(const QString &description, const QString &name)
    {
        button("cmdFinish")->click();
        ask()->setText(description);
        button("Command3")->click();
        ask()->setText(name);
        button("Command3")->click();
    }
    bool fileMenuEnabled() const { return window.menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))->isEnabled(); }
    QString programFile(const QString &name) const { return fixture.programFolder.filePath(name); }
};

} // namespace

class TestWizardCreator : public QObject {
    Q_OBJECT
private slots:
    void opensAtStepZero();
    void stepButtons_data();
    void stepButtons();
    void wizardQuestionFollowsTheSelection();
    void marksMustGoDownTheScript_data();
    void marksMustGoDownTheScript();
    void savesWizardAndTemplate();
    void refusesBadNames_data();
    void refusesBadNames();
    void replacesAnExistingWizardOnlyWhenConfirmed_data();
    void replacesAnExistingWizardOnlyWhenConfirmed();
    void failedWriteKeepsTheCreatorOpen();
    void loadScriptAsksAboutUnsavedChanges();
    void cancelLeavesTagsAndEnablesTheEditor();
    void closeBoxActsAsCancel_data();
    void closeBoxActsAsCancel();
    void markersInTypedTextReadBack();
    void refusesATemplateTooLargeToRun();
    void remembersItsPosition();
    void keepsItsStoredPlace_data();
    void keepsItsStoredPlace();
    void keepsItsTitleBarOnAScreen_data();
    void keepsItsTitleBarOnAScreen();
    void opensClearOfTheEditorsTopWhenNoPlaceIsStored();
    void reopensWhereTheUserMovedIt();
};

// The compact form hides AskWiz, and only Command1 is enabled. The instructions are compared with
// LF line breaks because the stored step text uses CRLF.
void TestWizardCreator::opensAtStepZero()
{
    Editor editor;
    QVERIFY(editor.creator);
    QCOMPARE(editor.creator->windowTitle(), QStringLiteral("Create Code Wizard"));
    QVERIFY(editor.creator->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(editor.instructions(), creatorsteps::instructions(0).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(!editor.button("cmdWizQ")->isEnabled());
    QVERIFY(!editor.button("cmdFinish")->isEnabled());
    QVERIFY(!editor.button("Command2")->isEnabled());
    QVERIFY(editor.button("Command1")->isEnabled());
    QVERIFY(!editor.ask()->isVisibleTo(editor.creator)); // compact form
    QVERIFY(!editor.fileMenuEnabled());
}

// Each row gives a step and the Last and Next button states before and after that step is shown.
// Step 0 turns Last off. Step 1 turns Last on and leaves Next as it was. Step 3 keeps both. Steps
// 2 and 4 to 6 turn both off.
void TestWizardCreator::stepButtons_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("lastBefore");
    QTest::addColumn<bool>("nextBefore");
    QTest::addColumn<bool>("lastAfter");
    QTest::addColumn<bool>("nextAfter");
    QTest::newRow("0") << 0 << true << true << false << true;
    QTest::newRow("1") << 1 << false << true << true << true;
    QTest::newRow("1 does not enable next again") << 1 << false << false << true << false;
    QTest::newRow("2") << 2 << true << true << false << false;
    QTest::newRow("3 leaves both") << 3 << true << true << true << true;
    QTest::newRow("3 leaves both off") << 3 << false << false << false << false;
    for (int step : {4, 5, 6})
        QTest::addRow("%d", step) << step << true << true << false << false;
}

void TestWizardCreator::stepButtons()
{
    QFETCH(int, step);
    QFETCH(bool, lastBefore);
    QFETCH(bool, nextBefore);
    QFETCH(bool, lastAfter);
    QFETCH(bool, nextAfter);
    // The parentheses keep the comma in the braced Buttons from splitting the QCOMPARE macro
    // arguments.
    QCOMPARE(creatorsteps::afterShowing(step, {lastBefore, nextBefore}), (creatorsteps::Buttons{lastAfter, nextAfter}));
    QVERIFY(!creatorsteps::instructions(step).isEmpty());
}

// Walks Command1 from step 0 to step 2, then marks NAME. This disables the editor until the
// question is submitted, and the question returns the creator to step 3.
void TestWizardCreator::wizardQuestionFollowsTheSelection()
{
    Editor editor;
    editor.button("Command1")->click();
    QCOMPARE(editor.creator->step(), 1);
    QVERIFY(editor.button("Command2")->isEnabled());
    editor.button("Command1")->click();
    QCOMPARE(editor.creator->step(), 2);
    QVERIFY(!editor.button("Command1")->isEnabled());
    // An empty selection leaves nothing to mark, so cmdWizQ stays disabled.
    editor.select(0, 0);
    QVERIFY(!editor.button("cmdWizQ")->isEnabled());
    editor.select(12, 4);
    QVERIFY(editor.button("cmdWizQ")->isEnabled());
    editor.button("cmdWizQ")->click();
    QCOMPARE(editor.creator->step(), 4);
    QVERIFY(!editor.window.isEnabled());
    QVERIFY(!editor.button("Command4")->isEnabled());
    QVERIFY(!editor.button("cmdFinish")->isEnabled());
    QVERIFY(editor.ask()->isVisibleTo(editor.creator));
    QCOMPARE(editor.window.textControl().text(), QStringLiteral("my $name = '#VMRTAG#';\r\nmy $size = 10;\r\n"));
    // The tag position is where the inserted tag ends: 12 + 8 characters of #VMRTAG# = 20. Later
    // marks must start at or after it.
    QCOMPARE(editor.creator->tagPosition(), 20);
    editor.ask()->setText(QStringLiteral("Item #1?"));
    editor.button("Command3")->click();
    QVERIFY(editor.window.isEnabled());
    QVERIFY(editor.button("cmdFinish")->isEnabled());
    QCOMPARE(editor.creator->step(), 3);
    QCOMPARE(editor.creator->questionCount(), 1);
    // The "#" typed in the question is stored as "_", and each question line ends with "#\r\n".
    QCOMPARE(editor.creator->wizardText(), QStringLiteral("Item _1?#\r\n"));
    QCOMPARE(editor.ask()->text(), QStringLiteral("Type the Question To Be Asked to The User Here."));
}

// A second mark of length 2 at start. Starting at 20 or later is accepted; anything earlier is
// refused.
void TestWizardCreator::marksMustGoDownTheScript_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("accepted");
    // The first tag ends at 20.
    QTest::newRow("before the previous tag") << 3 << false;
    QTest::newRow("just before the tag position") << 19 << false;
    QTest::newRow("exactly at the tag position") << 20 << true;
    QTest::newRow("further down") << 32 << true;
}

// An accepted mark changes the text and moves to step 4. A refused one leaves the text as it was,
// shows one message and stays at step 3 with the editor enabled.
void TestWizardCreator::marksMustGoDownTheScript()
{
    QFETCH(int, start);
    QFETCH(bool, accepted);
    Editor editor;
    editor.mark(12, 4, QStringLiteral("Name?"));
    const QString before = editor.window.textControl().text();
    editor.select(start, 2);
    editor.button("cmdWizQ")->click();
    if (accepted) {
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        QCOMPARE(editor.creator->step(), 4);
        QVERIFY(editor.window.textControl().text() != before);
        return;
    }
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text,
             QStringLiteral("You must proceed down the script.  You cannot insert a question before a previous question."));
    QCOMPARE(editor.window.textControl().text(), before);
    QVERIFY(editor.window.isEnabled());
    QVERIFY(editor.button("cmdFinish")->isEnabled());
    QCOMPARE(editor.creator->step(), 3);
}

// Marks NAME and then "10" at 35, which is after the first tag, and saves the result as mywiz.
void TestWizardCreator::savesWizardAndTemplate()
{
    Editor editor;
    editor.mark(12, 4, QStringLiteral("Name?"));
    editor.mark(35, 2, QStringLiteral("Size #?"));
    editor.describeAndName(QStringLiteral("Sets 100% of things"), QStringLiteral("mywiz"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text,
             QStringLiteral("Your code wizard has been saved! you may now test it out."));
    const RichFile wizard = readRichFile(editor.programFile(QStringLiteral("mywiz.cw")));
    QVERIFY(wizard.ok);
    // The wizard text is the description line ending in "%", then each question ending in "#",
    // then "^". Each line ends in CRLF. A "%" or "#" typed by the user becomes "_", so 100% reads
    // "100_".
    QCOMPARE(wizard.content.text, QStringLiteral("Sets 100_ of things%\r\nName?#\r\nSize _?#\r\n^\r\n"));
    const RichFile templateFile = readRichFile(editor.programFile(QStringLiteral("mywiz.cw.tpl")));
    QVERIFY(templateFile.ok);
    // The template is the editor text with both marked spans replaced by tags.
    QCOMPARE(templateFile.content.text, QStringLiteral("my $name = '#VMRTAG#';\r\nmy $size = #VMRTAG#;\r\n"));
    // The editor is left empty and untitled, usable again; the chooser offers the new wizard.
    QCOMPARE(editor.window.textControl().text(), QString());
    QCOMPARE(editor.window.windowTitle(), QStringLiteral("Velmora: Untitled"));
    QCOMPARE(editor.window.document().currentFile(), QStringLiteral("Untitled"));
    QVERIFY(editor.fileMenuEnabled());
    QVERIFY(editor.window.isEnabled());
    auto *chooser = editor.window.findChild<WizardChooser *>(QStringLiteral("CodeWiz"));
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(chooser->wizardFile(), editor.programFile(QStringLiteral("mywiz.cw")));
    // Runs the creator's deferred deletion so that the destructor of Editor has nothing left to
    // delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor.creator = nullptr; // closed and gone
}

// Rows are names the creator must refuse: an empty name and one with a slash.
void TestWizardCreator::refusesBadNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("with a slash") << QStringLiteral("sub/dir");
}

void TestWizardCreator::refusesBadNames()
{
    QFETCH(QString, name);
    Editor editor;
    editor.mark(12, 4, QStringLiteral("Name?"));
    editor.fixture.prompts.expectMessage(QStringLiteral("A code wizard needs a name"));
    editor.describeAndName(QStringLiteral("D"), name);
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    // The refusal message mentions "/" in quotes.
    QVERIFY(editor.fixture.prompts.messages.last().text.contains(QLatin1String("\"/\"")));
    QVERIFY(editor.creator->isVisible());
    // The creator stays at step 6, so the next Command3 retries with a new name and keeps the
    // marks and description.
    QCOMPARE(editor.creator->step(), 6);
    QVERIFY(!editor.fileMenuEnabled());
    // A refused name writes no file into the program folder.
    QVERIFY(QDir(editor.fixture.programFolder.path()).entryList(QDir::Files).isEmpty());
    // The work is kept: a good name saves it.
    editor.ask()->setText(QStringLiteral("good"));
    editor.button("Command3")->click();
    QVERIFY(QFile::exists(editor.programFile(QStringLiteral("good.cw"))));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor.creator = nullptr;
}

void TestWizardCreator::replacesAnExistingWizardOnlyWhenConfirmed_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

// An older mywiz.cw is put in place first. The queued button answers the question about replacing
// it.
void TestWizardCreator::replacesAnExistingWizardOnlyWhenConfirmed()
{
    QFETCH(int, answer);
    Editor editor;
    QFile old(editor.programFile(QStringLiteral("mywiz.cw")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old%\r\nQ#\r\n^\r\n");
    old.close();
    editor.mark(12, 4, QStringLiteral("Name?"));
    editor.fixture.prompts.queueButton(QMessageBox::StandardButton(answer));
    editor.describeAndName(QStringLiteral("new"), QStringLiteral("mywiz"));
    const QString text = readRichFile(editor.programFile(QStringLiteral("mywiz.cw"))).content.text;
    if (answer == QMessageBox::Yes) {
        QVERIFY(text.startsWith(QLatin1String("new%")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.creator = nullptr;
    } else {
        // Answering No leaves the old file byte for byte, writes no template and keeps the creator
        // open.
        QCOMPARE(text, QStringLiteral("old%\r\nQ#\r\n^\r\n"));
        QVERIFY(editor.creator->isVisible());
        QVERIFY(!QFile::exists(editor.programFile(QStringLiteral("mywiz.cw.tpl"))));
    }
}

void TestWizardCreator::failedWriteKeepsTheCreatorOpen()
{
    Editor editor;
    // A folder where the template would go: the write fails.
    QVERIFY(QDir(editor.fixture.programFolder.path()).mkdir(QStringLiteral("mywiz.cw.tpl")));
    editor.mark(12, 4, QStringLiteral("Name?"));
    // Answers Yes to the replace question, so the save goes on to attempt the write.
    editor.fixture.prompts.queueButton(QMessageBox::Yes); // replace what is there
    editor.fixture.prompts.expectMessage(QStringLiteral("The code wizard could not be saved as "));
    editor.describeAndName(QStringLiteral("D"), QStringLiteral("mywiz"));
    // Two messages are recorded, and the last reports the template path that could not be written.
    QCOMPARE(editor.fixture.prompts.messages.size(), 2);
    QVERIFY(editor.fixture.prompts.messages.last().text.startsWith(
        QStringLiteral("The code wizard could not be saved as ") + editor.programFile(QStringLiteral("mywiz.cw.tpl"))));
    // No .cw file is left behind when its template cannot be written.
    QVERIFY(!QFile::exists(editor.programFile(QStringLiteral("mywiz.cw"))));
    QVERIFY(editor.creator->isVisible());
    QVERIFY(!editor.fileMenuEnabled());
    // The tags stay in the text and no chooser opens, so the work can be saved again.
    QVERIFY(editor.window.textControl().text().contains(QLatin1String("#VMRTAG#")));
    QVERIFY(!editor.window.findChild<WizardChooser *>(QStringLiteral("CodeWiz")));
}

// Typing makes the document unsaved (flag NO). Command4 turns the flag to OPEN without recording
// any open request.
void TestWizardCreator::loadScriptAsksAboutUnsavedChanges()
{
    Editor editor;
    editor.window.textControl().setSelText(QStringLiteral("changed "));
    QCOMPARE(editor.window.document().state().savedFlag(), QStringLiteral("NO"));
    editor.button("Command4")->click();
    QCOMPARE(editor.window.document().state().savedFlag(), QStringLiteral("OPEN"));
    QVERIFY(editor.fixture.prompts.openRequests.isEmpty());
}

// Cancelling while a question is being typed enables the editor and File menu again but leaves the
// inserted tag in the text.
void TestWizardCreator::cancelLeavesTagsAndEnablesTheEditor()
{
    Editor editor;
    editor.select(12, 4);
    editor.button("cmdWizQ")->click();
    QVERIFY(!editor.window.isEnabled());
    editor.button("Command5")->click();
    QVERIFY(editor.window.isEnabled());
    QVERIFY(editor.fileMenuEnabled());
    QVERIFY(editor.window.textControl().text().contains(QLatin1String("#VMRTAG#")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor.creator = nullptr;
}

// After a move, both stored values must exceed 1. A creator cancelled without a place of its own
// stores "1" and "1" (see opensClearOfTheEditorsTopWhenNoPlaceIsStored), so this tells a real
// place apart.
void TestWizardCreator::remembersItsPosition()
{
    Editor editor;
    editor.creator->move(150, 120);
    editor.button("Command5")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor.creator = nullptr;
    QVERIFY(editor.fixture.store.read("Locations", "CreateWiz Left").toDouble() > 1);
    QVERIFY(editor.fixture.store.read("Locations", "CreateWiz Top").toDouble() > 1);
}

// One row for each step from FirstStep to LastStep.
void TestWizardCreator::closeBoxActsAsCancel_data()
{
    QTest::addColumn<int>("step");
    for (int step = creatorsteps::FirstStep; step <= creatorsteps::LastStep; ++step)
        QTest::addRow("step %d", step) << step;
}

void TestWizardCreator::closeBoxActsAsCancel()
{
    QFETCH(int, step);
    Editor editor;
    // Steps 1 and 2 are reached with Command1 clicks and step 4 with a mark left open. Step 3 is a
    // submitted mark, step 5 adds cmdFinish and step 6 also submits a description.
    switch (step) {
    case 1:
    case 2:
        for (int i = 0; i < step; ++i)
            editor.button("Command1")->click();
        break;
    case 4: // the question being typed, the editor disabled meanwhile
        editor.select(12, 4);
        editor.button("cmdWizQ")->click();
        break;
    case 3:
    case 5:
    case 6:
        editor.mark(12, 4, QStringLiteral("Name?"));
        if (step >= 5)
            editor.button("cmdFinish")->click();
        if (step == 6) {
            editor.ask()->setText(QStringLiteral("D"));
            editor.button("Command3")->click();
        }
        break;
    }
    QCOMPARE(editor.creator->step(), step);
    QVERIFY(!editor.fileMenuEnabled());
    // The close box of the title bar: a close event for the window, from outside the program.
    QCloseEvent close;
    // The close event goes to the native window handle, as the window system would send it,
    // instead of calling QWidget::close.
    QApplication::sendEvent(editor.creator->windowHandle(), &close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor.creator);
    QVERIFY(editor.window.isEnabled());
    QVERIFY(editor.window.textControl().isEnabled());
    QVERIFY(editor.fileMenuEnabled());
    // A tag exists only from step 3 on, the first mark having been made at step 4, so steps 0 to 2
    // leave the text untouched.
    QCOMPARE(editor.window.textControl().text().contains(QLatin1String("#VMRTAG#")), step >= 3);
    QVERIFY(editor.fixture.prompts.messages.isEmpty());
    QVERIFY(QDir(editor.fixture.programFolder.path()).entryList(QDir::Files).isEmpty());
    // Opened again, it starts afresh.
    editor.open();
    QVERIFY(editor.creator);
    QCOMPARE(editor.creator->step(), 0);
    QVERIFY(!editor.fileMenuEnabled());
}

// Typed "%" and "#" in questions and in the description come back as "_". Braces, backslashes and
// quotes are stored as typed.
void TestWizardCreator::markersInTypedTextReadBack()
{
    Editor editor;
    editor.mark(12, 4, QStringLiteral("Rate in %? Item #2 {a} \\b"));
    editor.mark(35, 2, QStringLiteral("Size?"));
    editor.describeAndName(QStringLiteral("Counts #lines {100%} \\ \"x\""), QStringLiteral("hostile"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    const wizardfiles::Text file = wizardfiles::read(editor.programFile(QStringLiteral("hostile.cw")));
    QVERIFY(file.ok);
    const wizardtext::Wizard wizard = wizardtext::parse(file.text);
    QCOMPARE(wizard.description, QStringLiteral("Counts _lines {100_} \\ \"x\""));
    QCOMPARE(wizard.questions, (QStringList{QStringLiteral("Rate in _? Item _2 {a} \\b"), QStringLiteral("Size?")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWizardCreator::refusesATemplateTooLargeToRun()
{
    Editor editor;
    // Adds wizardfiles::SizeLimit "#" characters after a line holding NAME, so the template text
    // is longer than the limit.
    editor.window.textControl().setText(QStringLiteral("my $name = 'NAME';\r\n")
                                        + QString(int(wizardfiles::SizeLimit), QLatin1Char('#')));
    editor.mark(12, 4, QStringLiteral("Name?"));
    editor.fixture.prompts.expectMessage(QStringLiteral("The script is too large to be a code wizard's template"));
    editor.describeAndName(QStringLiteral("D"), QStringLiteral("huge"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QVERIFY2(editor.fixture.prompts.messages.last().text.startsWith(
                 QLatin1String("The script is too large to be a code wizard's template")),
             qPrintable(editor.fixture.prompts.messages.last().text));
    // A template over the limit writes neither file and keeps the creator open at step 6.
    QVERIFY(QDir(editor.fixture.programFolder.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(editor.creator->isVisible());
    QCOMPARE(editor.creator->step(), 6);
}

void TestWizardCreator::keepsItsStoredPlace_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QPoint>("pixels"); // where the frame goes (at the tests' 96 dots per inch)
    // At 96 dots per inch one pixel is 15 twips: 1500 gives 100. 1507 / 15 ≈ 100.5 gives 100, and
    // 1213 / 15 ≈ 80.9 gives 81.
    QTest::newRow("whole pixels") << QStringList{"1500", "1500"} << QPoint(100, 100);
    QTest::newRow("between pixels") << QStringList{"1507", "1213"} << QPoint(100, 81);
}

void TestWizardCreator::keepsItsStoredPlace()
{
    QFETCH(QStringList, stored);
    QFETCH(QPoint, pixels);
    Editor editor(stored);
    // Confirms the 96 dots per inch that the pixel columns assume.
    QCOMPARE(twipsToPixelPoint(editor.creator, 1500, 1500), QPoint(100, 100));
    // Three rounds of cancel and reopen. The stored strings must stay exactly as given and the
    // frame must not drift, so rounding to pixels is never written back.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(editor.creator->frameGeometry().topLeft(), pixels);
        editor.cancel();
        QCOMPARE(editor.storedTexts(), stored);
        editor.open();
    }
}

// Stored places that would put the window partly or wholly off the screen.
void TestWizardCreator::keepsItsTitleBarOnAScreen_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("above the screen") << QStringList{"1500", "-300"};
    QTest::newRow("below the screen") << QStringList{"1500", "99999"};
    QTest::newRow("left of the screen") << QStringList{"-99999", "1500"};
    QTest::newRow("far right and below") << QStringList{"99999", "99999"};
}

void TestWizardCreator::keepsItsTitleBarOnAScreen()
{
    QFETCH(QStringList, stored);
    Editor editor(stored);
    const QRect area = editor.creator->screen()->availableGeometry();
    // The whole frame, including its title bar, must lie within the screen's available area.
    QVERIFY2(area.contains(editor.creator->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(editor.creator->x()).arg(editor.creator->y())));
}

void TestWizardCreator::opensClearOfTheEditorsTopWhenNoPlaceIsStored()
{
    Editor editor;
    const QRect area = editor.window.screen()->availableGeometry();
    // With no stored place, the frame's bottom-right corner sits on the bottom-right of the
    // available area.
    QCOMPARE(editor.creator->frameGeometry().bottomRight(), area.bottomRight());
    editor.cancel();
    // Still no place of its own: it opens there again.
    QCOMPARE(editor.storedTexts(), (QStringList{"1", "1"}));
}

// A place moved by the user is stored as rounded twips. At 96 dots per inch, 150 and 120 pixels
// become 2250 and 1800, and reopening converts them back to the same pixels.
void TestWizardCreator::reopensWhereTheUserMovedIt()
{
    Editor editor;
    editor.creator->move(150, 120);
    editor.cancel();
    QCOMPARE(editor.storedPlace(), QPoint(qRound(pixelsToTwipsX(&editor.window, 150)),
                                          qRound(pixelsToTwipsY(&editor.window, 120))));
    editor.open();
    QCOMPARE(editor.creator->frameGeometry().topLeft(), QPoint(150, 120));
}

// QTEST_MAIN creates a QApplication, which the widgets of these tests need.
QTEST_MAIN(TestWizardCreator)
#include "tst_wizardcreator.moc"
