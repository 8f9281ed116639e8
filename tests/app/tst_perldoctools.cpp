/*
 * Drives the editor window's Perl documentation command through Qt Test. Each test builds an
 * editor over an EditorFixture, copies the documentation script into the fixture's program folder,
 * puts text and a caret or selection into the text control, and triggers the action named
 * mnuPerlDoc. The data-driven test checks the F1 shortcut, the window caption, and that the
 * browser eventually shows the expected text with no prompt raised. The other test checks that Esc
 * in the documentation window hides it and hands the focus back to the script.
 */
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>

// Help > Perl Documentation in the editor: F1 on the word under the caret, or on the selection,
// opens its documentation; Esc gives the focus back to the script.
class TestPerlDocTools : public QObject {
    Q_OBJECT
private slots:
    void f1ShowsTheWordUnderTheCaret_data();
    void f1ShowsTheWordUnderTheCaret();
    void escapeGivesTheScriptTheFocus();

private:
    // Copies the Perl script from the source tree into the fixture's program folder so that the
    // command finds it there. A QVERIFY inside a helper returns only from the helper, so a failed
    // copy marks the test failed while the caller carries on.
    static void deliverScript(EditorFixture &fixture)
    {
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/dist/perldoc-html.pl"),
                            QDir(fixture.programFolder.path()).filePath(QStringLiteral("perldoc-html.pl"))));
    }
};

void TestPerlDocTools::f1ShowsTheWordUnderTheCaret_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index"); // characters into the line
    QTest::addColumn<int>("selection"); // characters selected from there; 0 for none
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shows");
    QTest::newRow("function")
        << "use strict;\nmy $s = substr($x, 1);\n" << 1 << 10 << 0 << "substr" << "substr EXPR,OFFSET";
    // The index counts characters, not bytes, so each accented letter counts once and 20 lands on
    // the $ of $_. Counting UTF-8 bytes would put it two further along.
    QTest::newRow("after a multi-byte character")
        << "my $s = \"\u00e9\u00e9\"; print $_;\n" << 0 << 20 << 0 << "$_" << "$ARG";
    // From index 4, ten characters cover exactly File::Temp, so the selection, not a word, becomes
    // the caption.
    QTest::newRow("selection") << "use File::Temp;\n" << 0 << 4 << 10 << "File::Temp" << "File::Temp - return name";
}

void TestPerlDocTools::f1ShowsTheWordUnderTheCaret()
{
    QFETCH(QString, script);
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(int, selection);
    QFETCH(QString, caption);
    QFETCH(QString, shows);
    EditorFixture fixture;
    fixture.skipFirstRunTipsAndWelcome();
    deliverScript(fixture);
    EditorWindow window(fixture.context);
    RichTextControl &text = window.textControl();
    text.setText(script);
    // A nonzero count selects that many characters on the same line; zero only places the caret.
    if (selection)
        text.setSelection(line, index, line, index + selection);
    else
        text.setCursorPosition(line, index);

    QAction *command = window.action(QStringLiteral("mnuPerlDoc"));
    QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F1));
    command->trigger();
    QWidget *docs = window.findChild<QWidget *>(QStringLiteral("PerlDocWindow"));
    QVERIFY(docs && docs->isVisible());
    QCOMPARE(docs->windowTitle(), QStringLiteral("Perl Documentation: ") + caption);
    auto *shown = docs->findChild<QTextBrowser *>(QStringLiteral("perlDocText"));
    // The text may arrive after trigger returns, so the check polls for up to 30 seconds instead
    // of checking once.
    QTRY_VERIFY_WITH_TIMEOUT(shown->toPlainText().contains(shows), 30000);
    // Any message raised through the fixture's prompts during the lookup fails the test.
    QVERIFY(fixture.prompts.messages.isEmpty());
}

void TestPerlDocTools::escapeGivesTheScriptTheFocus()
{
    EditorFixture fixture;
    fixture.skipFirstRunTipsAndWelcome();
    deliverScript(fixture);
    EditorWindow window(fixture.context);
    window.show();
    // The later active-window and focus checks need a shown, active editor to start from.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.textControl().setText(QStringLiteral("print qw(a b);\n"));
    // Index 7 is the w of qw, so the word under the caret is the quote operator.
    window.textControl().setCursorPosition(0, 7);
    window.action(QStringLiteral("mnuPerlDoc"))->trigger();
    QWidget *docs = window.findChild<QWidget *>(QStringLiteral("PerlDocWindow"));
    QTRY_COMPARE(QApplication::activeWindow(), docs);
    // The key goes to whichever widget holds the focus inside the documentation window, so Esc is
    // handled there and not by the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!docs->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_VERIFY(window.textControl().hasFocus());
}

QTEST_MAIN(TestPerlDocTools)
#include "tst_perldoctools.moc"
