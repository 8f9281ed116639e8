#include "app/editorwindow.h"
#include "app/errormarks.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "platform/commandline.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the companion command line the editor started, as the terminal would: with the
// environment the editor gave it, in the current folder, with no one to press Enter.
QString runAsTerminal(const RecordingLauncher::Start &start)
{
    QStringList words = splitCommandLine(start.commandLine);
    QProcess companion;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : start.environment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    companion.setProcessEnvironment(environment);
    companion.setProcessChannelMode(QProcess::MergedChannels);
    companion.setStandardInputFile(QProcess::nullDevice());
    companion.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/dist/") + words.takeFirst()} + words);
    if (!companion.waitForFinished(60000))
        return QStringLiteral("<companion did not end>");
    return QString::fromLocal8Bit(companion.readAll());
}

// Works in a folder of its own as the current folder, where the run files go.
struct CurrentFolder {
    QTemporaryDir folder;
    QString previous = QDir::currentPath();
    CurrentFolder() { QDir::setCurrent(folder.path()); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

const QString Script = QStringLiteral("use strict;\n"
                                      "my $x = 1;\n"
                                      "print \"x\\n\";\n"
                                      "my $y = ;\n"
                                      "print \"z\\n\";\n");

} // namespace

class TestErrorMarks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
            QSKIP("perl is not installed");
    }

    // Every scope maps perl's line in the run file to the script's: the mark, the underline and
    // F8 land on the script line that holds the fault.
    void scopesMarkTheScriptLine_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("selStartLine"); // the selection: from this line (from 0) ...
        QTest::addColumn<int>("selLines");     // ... over so many lines
        QTest::addColumn<int>("marked");       // the script line (from 0) marked as an error
        QTest::addColumn<QString>("message");
        QTest::newRow("check, whole script") << "mnuWholeScript" << Script << 0 << 0 << 3 << "syntax error";
        QTest::newRow("check, selected text from line 3") << "mnuSelectedTxt" << Script << 2 << 3 << 3 << "syntax error";
        QTest::newRow("check, to cursor on line 5") << "mnuChkSynCur" << Script << 4 << 0 << 3 << "syntax error";
        QTest::newRow("run, dies on line 4")
            << "mnuRun2" << QStringLiteral("use strict;\nmy $x = 1;\nprint \"x\\n\";\ndie \"stop\";\nprint 1;\n") << 0
            << 0 << 3 << "stop at";
    }
    void scopesMarkTheScriptLine()
    {
        QFETCH(QString, entry);
        QFETCH(QString, script);
        QFETCH(int, selStartLine);
        QFETCH(int, selLines);
        QFETCH(int, marked);
        QFETCH(QString, message);
        CurrentFolder folder;
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        EditorWindow window(fixture.context);
        RichTextControl &text = window.textControl();
        text.setText(script);
        const QStringList lines = text.text().split(QStringLiteral("\r\n"));
        auto lineStart = [&](int line) {
            int position = 0;
            for (int i = 0; i < line; ++i)
                position += lines[i].size() + 2;
            return position;
        };
        text.setSelStart(lineStart(selStartLine));
        text.setSelLength(lineStart(selStartLine + selLines) - lineStart(selStartLine));

        window.action(entry)->trigger();
        QCOMPARE(fixture.launcher.starts.size(), 1);
        const QString shown = runAsTerminal(fixture.launcher.starts[0]);
        QVERIFY2(shown.contains(message), qPrintable(shown)); // the terminal shows perl's message
        QTRY_VERIFY_WITH_TIMEOUT(text.marks().kindsAt(marked) & TextMarks::Error, 30000);
        QVERIFY(text.marks().isUnderlined(lineStart(marked) + 1));
        QVERIFY(!text.marks().isUnderlined(lineStart(marked + 1) + 1));

        text.setCursorPosition(0, 2);
        window.action(QStringLiteral("mnuNextError"))->trigger();
        int line = -1, index = -1;
        text.getCursorPosition(&line, &index);
        QCOMPARE(line, marked);
        QCOMPARE(index, 0);
        QVERIFY2(window.hint().contains(message), qPrintable(window.hint()));
    }

    // Where no messages file can be made, the run is started all the same, without one, and the
    // hint line says there will be no marks.
    void runFolderThatCannotBeWritten()
    {
        CurrentFolder folder;
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        QFile blocker(fixture.userHome.filePath(QStringLiteral(".cache"))); // where the folder would go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        EditorWindow window(fixture.context);
        window.textControl().setText(Script);
        window.action(QStringLiteral("mnuWholeScript"))->trigger();
        QCOMPARE(fixture.launcher.starts.size(), 1);
        QCOMPARE(fixture.launcher.starts[0].environment, QStringList());
        QVERIFY2(window.hint().startsWith(QStringLiteral("No error marks for this run: ")), qPrintable(window.hint()));
        const QString shown = runAsTerminal(fixture.launcher.starts[0]);
        QVERIFY2(shown.contains(QStringLiteral("syntax error")), qPrintable(shown));
        QVERIFY(fixture.prompts.messages.isEmpty());
    }

    // With "Check syntax while typing" on, a pause in typing marks the faulty line of the unsaved
    // text; no terminal is started.
    void checkWhileTypingMarksWithoutATerminal()
    {
        CurrentFolder folder;
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        EditorWindow window(fixture.context);
        fixture.context.preferences().checkWhileTyping = true;
        RichTextControl &text = window.textControl();
        text.setText(Script);
        QTRY_VERIFY_WITH_TIMEOUT(text.marks().kindsAt(3) & TextMarks::Error, 30000);
        QCOMPARE(text.marks().kindsAt(0), TextMarks::Kinds());
        QVERIFY(fixture.launcher.starts.isEmpty());

        text.setCursorPosition(0, 0);
        window.action(QStringLiteral("mnuNextError"))->trigger();
        QVERIFY2(window.hint().contains(QStringLiteral("syntax error")), qPrintable(window.hint()));

        // Mended, the mark goes at the next pause.
        text.setText(QString(Script).replace(QStringLiteral("my $y = ;"), QStringLiteral("my $y = 2;")));
        QTRY_COMPARE_WITH_TIMEOUT(text.marks().kindsAt(3), TextMarks::Kinds(), 30000);
    }

    // F8 and Shift+F8 go round the marks; with none they say so and move nothing. A warning
    // before a die is marked as a warning. Lines count as the text has them, also after a line
    // the control shows in pieces.
    void nextAndPreviousGoRound_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("short lines") << QString();
        QTest::newRow("after a line shown in pieces") << QStringLiteral("# ") + QString(70 * 1024, QLatin1Char('x')) + QLatin1Char('\n');
    }

    void nextAndPreviousGoRound()
    {
        QFETCH(QString, before);
        const int first = before.isEmpty() ? 0 : 1; // the line of "use warnings;"
        CurrentFolder folder;
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        EditorWindow window(fixture.context);
        RichTextControl &text = window.textControl();
        text.setText(before + QStringLiteral("use warnings;\nwarn \"first\";\nprint 1;\ndie \"second\";\n"));
        QCOMPARE(text.showsLongLinesInPieces(), first > 0);
        window.action(QStringLiteral("mnuRun2"))->trigger();
        runAsTerminal(fixture.launcher.starts.value(0));
        QTRY_VERIFY_WITH_TIMEOUT(text.marks().kindsAt(first + 3) & TextMarks::Error, 30000);
        QCOMPARE(text.marks().kindsAt(first + 1), TextMarks::Kinds(TextMarks::Warning));

        text.goToLine(first + 3);
        window.action(QStringLiteral("mnuNextError"))->trigger();
        QCOMPARE(text.caretLine(), first + 1); // round from the last
        QVERIFY2(window.hint().contains(QStringLiteral("first")), qPrintable(window.hint()));
        window.action(QStringLiteral("mnuPPrevError"))->trigger();
        QCOMPARE(text.caretLine(), first + 3);
        QVERIFY2(window.hint().contains(QStringLiteral("second")), qPrintable(window.hint()));

        window.action(QStringLiteral("mnuClearMarks"))->trigger();
        QCOMPARE(text.marks().kindsAt(first + 3), TextMarks::Kinds());
        text.goToLine(first + 2);
        text.setSelStart(text.selStart() + 1);
        const int caret = text.selStart();
        window.action(QStringLiteral("mnuNextError"))->trigger();
        QCOMPARE(text.selStart(), caret);
        QCOMPARE(window.hint(), QStringLiteral("No error marks"));
    }

    // The hint line shows the messages of the mark under the caret wherever edits moved it; when
    // removing lines brings two marks onto one line, it shows the messages of both.
    void hintsFollowTheirMarksThroughEdits()
    {
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        EditorWindow window(fixture.context);
        window.show(); // the caret's moves are told when the control paints
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RichTextControl &text = window.textControl();
        text.setText(QStringLiteral("a;\nb;\nc;\nd;\ne;\nf;\n"));
        using perlmessages::Message;
        window.errorMarks().show({Message{QString(), 2, QStringLiteral("about b"), perlmessages::Severity::Error},
                                  Message{QString(), 5, QStringLiteral("about e"), perlmessages::Severity::Warning},
                                  Message{QStringLiteral("Other.pm"), 3, QStringLiteral("elsewhere"),
                                          perlmessages::Severity::Error, true}});
        QCOMPARE(text.marks().markedLines(TextMarks::AllKinds), (QList<int>{1, 4}));

        text.setCursorPosition(0, 0);
        text.insert(QStringLiteral("new 1;\nnew 2;\n"));
        QCOMPARE(text.marks().markedLines(TextMarks::AllKinds), (QList<int>{3, 6}));
        text.goToLine(6);
        QTRY_COMPARE(window.hint(), QStringLiteral("about e"));
        text.goToLine(3);
        QTRY_COMPARE(window.hint(), QStringLiteral("about b"));

        // Lines 3 to 6 ("b;" up to "e;") become one.
        text.setSelection(3, 1, 6, 1);
        text.removeSelectedText();
        QCOMPARE(text.marks().markedLines(TextMarks::AllKinds), (QList<int>{3}));
        text.goToLine(0);
        text.goToLine(3);
        QTRY_COMPARE(window.hint(), QStringLiteral("about b  about e"));
        window.action(QStringLiteral("mnuNextError"))->trigger();
        QCOMPARE(text.caretLine(), 3);
    }
};

QTEST_MAIN(TestErrorMarks)
#include "tst_errormarks.moc"
