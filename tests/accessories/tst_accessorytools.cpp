/*
 * Exercises the scratch pad and the clipboard manager through an editor window built on
 * EditorFixture. Every test makes a fresh Editor, opens the accessories through the window's
 * actions or toolbar buttons, and checks their text, visibility, the fixture's clipboard content
 * and the editor's text. The scratch pad is looked up among the application's top-level windows,
 * while the clipboard manager is found as a child of the editor window.
 */
#include "accessories/clipboardmanager.h"
#include "accessories/scratchpad.h"
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Members are built in declaration order, so the fixture exists before the window is made from its
// context.
struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    // Returns the first scratch pad among the top-level widgets; nullptr means none has been made
    // yet, which sendWithoutSelectionChangesNothing relies on.
    ScratchpadWindow *scratchpad() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *pad = qobject_cast<ScratchpadWindow *>(widget))
                return pad;
        }
        return nullptr;
    }
    // Dereferences scratchpad() without a check, so it needs a scratch pad to exist already.
    QPlainTextEdit *sp1() const { return scratchpad()->findChild<QPlainTextEdit *>(QStringLiteral("sp1")); }
    void select(int start, int length)
    {
        window.textControl().setSelStart(start);
        window.textControl().setSelLength(length);
    }
    // Looks up an action of the scratch pad by object name; the pad must exist and hold an action
    // of that name.
    void trigger(const char *name) { scratchpad()->findChild<QAction *>(QLatin1String(name))->trigger(); }
};

} // namespace

class TestAccessoryTools : public QObject {
    Q_OBJECT
private slots:
    void entryPointsShowIt_data();
    void entryPointsShowIt();
    void sendToScratchpadAppendsWithoutShowing();
    void sendWithoutSelectionChangesNothing();
    void hideKeepsTextExitDiscardsIt_data();
    void hideKeepsTextExitDiscardsIt();
    void editMenu_data();
    void editMenu();
    void importReplacesTheEditorsSelection();
    void mouseOverTextSetsTheHint();
    void clipboardManagerEntryPointsReloadThePrimaryText_data();
    void clipboardManagerEntryPointsReloadThePrimaryText();
};

void TestAccessoryTools::entryPointsShowIt_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Tools > Scratch Pad") << QStringLiteral("mnuscrp");
    QTest::newRow("toolbar Image1") << QStringLiteral("Image1");
}

void TestAccessoryTools::entryPointsShowIt()
{
    QFETCH(QString, entry);
    Editor editor;
    // An entry that names a window action is triggered; otherwise it is taken as the object name
    // of a toolbar button and clicked.
    if (QAction *item = editor.window.action(entry))
        item->trigger();
    else
        editor.window.findChild<QToolButton *>(entry)->click();
    QVERIFY(editor.scratchpad());
    QVERIFY(editor.scratchpad()->isVisible());
    QCOMPARE(editor.scratchpad()->objectName(), QStringLiteral("Scratch"));
    QCOMPARE(editor.scratchpad()->windowTitle(), QStringLiteral("ScratchPad"));
    QCOMPARE(editor.window.action(QStringLiteral("mnuscrp"))->shortcut(), QKeySequence(Qt::Key_F2));
}

void TestAccessoryTools::sendToScratchpadAppendsWithoutShowing()
{
    Editor editor;
    editor.window.textControl().setText(QStringLiteral("first second\r\nthird"));
    // The first six characters are "first ", trailing blank included.
    editor.select(0, 6);
    editor.window.action(QStringLiteral("mnuSendto"))->trigger();
    QVERIFY(editor.scratchpad());
    QVERIFY(!editor.scratchpad()->isVisible());
    // From 6, thirteen characters reach the end ("second\r\nthird"), so appended to "first " they
    // rebuild the whole text while the pad stays hidden.
    editor.select(6, 13);
    editor.window.action(QStringLiteral("mnuSendto"))->trigger();
    QCOMPARE(editor.scratchpad()->text(), QStringLiteral("first second\r\nthird"));
}

void TestAccessoryTools::sendWithoutSelectionChangesNothing()
{
    Editor editor;
    editor.window.textControl().setText(QStringLiteral("text"));
    // With nothing selected and no pad yet, sending makes no pad; once the pad exists, an empty
    // send still leaves its text empty.
    editor.window.action(QStringLiteral("mnuSendto"))->trigger();
    QVERIFY(!editor.scratchpad());
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    editor.window.action(QStringLiteral("mnuSendto"))->trigger();
    QCOMPARE(editor.scratchpad()->text(), QString());
}

void TestAccessoryTools::hideKeepsTextExitDiscardsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("textAfterwards");
    QTest::newRow("File > Hide") << QStringLiteral("mnuHidlw") << QStringLiteral("kept");
    QTest::newRow("File > Exit") << QStringLiteral("MnuSPclose") << QString();
    QTest::newRow("close box") << QStringLiteral("close") << QString();
}

void TestAccessoryTools::hideKeepsTextExitDiscardsIt()
{
    QFETCH(QString, how);
    QFETCH(QString, textAfterwards);
    Editor editor;
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    editor.sp1()->setPlainText(QStringLiteral("kept"));
    // The close box is stood for by closing the window; the menu rows go through the pad's own
    // actions.
    if (how == QLatin1String("close"))
        editor.scratchpad()->close();
    else
        editor.trigger(how.toLatin1().constData());
    // Runs pending deferred deletions so a pad deleted on closing is really gone; the check below
    // accepts either no pad or a hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor.scratchpad() || !editor.scratchpad()->isVisible());
    // Opening again shows whether the text lived on: Hide keeps "kept", while Exit and the close
    // box give an empty pad.
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    QCOMPARE(editor.scratchpad()->text(), textAfterwards);
}

void TestAccessoryTools::editMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("selectionLength"); // of "hello world", from 0
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    // The clipboard starts as "old", so pasting over the five-character selection gives "old
    // world" and clear leaves the clipboard unchanged.
    QTest::newRow("cut") << QStringLiteral("mnuCopy(0)") << 5 << QStringLiteral(" world") << QStringLiteral("hello");
    QTest::newRow("copy") << QStringLiteral("mnuCopy(1)") << 5 << QStringLiteral("hello world") << QStringLiteral("hello");
    // An empty selection still writes the clipboard, so it ends empty instead of keeping "old".
    QTest::newRow("cut nothing empties the clipboard") << QStringLiteral("mnuCopy(0)") << 0 << QStringLiteral("hello world")
                                                       << QString();
    QTest::newRow("copy nothing empties the clipboard") << QStringLiteral("mnuCopy(1)") << 0
                                                        << QStringLiteral("hello world") << QString();
    QTest::newRow("paste over the selection") << QStringLiteral("mnuCopy(2)") << 5 << QStringLiteral("old world")
                                              << QStringLiteral("old");
    QTest::newRow("clear") << QStringLiteral("mnuClr") << 5 << QString() << QStringLiteral("old");
}

void TestAccessoryTools::editMenu()
{
    QFETCH(QString, item);
    QFETCH(int, selectionLength);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    Editor editor;
    editor.fixture.clipboard.content = QStringLiteral("old");
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    editor.sp1()->setPlainText(QStringLiteral("hello world"));
    QTextCursor cursor = editor.sp1()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(selectionLength, QTextCursor::KeepAnchor);
    editor.sp1()->setTextCursor(cursor);
    editor.trigger(item.toLatin1().constData());
    QCOMPARE(editor.scratchpad()->text(), text);
    QCOMPARE(editor.fixture.clipboard.content, clipboard);
}

void TestAccessoryTools::importReplacesTheEditorsSelection()
{
    Editor editor;
    editor.window.textControl().setText(QStringLiteral("keep REPLACE keep"));
    // Five characters in and seven long is "REPLACE"; import puts the pad's text in its place,
    // line break included, and the saved flag must read NO afterwards.
    editor.select(5, 7);
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    editor.scratchpad()->setText(QStringLiteral("line one\r\nline two"));
    editor.trigger("mnuImport");
    QCOMPARE(editor.window.textControl().text(), QStringLiteral("keep line one\r\nline two keep"));
    QCOMPARE(editor.window.document().state().savedFlag(), QStringLiteral("NO"));
}

void TestAccessoryTools::mouseOverTextSetsTheHint()
{
    Editor editor;
    editor.window.action(QStringLiteral("mnuscrp"))->trigger();
    // A buttonless move at (5, 5) is sent straight to the text area's viewport, where hovering
    // sets the editor window's hint.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.sp1()->viewport(), &move);
    QCOMPARE(editor.window.hint(), QStringLiteral("Scratch Pad Text Area"));
}

void TestAccessoryTools::clipboardManagerEntryPointsReloadThePrimaryText_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Edit > Clipboard") << QStringLiteral("mnuClipB");
    QTest::newRow("right-button Clipboard") << QStringLiteral("mnuPClipboard");
    QTest::newRow("toolbar Image13") << QStringLiteral("Image13");
}

void TestAccessoryTools::clipboardManagerEntryPointsReloadThePrimaryText()
{
    QFETCH(QString, entry);
    Editor editor;
    const auto open = [&] {
        if (QAction *item = editor.window.action(entry))
            item->trigger();
        else
            editor.window.findChild<QToolButton *>(entry)->click();
    };
    editor.fixture.clipboard.content = QStringLiteral("first");
    open();
    auto *manager = editor.window.findChild<ClipboardManagerWindow *>(QStringLiteral("Form1"));
    QVERIFY(manager && manager->isVisible());
    QCOMPARE(manager->primaryText(), QStringLiteral("first"));
    // Hiding keeps the same manager, so opening again must reuse it, leaving one child, and reload
    // the clipboard's new content.
    manager->hide();
    editor.fixture.clipboard.content = QStringLiteral("second");
    open();
    QCOMPARE(editor.window.findChildren<ClipboardManagerWindow *>().size(), 1);
    QCOMPARE(manager->primaryText(), QStringLiteral("second"));
}

QTEST_MAIN(TestAccessoryTools)
#include "tst_accessorytools.moc"
