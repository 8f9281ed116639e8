/*
 * Exercises Highlight Sub, which selects a brace block, and Goto Line through a real
 * EditorWindow's menu actions, toolbar buttons and the Goto window's named controls.
 * NavigationFixture builds one window, records its hint signals, and renders the selection and the
 * prompts as strings. A Goto window that was used to go to a line is deleted, while a cancelled
 * one is kept; goTo therefore flushes deferred deletions before the tests check whether the window
 * still exists. Typed line numbers count from 1, and results are compared as caret positions in
 * the text.
 */
#include "app/editorwindow.h"
#include "captioncheck.h"
#include "document/richtextcontrol.h"
#include "editing/gotowindow.h"
#include "editing/searchcommands.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Highlight Sub and Goto Line on a real main window.
struct NavigationFixture {
    // Declared first because the window is built from its context.
    EditorFixture fixture;
    EditorWindow window{fixture.context};
    QStringList hints;
    QList<int> pointers; // the text control's pointer at each message
    QMetaObject::Connection hintRecorder =
        QObject::connect(&window, &EditorWindow::hintChanged, &window, [this](const QString &hint) { hints << hint; });
    SearchCommands &commands = *window.findChild<SearchCommands *>();
    RichTextControl &text = window.textControl();

    QString selection() const { return QStringLiteral("%1+%2").arg(text.selStart()).arg(text.selLength()); }
    QStringList messages() const
    {
        QStringList texts;
        for (const Prompts::Message &message : fixture.prompts.messages)
            texts << message.title + QLatin1String(": ") + message.text;
        return texts;
    }
    // Returns null whenever no Goto window exists, which lets the tests tell a discarded window
    // from a merely hidden one.
    GotoWindow *gotoWindow() const { return window.findChild<GotoWindow *>(QStringLiteral("frmGoto")); }
    // Opens the window through the Goto Line action, types the number, and clicks Command2 to go
    // there.
    void goTo(const QString &typed)
    {
        window.action(QStringLiteral("mnuGotoL"))->trigger();
        GotoWindow *dialog = gotoWindow();
        dialog->findChild<QLineEdit *>(QStringLiteral("Linetogo"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        // Processes pending deleteLater requests so that a used window is actually gone when the
        // call returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The brace after "sub a" is at 6, the inner one at 16, the quoted "}" at 25 and the following "}"
// at 29.
const QString Quoted = QStringLiteral("sub a { if ($x) { print \"}\"; } }");
const QString NoSub = QStringLiteral("Velmora Editor: There is no sub selected.  Highlight or put the cursor before any { and try again");

class TestSubGoto : public QObject {
    Q_OBJECT
private slots:
    void highlightSub_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("messages");
        // The quoted "}" closes the inner block early.
        QTest::newRow("menu, quoted brace") << "mnuFindSub" << Quoted << 6 << 0 << "6+24" << QStringList();
        QTest::newRow("toolbar, brace selected") << "Image25" << Quoted << 6 << 1 << "6+24" << QStringList();
        // With no selection, one character is selected to be tested. "s" is not "{", so the
        // message is shown and 0+1 stays selected.
        QTest::newRow("caret at sub") << "mnuFindSub" << Quoted << 0 << 0 << "0+1" << QStringList{NoSub};
        // The walk reaches the end of "{ {" without a closing brace and leaves the caret at 3, the
        // length of the text.
        QTest::newRow("no closing brace") << "mnuFindSub" << "{ {" << 0 << 0 << "3+0"
                                          << QStringList{"Velmora Editor: No matching bracket!"};
    }
    void highlightSub()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, selection);
        QFETCH(QStringList, messages);
        NavigationFixture f;
        f.text.setText(text);
        f.text.setSelStart(selStart);
        f.text.setSelLength(selLength);
        // An entry that names no action is a toolbar button.
        if (QAction *item = f.window.action(entry))
            item->trigger();
        else
            f.window.findChild<QToolButton *>(entry)->click();
        QCOMPARE(f.selection(), selection);
        QCOMPARE(f.messages(), messages);
        // Highlight Sub sets "Searching..." once and never clears it, unlike Find Next.
        QCOMPARE(f.hints, QStringList{"Searching..."});
        QCOMPARE(f.window.hint(), QStringLiteral("Searching..."));
        // The busy pointer is gone afterwards, even when a message was shown.
        QVERIFY(!f.text.busyPointer());
    }

    void paletteWalkLeavesHintLineAlone()
    {
        NavigationFixture f;
        f.text.setText(QStringLiteral("{}"));
        // The quiet variant selects the block but emits no hint.
        f.commands.highlightSubQuietly();
        QCOMPARE(f.selection(), QStringLiteral("0+2"));
        QVERIFY(f.hints.isEmpty());
    }

    void goToLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret"); // -1: "No such line number"
        // Lines: 0 "one" at 0, 1 "two" at 5, 2 "three" at 10, 3 "" at 17.
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("3") << "3" << 10;
        // The typed number minus one is rounded half to even: 2.5 - 1 = 1.5 becomes line index 2,
        // and that line, "three", starts at 10.
        QTest::newRow("2.5 rounds to the third line") << "2.5" << 10;
        // 3.5 - 1 = 2.5 also rounds to 2.
        QTest::newRow("3.5 too") << "3.5" << 10;
        QTest::newRow("last, empty line") << "4" << 17;
        // 0 gives index -1, which names the caret's own line; the caret at 7 is in "two", which
        // starts at 5.
        QTest::newRow("0: start of the caret's line") << "0" << 5;
        // There are four lines, counting the empty one after the last CR LF, so 5 names no line.
        QTest::newRow("one past the last line") << "5" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("not a number") << "x" << -1;
        QTest::newRow("negative") << "-1" << -1;
    }
    void goToLine()
    {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        NavigationFixture f;
        f.text.setText(QStringLiteral("one\r\ntwo\r\nthree\r\n"));
        // Position 7 lies inside "two"; when the number is rejected, the caret must stay there.
        f.text.setSelStart(7);
        f.goTo(typed);
        if (caret < 0) {
            QCOMPARE(f.messages(), QStringList{"Velmora Editor: No such line number"});
            QCOMPARE(f.text.selStart(), 7);
        } else {
            QCOMPARE(f.messages(), QStringList());
            QCOMPARE(f.selection(), QStringLiteral("%1+0").arg(caret));
        }
        // Used either way: discarded, so it opens empty next time.
        QVERIFY(!f.gotoWindow());
        f.window.action(QStringLiteral("mnuGotoL"))->trigger();
        QCOMPARE(f.gotoWindow()->findChild<QLineEdit *>(QStringLiteral("Linetogo"))->text(), QString());
    }

    void cancelKeepsTheTypedNumber()
    {
        NavigationFixture f;
        // The toolbar button Image26 opens the same Goto window as the menu action.
        f.window.findChild<QToolButton *>(QStringLiteral("Image26"))->click();
        GotoWindow *dialog = f.gotoWindow();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Goto Line #"));
        dialog->findChild<QLineEdit *>(QStringLiteral("Linetogo"))->setText(QStringLiteral("12"));
        // Command1 hides the window without deleting it, so reopening returns the same instance
        // with "12" still typed.
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QVERIFY(!dialog->isVisible());
        f.window.action(QStringLiteral("mnuGotoL"))->trigger();
        QCOMPARE(f.gotoWindow(), dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("Linetogo"))->text(), QStringLiteral("12"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    }

    // The window opens with the focus in the box: typing a number and Enter goes there.
    void typedNumberAndEnterGo()
    {
        NavigationFixture f;
        f.text.setText(QStringLiteral("one\r\ntwo\r\nthree\r\n"));
        f.window.show();
        f.window.action(QStringLiteral("mnuGotoL"))->trigger();
        GotoWindow *dialog = f.gotoWindow();
        // The focus check and the key events need the dialog to be active.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(cutCaptions(dialog), QStringList());
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("Linetogo"));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("3"));
        // Enter in the box goes to the line like Command2 does: "3" means the line "three", which
        // starts at 10.
        QTest::keyClick(box, Qt::Key_Return);
        // Going to the line discards the window, so deferred deletions are flushed before checking
        // that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.selection(), QStringLiteral("10+0"));
        QCOMPARE(f.messages(), QStringList());
        QVERIFY(!f.gotoWindow());
    }

    void wrappedLinesCountWhileWrapping()
    {
        NavigationFixture f;
        // Shown and exposed so that the control has a width at which to wrap the 2000-character
        // paragraph.
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        const QString paragraph = QStringLiteral("word ").repeated(400);
        f.text.setText(paragraph + QStringLiteral("\r\nlast"));
        f.text.setWrapping(true);
        // Position paragraph.size() + 2 is the first character of "last", just after the CR LF.
        const int lastLine = f.text.getLineFromChar(int(paragraph.size()) + 2);
        QVERIFY(lastLine > 1); // the paragraph shows on several lines
        // getLineFromChar counts from 0 while typed numbers count from 1, hence the + 1.
        f.goTo(QString::number(lastLine + 1));
        QCOMPARE(f.selection(), QStringLiteral("%1+0").arg(paragraph.size() + 2));
        // The second display line starts inside the paragraph.
        f.goTo(QStringLiteral("2"));
        QVERIFY(f.text.selStart() > 0 && f.text.selStart() < paragraph.size());
        QCOMPARE(f.text.getLineFromChar(f.text.selStart()), 1);
        QCOMPARE(f.text.getLineFromChar(f.text.selStart() - 1), 0);
    }
};

QTEST_MAIN(TestSubGoto)
#include "tst_subgoto.moc"
