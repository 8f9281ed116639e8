/*
 * Drives the code wizard through the editor window's own widgets: the chooser opened from a menu
 * action or a toolbar button, the runner that shows one question at a time, and the scratchpad
 * that receives the filled template. Each test builds an Editor around a fixture whose prompts
 * double records the message boxes. It writes a wizard file and its .cw.tpl template into the
 * fixture's program folder. A wizard file holds a description ended by %, questions each ended by
 * #, and a closing ^. Windows are found by object name among the visible top-level widgets, and
 * cleanup() hides them all between cases.
 */
#include "accessories/scratchpad.h"
#include "app/editorwindow.h"
#include "document/rtfwriter.h"
#include "editorfixture.h"
#include "wizard/wizardchooser.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardrunner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Only a visible window counts, so one that was hidden by the code or by cleanup() reads as
// absent. The first visible window with that name is returned, cast to T, which gives null when it
// is of another class.
template <typename T>
T *shown(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<T *>(widget);
    }
    return nullptr;
}

// The fixture is declared before the window, because members are built in order and the window is
// built from the fixture's context.
struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    // A failure to open the file is ignored, and the path is returned either way.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = fixture.programFolder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    // A wizard of two questions whose template has the tags given.
    QString twoQuestionWizard(const QByteArray &templateText)
    {
        write(QStringLiteral("two.cw.tpl"), templateText);
        // The lines are separated by \r\n: the description before %, two questions each closed by
        // #, and ^ after the last question.
        return write(QStringLiteral("two.cw"), "Makes a sub%\r\nName?#\r\nValue?#\r\n^\r\n");
    }
    WizardChooser *openChooser()
    {
        // The chooser is looked up after the trigger, not returned by it, so null means it did not
        // show.
        window.action(QStringLiteral("mnuRouteWiz"))->trigger();
        return shown<WizardChooser>(QStringLiteral("CodeWiz"));
    }
    // Names the wizard in the chooser and presses "Next >>".
    void choose(const QString &path)
    {
        WizardChooser *chooser = openChooser();
        chooser->findChild<QLineEdit *>(QStringLiteral("WizFile"))->setText(path);
        chooser->findChild<QPushButton *>(QStringLiteral("Next1"))->click();
    }
    // These helpers look windows up again on every call, because the runner is deleted between
    // steps. question() and answer() dereference runner() directly, so callers need a shown runner
    // first.
    static WizardRunner *runner() { return shown<WizardRunner>(QStringLiteral("RouteWiz")); }
    static QString question() { return runner()->findChild<QLabel *>(QStringLiteral("ShowQ"))->text(); }
    static void answer(const QString &text)
    {
        runner()->findChild<QPlainTextEdit *>(QStringLiteral("Answer"))->setPlainText(text);
        // Command2 is the runner's "Next >>". cancelClosesTheRunner below uses Command1 to close
        // it.
        runner()->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    }
    static ScratchpadWindow *scratchpad() { return shown<ScratchpadWindow>(QStringLiteral("Scratch")); }
};

} // namespace

class TestCodeWizard : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void entryPointsShowTheChooser_data();
    void entryPointsShowTheChooser();
    void browseFillsTheName();
    void chooserRefuses_data();
    void chooserRefuses();
    void runFillsTheScratchpad_data();
    void runFillsTheScratchpad();
    void wizardWithoutQuestionsDoesNotRun();
    void failedFillKeepsTheRunnerOpen_data();
    void failedFillKeepsTheRunnerOpen();
    void nextAfterAFailedFillCountsNoExtraAnswer();
    void refusesFilesItCannotUse_data();
    void refusesFilesItCannotUse();
    void windowKeepsItsSizeFromQuestionToQuestion();
    void cancelClosesTheRunner();
};

// Windows are hidden, not deleted. shown() ignores hidden windows, so each case starts with none
// of them visible.
void TestCodeWizard::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->hide();
}

void TestCodeWizard::entryPointsShowTheChooser_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("Tools > Code Wizard") << false;
    QTest::newRow("toolbar Image19") << true;
}

void TestCodeWizard::entryPointsShowTheChooser()
{
    QFETCH(bool, toolbar);
    Editor editor;
    // Both entry points must open the same visible chooser.
    if (toolbar)
        editor.window.findChild<QToolButton *>(QStringLiteral("Image19"))->click();
    else
        editor.window.action(QStringLiteral("mnuRouteWiz"))->trigger();
    WizardChooser *chooser = shown<WizardChooser>(QStringLiteral("CodeWiz"));
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("VMR Code Wizard"));
    QCOMPARE(chooser->findChild<QLabel *>(QStringLiteral("AboutWiz"))->text(),
             QStringLiteral("Velmora's Code Wizard allows you to generate subroutines and scripts based on the wizards "
                            "installed on your machine.  The Code Wizard also allows you to create your own code "
                            "wizards.  For more information on creating your own code wizards go to "
                            "https://velmora.example/products/vmr. \r\n\r\nYou may press the 'browse' button and select "
                            "a wizard file you wish to run."));
    // The F7 shortcut is checked on the action itself; the key is never pressed.
    QCOMPARE(editor.window.action(QStringLiteral("mnuRouteWiz"))->shortcut(), QKeySequence(Qt::Key_F7));
}

void TestCodeWizard::browseFillsTheName()
{
    Editor editor;
    WizardChooser *chooser = editor.openChooser();
    // The queued path is what the file dialog returns. The chooser's Command1 button copies it
    // into the name that wizardFile() reports.
    editor.fixture.prompts.queueFile(QStringLiteral("/some/where.cw"));
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(chooser->wizardFile(), QStringLiteral("/some/where.cw"));
    const Prompts::FileRequest request = editor.fixture.prompts.openRequests.last();
    const QString dataFolder = editor.fixture.context.services.userFolders.dataFolderPath();
    // While the user has no wizards of their own, the dialog opens in the program folder. Both
    // folders are offered as places either way.
    QCOMPARE(request.initialDir, editor.fixture.programFolder.path());
    QCOMPARE(request.places, (QStringList{dataFolder, editor.fixture.programFolder.path()}));
    QCOMPARE(request.filters, (QList<Prompts::FileFilter>{{QStringLiteral("Wizards (*.cw)"), QStringLiteral("*.cw")}}));
    QCOMPARE(request.selectedFilter, 0);
    // Cancelling the dialog (nullopt) empties the name instead of keeping the earlier one.
    editor.fixture.prompts.queueFile(std::nullopt);
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(chooser->wizardFile(), QString());

    // Once the user has wizards of their own (made while the program folder was read-only),
    // the dialog opens among them.
    QVERIFY(QDir().mkpath(dataFolder));
    QFile own(QDir(dataFolder).filePath(QStringLiteral("mine.cw")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    editor.fixture.prompts.queueFile(std::nullopt);
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(editor.fixture.prompts.openRequests.last().initialDir, dataFolder);
}

void TestCodeWizard::chooserRefuses_data()
{
    QTest::addColumn<QString>("file"); // "" none named; "nontpl": wizard without template
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no file named") << QString() << QStringLiteral("A Code Wizard File Must Be Selected")
                                   << QStringLiteral("No File Selected");
    QTest::newRow("no such wizard") << QStringLiteral("missing.cw") << QStringLiteral("Wizard Component Missing: File Not Found")
                                    << QStringLiteral("File Not Found");
    QTest::newRow("template missing") << QStringLiteral("notpl.cw") << QStringLiteral("Wizard Component Missing: File Not Found")
                                      << QStringLiteral("File Not Found");
}

void TestCodeWizard::chooserRefuses()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Editor editor;
    // notpl.cw is written for every row, but only the "template missing" row names it. It holds a
    // question but has no notpl.cw.tpl beside it.
    editor.write(QStringLiteral("notpl.cw"), "D%\r\nQ#\r\n^\r\n");
    // The row with no file leaves the name empty rather than naming the folder itself.
    editor.choose(file.isEmpty() ? QString() : editor.fixture.programFolder.filePath(file));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, text);
    QCOMPARE(editor.fixture.prompts.messages.last().title, title);
    // After a refusal the chooser stays open and no runner appears.
    QVERIFY(shown<WizardChooser>(QStringLiteral("CodeWiz")));
    QVERIFY(!Editor::runner());
}

void TestCodeWizard::runFillsTheScratchpad_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::newRow("plain files") << false;
    QTest::newRow("rich text files") << true;
}

void TestCodeWizard::runFillsTheScratchpad()
{
    QFETCH(bool, rtf);
    Editor editor;
    const QString templateText = QStringLiteral("#VMRTAG# sub {\r\n  return '#VMRTAG#';\r\n}");
    const QString wizardText = QStringLiteral("Makes a sub \u00e9%\r\nName?#\r\nValue?#\r\n^\r\n");
    // In the rich text row both files are written as RTF, so the wizard has to read the text out
    // of RTF. The é checks that non-ASCII text comes through in both rows.
    const auto bytes = [rtf](const QString &text) { return rtf ? rtf::write({text, {}, {}, 0}) : text.toUtf8(); };
    editor.write(QStringLiteral("two.cw.tpl"), bytes(templateText));
    const QString path = editor.write(QStringLiteral("two.cw"), bytes(wizardText));
    editor.choose(path);
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
    QVERIFY(Editor::runner());
    QCOMPARE(Editor::runner()->findChild<QLabel *>(QStringLiteral("WizardDescription"))->text(),
             QStringLiteral("Makes a sub \u00e9"));
    QCOMPARE(Editor::question(), QStringLiteral("Name?"));
    // This answer is longer than the tag it replaces.
    Editor::answer(QStringLiteral("a longer name than the tag"));
    QCOMPARE(Editor::question(), QStringLiteral("Value?"));
    // Each new question starts with an empty answer box.
    QVERIFY(Editor::runner()->findChild<QPlainTextEdit *>(QStringLiteral("Answer"))->toPlainText().isEmpty());
    QVERIFY(!Editor::scratchpad());
    // A newline in an answer comes out as \r\n in the scratchpad, as the expected text below
    // shows.
    Editor::answer(QStringLiteral("two\nlines"));
    // Delivering the deferred deletions removes the runner, so runner() can see that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Editor::runner());
    QVERIFY(Editor::scratchpad());
    QCOMPARE(Editor::scratchpad()->text(),
             QStringLiteral("a longer name than the tag sub {\r\n  return 'two\r\nlines';\r\n}"));
    QVERIFY(editor.fixture.prompts.messages.isEmpty());
    // The chooser kept the name for the next run.
    QCOMPARE(editor.openChooser()->wizardFile(), path);
}

void TestCodeWizard::wizardWithoutQuestionsDoesNotRun()
{
    Editor editor;
    editor.write(QStringLiteral("none.cw.tpl"), "#VMRTAG#");
    // A wizard with a description but no questions is refused with a missing-files message, and
    // the chooser closes as well.
    editor.choose(editor.write(QStringLiteral("none.cw"), "Only a description%\r\n^\r\n"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, QStringLiteral("Code Wizard File(s) Missing Or File Not Found"));
    QCOMPARE(editor.fixture.prompts.messages.last().title, QStringLiteral("File Not Found"));
    QVERIFY(!Editor::runner());
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
}

void TestCodeWizard::failedFillKeepsTheRunnerOpen_data()
{
    QTest::addColumn<bool>("removeTemplate");
    QTest::addColumn<QString>("text");
    // The chooser accepts the wizard while its template still exists. Removing the template
    // afterwards is noticed only when the last "Next >>" fills it.
    QTest::newRow("template gone") << true << QStringLiteral("File Not Found Error");
    // The template has three tags against two questions.
    QTest::newRow("more tags than questions")
        << false << QStringLiteral("The template has more places to fill than the wizard has questions");
}

void TestCodeWizard::failedFillKeepsTheRunnerOpen()
{
    QFETCH(bool, removeTemplate);
    QFETCH(QString, text);
    Editor editor;
    editor.choose(editor.twoQuestionWizard("#VMRTAG# #VMRTAG# #VMRTAG#"));
    if (removeTemplate)
        QVERIFY(QFile::remove(editor.fixture.programFolder.filePath(QStringLiteral("two.cw.tpl"))));
    Editor::answer(QStringLiteral("a"));
    Editor::answer(QStringLiteral("b"));
    // One message appears, titled with the editor's name rather than "File Not Found". The runner
    // stays on screen and no scratchpad appears.
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, text);
    QCOMPARE(editor.fixture.prompts.messages.last().title, QStringLiteral("Velmora Editor"));
    QVERIFY(Editor::runner());
    QVERIFY(!Editor::scratchpad());
}

void TestCodeWizard::nextAfterAFailedFillCountsNoExtraAnswer()
{
    Editor editor;
    editor.choose(editor.twoQuestionWizard("a=#VMRTAG#; b=#VMRTAG#; c=#VMRTAG#"));
    Editor::answer(QStringLiteral("A1"));
    Editor::answer(QStringLiteral("A2"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    // "Next >>" again, with the last answer still in its box: the same refusal, no third answer.
    Editor::runner()->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    // The second click tries the fill again with the same two answers, so a second, identical
    // message appears and the second question is still shown.
    QCOMPARE(editor.fixture.prompts.messages.size(), 2);
    QCOMPARE(editor.fixture.prompts.messages.last().text, editor.fixture.prompts.messages.first().text);
    QVERIFY(Editor::runner());
    QVERIFY(!Editor::scratchpad());
    QCOMPARE(Editor::question(), QStringLiteral("Value?"));
    // Once the template is put right, "Next >>" fills it with the answers as they stand.
    editor.write(QStringLiteral("two.cw.tpl"), "a=#VMRTAG#; b=#VMRTAG#;");
    // answer() replaces the text in the box, so the second answer becomes "A2 corrected" and A1 is
    // kept.
    Editor::answer(QStringLiteral("A2 corrected"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Editor::scratchpad());
    QCOMPARE(Editor::scratchpad()->text(), QStringLiteral("a=A1; b=A2 corrected;"));
}

void TestCodeWizard::refusesFilesItCannotUse_data()
{
    QTest::addColumn<QString>("component"); // "two.cw" or "two.cw.tpl"
    QTest::addColumn<QString>("kind");      // "large" or "fifo"
    QTest::addColumn<bool>("whenFilling");  // made so after the chooser accepted the wizard
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    const QString chooserText = QStringLiteral("Wizard Component Missing: File Not Found");
    // In the first three rows the component is spoilt before choosing, so the chooser refuses it.
    // In the last row it is spoilt after the runner opens, so the fill refuses it with its own
    // text.
    QTest::newRow("template too large") << QStringLiteral("two.cw.tpl") << QStringLiteral("large") << false << chooserText
                                        << QStringLiteral("can be used in a code wizard");
    QTest::newRow("wizard file too large") << QStringLiteral("two.cw") << QStringLiteral("large") << false << chooserText
                                           << QStringLiteral("can be used in a code wizard");
    QTest::newRow("template is a FIFO") << QStringLiteral("two.cw.tpl") << QStringLiteral("fifo") << false << chooserText
                                        << QStringLiteral("It is a pipe (FIFO)");
    QTest::newRow("template grew too large before filling")
        << QStringLiteral("two.cw.tpl") << QStringLiteral("large") << true << QStringLiteral("File Not Found Error")
        << QStringLiteral("can be used in a code wizard");
}

void TestCodeWizard::refusesFilesItCannotUse()
{
    QFETCH(QString, component);
    QFETCH(QString, kind);
    QFETCH(bool, whenFilling);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    Editor editor;
    const QString wizard = editor.twoQuestionWizard("#VMRTAG# #VMRTAG#");
    const QString path = editor.fixture.programFolder.filePath(component);
    // spoil replaces the component with a FIFO or with a file one byte over
    // wizardfiles::SizeLimit. The QVERIFY and QCOMPARE inside it return only from the lambda, not
    // from the test function.
    const auto spoil = [&] {
        QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("fifo")) {
            // Mode 0600 gives the owner read and write. The expected reason shows the file is
            // recognised as a pipe.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // Sparse: a file just over the limit costs nothing to make, and is refused unread.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(wizardfiles::SizeLimit + 1));
        }
    };
    if (!whenFilling)
        spoil();
    editor.choose(wizard);
    if (whenFilling) {
        QVERIFY(Editor::runner());
        spoil();
        Editor::answer(QStringLiteral("a"));
        Editor::answer(QStringLiteral("b"));
        QVERIFY(Editor::runner());
    } else {
        QVERIFY(!Editor::runner());
        QVERIFY(shown<WizardChooser>(QStringLiteral("CodeWiz")));
    }
    QVERIFY(!Editor::scratchpad());
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    const QString text = editor.fixture.prompts.messages.last().text;
    // The expected text is the message, a blank line, then the path and ": " before the reason,
    // for example "File Not Found Error\n\n<folder>/two.cw.tpl: …".
    QVERIFY2(text.startsWith(message + QStringLiteral("\n\n") + path + QStringLiteral(": ")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
}

void TestCodeWizard::windowKeepsItsSizeFromQuestionToQuestion()
{
    Editor editor;
    // The questions vary in height: one long line that wraps, a three-line one, one of 40 lines,
    // and an empty one.
    const QByteArray longQuestion = QByteArray("What should the routine do with each record that it reads, ").repeated(6) + '?';
    const QByteArray tallQuestion = QByteArray("One line of a very tall question\r\n").repeated(40) + '?';
    const QByteArray questions[] = {"Name?", longQuestion, "Three\r\nlines\r\nhere?", tallQuestion, ""};
    QByteArray wizardText = "Questions of every height%\r\n";
    QByteArray templateText;
    for (const QByteArray &question : questions) {
        wizardText += question + "#\r\n";
        // One tag per question, so the five answers fill the template exactly.
        templateText += "#VMRTAG#\n";
    }
    editor.write(QStringLiteral("tall.cw.tpl"), templateText);
    editor.choose(editor.write(QStringLiteral("tall.cw"), wizardText + "^\r\n"));
    WizardRunner *runner = Editor::runner();
    QVERIFY(runner);
    const auto nextButton = [runner] { return runner->findChild<QPushButton *>(QStringLiteral("Command2")); };
    QSize size;
    QPoint next;
    for (const QByteArray &question : questions) {
        // Posted events, such as layout requests, are delivered before measuring, so the sizes
        // reflect the question now shown.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Editor::question(), QString::fromUtf8(question));
        // From the second question on, the window's size and the on-screen position of "Next >>"
        // must equal those of the previous question.
        if (size.isValid()) {
            QCOMPARE(runner->size(), size);
            QCOMPARE(nextButton()->mapToGlobal(QPoint()), next);
        }
        size = runner->size();
        next = nextButton()->mapToGlobal(QPoint());
        // The question can be read whole: at once, or by scrolling when it is taller than the area.
        auto *label = runner->findChild<QLabel *>(QStringLiteral("ShowQ"));
        const auto *area = runner->findChild<QScrollArea *>();
        const bool scrolls = area && area->verticalScrollBar()->maximum() > 0;
        // The label is at least as tall as its wrapped text needs at its current width.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        // Either the whole label is visible, or the scroll area can scroll to the rest of it.
        QVERIFY(label->visibleRegion().boundingRect().height() >= label->height() || scrolls);
        // The window stays within the screen's available height, even for the 40-line question.
        QVERIFY(size.height() <= runner->screen()->availableGeometry().height());
        Editor::answer(QStringLiteral("x"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Editor::scratchpad());
}

void TestCodeWizard::cancelClosesTheRunner()
{
    Editor editor;
    editor.choose(editor.twoQuestionWizard("#VMRTAG# #VMRTAG#"));
    // Command1 is the runner's Cancel. After the deferred deletion, no runner, scratchpad or
    // chooser is left on screen.
    Editor::runner()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Editor::runner());
    QVERIFY(!Editor::scratchpad());
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
}

QTEST_MAIN(TestCodeWizard)
#include "tst_codewizard.moc"
