/*
 * Drives the Print window through an editor built on EditorFixture, whose PDF test printer,
 * recording prompts and program folder stand in for the system. Each test opens the window from
 * the editor's action, presses its buttons by object name, then reads the window's labels and
 * status bar. It also reads the recorded save requests and messages, and the text pdftotext
 * extracts from the produced PDF. The Editor helper fills the text control with Script before each
 * test. Its lookups assume the Print window has already been opened.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "messageboxanswer.h"
#include "platform/dialogprompts.h"
#include "platform/regularfile.h"
#include "printing/printersetup.h"
#include "printing/printwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

namespace {

// Each of the five lines carries a distinct word, so the extracted text shows which lines were
// printed.
const QString Script = QStringLiteral("#!/usr/bin/perl\nmy $first = 'alpha line';\nmy $second = 'bravo line';\n"
                                      "my $third = 'charlie line';\nprint \"delta line\\n\";\n");

// The text of a PDF file as pdftotext reads it; empty when it cannot be read.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // After a timeout or a failing exit the result is empty, so the contains checks fail instead
    // of reading partial output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Editor {
    // Declared before window because members are built in declaration order, and window is
    // constructed from fixture.context.
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    Editor() { window.textControl().setText(Script); }
    PrintWindow *printWindow() const { return window.findChild<PrintWindow *>(QStringLiteral("PrintWin")); }
    QString field(const char *name) const { return printWindow()->findChild<QLabel *>(QLatin1String(name))->text(); }
    QString status() const { return printWindow()->findChild<QStatusBar *>()->currentMessage(); }
    void click(const char *name) { printWindow()->findChild<QPushButton *>(QLatin1String(name))->click(); }
    void openPrint() { window.action(QStringLiteral("mnuPrtt"))->trigger(); }
    void openScript(const QString &path, const QString &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(window.document().loadEditorFile(path));
    }
};

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsWhatIsShown_data();
    void printsWhatIsShown();
    void noPrinterPrintsToAPdfFile_data();
    void noPrinterPrintsToAPdfFile();
    void namesAreReadOnLoadOnly();
    void printerSetupEntries_data();
    void printerSetupEntries();
    void failureMessageOpensOverThePrintWindow();
    void largeScriptPrintsQuickly();
};

void TestPrint::initTestCase()
{
    // A skip in initTestCase skips every test of the class, since nearly all of them read PDF
    // text.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void TestPrint::printsWhatIsShown_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QStringList all{"#!/usr/bin/perl", "alpha line", "bravo line", "charlie line", "delta line"};
    // A selection length of 0 means the whole script is printed.
    QTest::newRow("whole script") << 0 << 0 << all << QStringList();
    // The control counts a line break as two positions.
    const QString positions = QString(Script).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The shebang is 15 characters plus a two-position break, so second is 17; the next two lines
    // take 27 and 28 positions, making fourth 72. That gives a 55-position selection covering
    // exactly the alpha and bravo lines with their breaks.
    const int second = positions.indexOf(QStringLiteral("my $first"));
    const int fourth = positions.indexOf(QStringLiteral("my $third"));
    QTest::newRow("two selected lines") << second << fourth - second << QStringList{"alpha line", "bravo line"}
                                        << QStringList{"perl", "charlie", "delta"};
}

void TestPrint::printsWhatIsShown()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    Editor editor;
    editor.window.textControl().setSelStart(selStart);
    editor.window.textControl().setSelLength(selLength);
    editor.openPrint();
    QVERIFY(editor.printWindow()->isVisible());
    QVERIFY(editor.printWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(editor.printWindow()->windowTitle(), QStringLiteral("Print"));
    QCOMPARE(editor.field("pname"), QStringLiteral("PDF test printer"));
    // Clicking Command1 runs the job; a successful print hides the window and leaves Done in its
    // status bar.
    editor.click("Command1");
    QVERIFY(!editor.printWindow()->isVisible());
    QCOMPARE(editor.status(), PrintWindow::Done);
    const QString text = pdfText(editor.fixture.printer.pdfPath());
    for (const QString &line : printed)
        QVERIFY2(text.contains(line), qPrintable(line + " missing from:\n" + text));
    for (const QString &line : notPrinted)
        QVERIFY2(!text.contains(line), qPrintable(line + " printed in:\n" + text));
    // A successful print must not raise any message prompt.
    QVERIFY(editor.fixture.prompts.messages.isEmpty());
}

// Without a print queue the job goes to a PDF file the user names. Cancelling that, or a file
// that cannot be written, prints nothing, says so, and leaves the window up to try again.
void TestPrint::noPrinterPrintsToAPdfFile_data()
{
    QTest::addColumn<QString>("answer"); // "" cancels the file dialog
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("warned");
    QTest::newRow("file named") << "out.pdf" << PrintWindow::Done << false;
    QTest::newRow("dialog cancelled") << "" << "Not printed" << false;
    QTest::newRow("folder missing") << "gone/out.pdf" << "Printing Failed" << true;
}

void TestPrint::noPrinterPrintsToAPdfFile()
{
    QFETCH(QString, answer);
    QFETCH(QString, status);
    QFETCH(bool, warned);
    Editor editor;
    editor.fixture.printer.available = false;
    const QString script = editor.fixture.programFolder.filePath(QStringLiteral("report.pl"));
    editor.openScript(script, Script);
    QTemporaryDir out;
    const QString pdf = out.filePath(answer);
    // An empty optional makes the recorded save dialog answer as if cancelled. For that row pdf is
    // never written, so pdfText stays empty and printed is expected false.
    editor.fixture.prompts.queueFile(answer.isEmpty() ? std::nullopt : std::optional<QString>(pdf));
    if (warned)
        editor.fixture.prompts.expectMessage(QStringLiteral("The script could not be printed on ") + pdf);
    editor.openPrint();
    QCOMPARE(editor.field("pname"), QString());
    editor.click("Command1");

    const Prompts::FileRequest request = editor.fixture.prompts.saveRequests.constLast();
    QCOMPARE(request.initialDir, editor.fixture.programFolder.path());
    // The proposed name is the script's name with its extension replaced: report.pl becomes
    // report.pdf, in the script's own folder.
    QCOMPARE(request.fileName, QStringLiteral("report.pdf"));
    QCOMPARE(editor.status(), status);
    const bool printed = status == PrintWindow::Done;
    // Only a finished job hides the window; after a cancel or a failure it stays up for another
    // try.
    QCOMPARE(editor.printWindow()->isVisible(), !printed);
    // Print, Cancel and Setup must be enabled again after every outcome, including a failure.
    for (const char *name : {"Command1", "Command2", "Command3"})
        QVERIFY(editor.printWindow()->findChild<QPushButton *>(QLatin1String(name))->isEnabled());
    QCOMPARE(pdfText(pdf).contains(QLatin1String("charlie line")), printed);
    QCOMPARE(request.owner, editor.printWindow());
    QCOMPARE(editor.fixture.prompts.messages.size(), warned ? 1 : 0);
    if (warned) {
        const Prompts::Message &message = editor.fixture.prompts.messages[0];
        QVERIFY(message.text.contains(pdf));
        // The missing folder gone makes the write fail with ENOENT, and the message must carry the
        // system's text for it.
        QVERIFY2(message.text.contains(systemErrorText(ENOENT)), qPrintable(message.text));
        QCOMPARE(message.owner, editor.printWindow());
    }
}

void TestPrint::namesAreReadOnLoadOnly()
{
    Editor editor;
    const QString first = editor.fixture.programFolder.filePath(QStringLiteral("first.pl"));
    const QString second = editor.fixture.programFolder.filePath(QStringLiteral("second.pl"));
    editor.openScript(first, QStringLiteral("print 'first script';\n"));
    editor.openPrint();
    QCOMPARE(editor.field("ptwo"), first);
    editor.click("Command1");

    // After a print the window keeps the names of its loading, but prints the current script.
    editor.openScript(second, QStringLiteral("print 'second script';\n"));
    editor.openPrint();
    // The path label and the Done status both remain from the first loading, because the window
    // was not unloaded after printing.
    QCOMPARE(editor.field("ptwo"), first);
    QCOMPARE(editor.status(), PrintWindow::Done);
    editor.click("Command1");
    // Repeats the check from initTestCase, so the PDF comparison runs only when pdftotext is
    // present.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QVERIFY(pdfText(editor.fixture.printer.pdfPath()).contains(QStringLiteral("second script")));

    // Cancel unloads it: the next showing reads the names again.
    editor.openPrint();
    // Command2 is the cancel, which unloads the window; the next openPrint reads the script path
    // again.
    editor.click("Command2");
    QVERIFY(!editor.printWindow()->isVisible());
    editor.openPrint();
    QCOMPARE(editor.field("ptwo"), second);
}

void TestPrint::printerSetupEntries_data()
{
    QTest::addColumn<bool>("available");
    QTest::newRow("a printer") << true;
    QTest::newRow("no printer") << false;
}

// With a printer both entries open its setup; without one both say so, over their own window.
void TestPrint::printerSetupEntries()
{
    QFETCH(bool, available);
    Editor editor;
    editor.fixture.printer.available = available;
    // The editor's own setup entry is used first, then Command3 inside the Print window, so two
    // setups or two messages are expected.
    editor.window.action(QStringLiteral("mnuPrint"))->trigger();
    editor.openPrint();
    editor.click("Command3");
    QVERIFY(editor.printWindow()->isVisible());
    QCOMPARE(editor.fixture.printer.setups, available ? 2 : 0);
    const QList<Prompts::Message> &messages = editor.fixture.prompts.messages;
    QCOMPARE(messages.size(), available ? 0 : 2);
    if (available)
        return;
    for (const Prompts::Message &message : messages)
        QCOMPARE(message.text, NoPrinterMessage);
    // Each message must be owned by the window whose entry raised it: the editor first, then the
    // Print window.
    QCOMPARE(messages[0].owner, &editor.window);
    QCOMPARE(messages[1].owner, editor.printWindow());
}

// The Print window stays above all others; the message of a failed job must open above it,
// also while another window (the editor) is the active one.
void TestPrint::failureMessageOpensOverThePrintWindow()
{
    struct UnwritablePrinter : PdfPrinter {
        // Pointing the PDF device into a folder that does not exist forces the job to fail.
        QPrinter *device() override { return pdfDevice(QStringLiteral("/no-such-folder/printed.pdf")); }
    } printer;
    Editor editor;
    DialogPrompts prompts;
    // The window is built directly with DialogPrompts, so a real QMessageBox opens and can be
    // inspected.
    PrintWindow window(printer, prompts, editor.window.textControl(), [] { return QStringLiteral("a.pl"); },
                       &editor.window);
    editor.window.show();
    window.open();
    // The editor is made active so the Print window is not the active one when the failure message
    // opens.
    editor.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.window));

    QWidget *owner = nullptr;
    bool onTop = false;
    QString text;
    // Records the owner, the stay-on-top flag and the text of the next message box as it opens.
    answerNextMessageBox(this, [&](QMessageBox &box) {
        owner = box.parentWidget();
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        text = box.text();
    });
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(owner, &window);
    QVERIFY(onTop);
    QVERIFY2(text.contains(QLatin1String("/no-such-folder/printed.pdf")) && text.contains(systemErrorText(ENOENT)),
             qPrintable(text));
}

void TestPrint::largeScriptPrintsQuickly()
{
    Editor editor;
    QString big;
    // Numbered lines grow until the text reaches 1 MiB; the marker line appended afterwards proves
    // the end of the text reached the PDF.
    for (int i = 0; big.size() < 1024 * 1024; ++i)
        big += QStringLiteral("my $value%1 = compute(%1) + 42; # line %1\n").arg(i);
    big += QStringLiteral("# the very last line\n");
    editor.window.textControl().setText(big);
    editor.openPrint();
    QElapsedTimer timer;
    timer.start();
    editor.click("Command1");
    // The duration is only logged; the test asserts no time limit.
    qInfo("printing 1 MB to PDF took %lld ms", timer.elapsed());
    QVERIFY(pdfText(editor.fixture.printer.pdfPath()).contains(QStringLiteral("the very last line")));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
