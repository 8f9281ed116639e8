/*
 * Drives the CGI workbench of an editor window: each test saves a perl script, opens an editor on
 * it, opens the workbench from its menu item and runs the script. It then reads the headers, body,
 * errors and status views and the window caption. CurrentFolder makes a temporary folder the
 * current one for a test's life, so run files land where the last test can look for them. Bench
 * holds the folder, the fixture, the script and the window, and runToEnd() waits for ranToEnd. The
 * whole case is skipped when no perl is found.
 */
#include "app/cgiworkbench.h"
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <Qsci/qsciscintilla.h>

namespace {

// Works in a folder of its own as the current folder, where the run files go.
struct CurrentFolder {
    // Declared before previous, yet previous is read at construction, before the constructor body
    // switches folders. The destructor body restores it before this temporary folder is removed.
    QTemporaryDir folder;
    QString previous = QDir::currentPath();
    CurrentFolder() { QDir::setCurrent(folder.path()); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

// Reads name from QUERY_STRING, falling back to nobody, and prints a header and a page titled
// "Hello <name>". For name=Ann the body after the blank line is 43 bytes from the first print and
// 37 from the second: the 80 bytes the status reports.
const QByteArray Hello = "#!/usr/bin/perl -w\n"
                         "use strict;\n"
                         "my ($name) = ($ENV{QUERY_STRING} =~ /name=([^&]*)/);\n"
                         "$name = 'nobody' unless defined $name;\n"
                         "print \"Content-Type: text/html\\n\\n<html><head><title>Hello $name</title></head>\";\n"
                         "print \"<body><p>Hello $name</p></body></html>\\n\";\n";

// An editor on a saved script, and its workbench opened from the menu.
struct Bench {
    // Declared first, so it is built first and destroyed last. The folder is current before the
    // editor opens and is restored only after the window, the script folder and the fixture are
    // gone.
    CurrentFolder current;
    EditorFixture fixture;
    QTemporaryDir scripts;
    QString path;
    std::unique_ptr<EditorWindow> window;
    CgiWorkbench *workbench = nullptr;

    explicit Bench(const QByteArray &script, const QString &name = QStringLiteral("hello.pl"))
    {
        path = QDir(scripts.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(script);
        file.close();
        fixture.skipFirstRunTipsAndWelcome();
        openEditor();
    }

    // Each call makes a fresh EditorWindow on the same script and destroys any earlier one;
    // workbench is then the child found under the new window.
    void openEditor()
    {
        window = std::make_unique<EditorWindow>(fixture.context);
        window->show();
        window->document().loadEditorFile(path);
        window->action(QStringLiteral("mnuCgiWorkbench"))->trigger();
        workbench = window->findChild<CgiWorkbench *>(QStringLiteral("CgiWorkbench"));
    }

    template <typename T> T *child(const char *name) const { return workbench->findChild<T *>(QLatin1String(name)); }

    // The spy is made before run(), so a ranToEnd sent during run() itself is not missed; false
    // means no end came within 30 s.
    bool runToEnd()
    {
        QSignalSpy ended(workbench, &CgiWorkbench::ranToEnd);
        workbench->run();
        return ended.wait(30000);
    }
};

} // namespace

class TestCgiWorkbench : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
            QSKIP("perl is not installed");
    }

    // Opened from the menu with the focus in the query; Enter there runs, and the caption then
    // names the page's title.
    void queryRunsOnEnterAndCaptionNamesThePage()
    {
        Bench bench(Hello);
        QVERIFY(bench.workbench);
        QVERIFY(bench.workbench->isVisible());
        QCOMPARE(bench.workbench->windowTitle(), QStringLiteral("CGI Workbench: hello.pl"));
        auto *query = bench.child<QLineEdit>("cgiQuery");
        // QTRY_VERIFY polls, since focus may arrive only after events are processed.
        QTRY_VERIFY(query->hasFocus());
        QCOMPARE(bench.window->action(QStringLiteral("mnuCgiWorkbench"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));

        QSignalSpy ended(bench.workbench, &CgiWorkbench::ranToEnd);
        QTest::keyClicks(query, QStringLiteral("name=Ann"));
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(ended.wait(30000));
        // The caption now names the page's title, "Hello Ann", from the query typed above.
        QCOMPARE(bench.workbench->windowTitle(), QStringLiteral("CGI Workbench: hello.pl - Hello Ann"));
        // The workbench puts the status line in front of the script's own header.
        QCOMPARE(bench.child<QsciScintilla>("cgiHeadersView")->text(),
                 QStringLiteral("HTTP/1.1 200 OK\nContent-Type: text/html\n"));
        QVERIFY(bench.child<QsciScintilla>("cgiBodyView")->text().contains(QLatin1String("<p>Hello Ann</p>")));
        const QString status = bench.child<QLabel>("cgiStatus")->text();
        QVERIFY2(status.startsWith(QLatin1String("exit status 0, ")) && status.endsWith(QLatin1String("body 80 bytes")),
                 qPrintable(status));

        // The unsaved text runs, not the file; without a title the caption shows the status line.
        bench.window->textControl().setText(QStringLiteral("print \"Content-Type: text/plain\\n\\nplain\";\n"));
        QVERIFY(bench.runToEnd());
        QCOMPARE(bench.child<QsciScintilla>("cgiBodyView")->text(), QStringLiteral("plain"));
        QCOMPARE(bench.workbench->windowTitle(),
                 QStringLiteral("CGI Workbench: hello.pl - ") + bench.child<QLabel>("cgiStatus")->text());
        QVERIFY(bench.fixture.prompts.messages.isEmpty());
    }

    // perl's messages are listed in Errors, marked on the script's lines, and a double-click
    // goes to the line; the server's checks head the Headers view.
    void errorsMarkAndGoToTheLine()
    {
        Bench bench("#!/usr/bin/perl -w\n"
                    "my $x;\n"
                    "print \"Content-Type: text/plain\\n\", 'x' . $x, \"\\n\";\n"
                    "die \"broken\";\n");
        QVERIFY(bench.runToEnd());
        auto *errors = bench.child<QListWidget>("cgiErrorsView");
        QCOMPARE(errors->count(), 2);
        QVERIFY2(errors->item(1)->text().startsWith(QStringLiteral("broken at %1 line 4.").arg(bench.path)),
                 qPrintable(errors->item(1)->text()));
        RichTextControl &text = bench.window->textControl();
        QVERIFY(text.marks().kindsAt(2) & TextMarks::Warning);
        QVERIFY(text.marks().kindsAt(3) & TextMarks::Error);
        QVERIFY(bench.child<QsciScintilla>("cgiHeadersView")
                    ->text()
                    .startsWith(QLatin1String("! Malformed header \"x\" (output before the headers?)")));

        // Activating the second message, from the die, moves the cursor to line index 3.
        emit errors->itemActivated(errors->item(1));
        int line = -1, index = -1;
        text.getCursorPosition(&line, &index);
        QCOMPARE(line, 3);
    }

    // The requests sent are kept for the script and come back in a new editor; F5 sends the
    // chosen one again on the current text.
    void requestsKeptAndSentAgain()
    {
        Bench bench(Hello);
        auto *query = bench.child<QLineEdit>("cgiQuery");
        for (const char *name : {"name=Ann", "name=Bob"}) {
            query->setText(QLatin1String(name));
            QVERIFY(bench.runToEnd());
        }
        // The workbench is a child of the window, so the pointer is cleared before the window it
        // lives in is destroyed.
        bench.workbench = nullptr;
        bench.window.reset();
        bench.openEditor();
        auto *list = bench.child<QListWidget>("cgiRequests");
        // Both requests came back newest first, and the query box shows the newest.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("GET /?name=Bob"));
        QCOMPARE(bench.child<QLineEdit>("cgiQuery")->text(), QStringLiteral("name=Bob"));

        // Choosing a row fills the query box with that request's query.
        list->setCurrentRow(1);
        QCOMPARE(bench.child<QLineEdit>("cgiQuery")->text(), QStringLiteral("name=Ann"));
        QSignalSpy ended(bench.workbench, &CgiWorkbench::ranToEnd);
        // F5 is sent as a key press, which needs the workbench to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(bench.workbench));
        QTest::keyClick(list, Qt::Key_F5);
        QVERIFY(ended.wait(30000));
        QCOMPARE(bench.workbench->windowTitle(), QStringLiteral("CGI Workbench: hello.pl - Hello Ann"));
        // Sending Ann again moves it to the top without adding a third row.
        QCOMPARE(list->item(0)->text(), QStringLiteral("GET /?name=Ann"));
        QCOMPARE(list->count(), 2);
    }

    // The time-out set in the window ends a script that never ends, and says so.
    void timeOutSetInTheWindow()
    {
        Bench bench("print \"Content-Type: text/plain\\n\\n\"; sleep 100 while 1;\n");
        // One second, so the endless loop is ended by the time-out well inside the 30 s wait.
        bench.child<QSpinBox>("cgiTimeout")->setValue(1);
        QVERIFY(bench.runToEnd());
        const QString status = bench.child<QLabel>("cgiStatus")->text();
        QVERIFY2(status.startsWith(QLatin1String("perl did not finish within 1 s and was ended")), qPrintable(status));
    }

    // Stop ends the run, and so does closing the workbench; the editor closed during a run
    // leaves no run file.
    void stopAndCloseDuringARun()
    {
        Bench bench("print \"Content-Type: text/plain\\n\\n\"; sleep 100 while 1;\n");
        QSignalSpy ended(bench.workbench, &CgiWorkbench::ranToEnd);
        bench.workbench->run();
        QVERIFY(bench.workbench->isRunning());
        // The run is ended three ways in turn: by the Stop button, by closing the workbench, then
        // by destroying the editor.
        QTest::mouseClick(bench.child<QWidget>("cgiStop"), Qt::LeftButton);
        QVERIFY(ended.wait(30000));
        QVERIFY2(bench.child<QLabel>("cgiStatus")->text().startsWith(QLatin1String("perl was stopped")),
                 qPrintable(bench.child<QLabel>("cgiStatus")->text()));
        bench.workbench->run();
        QVERIFY(bench.workbench->isRunning());
        bench.workbench->close();
        QVERIFY(ended.wait(30000));
        QVERIFY2(bench.child<QLabel>("cgiStatus")->text().startsWith(QLatin1String("perl was stopped")),
                 qPrintable(bench.child<QLabel>("cgiStatus")->text()));
        bench.workbench->run();
        QVERIFY(bench.workbench->isRunning());
        bench.window.reset();
        // Looks for leftover run files in the current folder, which is the temporary one from
        // CurrentFolder.
        QCOMPARE(QDir::current().entryList({QStringLiteral("VMR.*.TMP")}), QStringList());
    }
};

QTEST_MAIN(TestCgiWorkbench)
#include "tst_cgiworkbench.moc"
