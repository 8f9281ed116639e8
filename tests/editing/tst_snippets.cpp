/*
 * Checks the fixed text fragments bound to Ctrl key sequences and the user-defined phrases taken
 * from the preferences. Each test builds its own EditorWindow over a fresh EditorFixture, drives
 * it through key sequences or named menu actions, and reads the text control back. A user phrase
 * follows the preferences dialog's unsaved field while that dialog is open, and returns to the
 * stored value once the dialog is cancelled.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

class TestSnippets : public QObject {
    Q_OBJECT
private slots:
    void stockFragmentReplacesTheSelection_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("fragment");
        // The expected fragments are C++ literals with escapes, so this one holds a backslash
        // followed by n, a quote and a semicolon, not a line break.
        QTest::newRow("Ctrl+L") << QKeySequence("Ctrl+L") << "\\n\";";
        QTest::newRow("Ctrl+R") << QKeySequence("Ctrl+R") << "print MAIL \"";
        QTest::newRow("Ctrl+P") << QKeySequence("Ctrl+P") << "print \"";
        QTest::newRow("Ctrl+D") << QKeySequence("Ctrl+D") << "die;";
        QTest::newRow("Ctrl+K") << QKeySequence("Ctrl+K") << "######";
        QTest::newRow("Ctrl+S") << QKeySequence("Ctrl+S") << "sub ";
        QTest::newRow("Ctrl+H") << QKeySequence("Ctrl+H") << "print \"Content-type: text/html\\n\\n\";";
        QTest::newRow("Ctrl+I") << QKeySequence("Ctrl+I") << "if (";
        QTest::newRow("Ctrl+E") << QKeySequence("Ctrl+E") << "exit;";
    }
    void stockFragmentReplacesTheSelection()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, fragment);
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        // Shown and exposed so that the key sequence, sent to the focused text control, reaches
        // the window's shortcuts.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RichTextControl *text = &window.textControl();
        text->setText(QStringLiteral("x abc y"));
        text->setSelStart(2);
        text->setSelLength(3);
        text->setFocus();
        // The selection covers "abc" from 2 to 5, so the fragment replaces it and the caret lands
        // right after the fragment with nothing selected.
        QTest::keySequence(text, keys);
        QCOMPARE(text->text(), QStringLiteral("x ") + fragment + QStringLiteral(" y"));
        QCOMPARE(text->selStart(), 2 + fragment.size());
        QCOMPARE(text->selLength(), 0);
        // Inserting a fragment flags the document as unsaved.
        QCOMPARE(window.document().state().savedFlag(), QStringLiteral("NO"));
    }

    void userPhrasesComeFromThePreferencesAsTheyStand()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        RichTextControl *text = &window.textControl();
        // With the fixture's preferences, the first user key inserts the default "User Defined
        // Key".
        window.action("mnuUserKey1")->trigger();
        QCOMPARE(text->text(), QStringLiteral("User Defined Key"));

        // While the preferences dialog is open, its unsaved text is the phrase.
        window.action("mnuPP")->trigger();
        // The phrase for the third user key is read from the line edit named sc3 in the
        // preferences dialog.
        auto *phrase = window.findChild<QLineEdit *>("sc3");
        phrase->setText(QStringLiteral("use strict;"));
        text->setText(QString());
        window.action("mnuUserKey3")->trigger();
        QCOMPARE(text->text(), QStringLiteral("use strict;"));
        // Cancelled, the edit is gone again.
        window.findChild<QWidget *>("frmPrefs")->findChild<QAbstractButton *>("Command3")->click();
        // The dialog goes away asynchronously, so the check waits until no frmPrefs child remains.
        QTRY_VERIFY(!window.findChild<QWidget *>("frmPrefs"));
        text->setText(QString());
        window.action("mnuUserKey3")->trigger();
        QCOMPARE(text->text(), QStringLiteral("User Defined Key"));
    }

    void storedPhraseOfOneInsertsTheDefault()
    {
        EditorFixture fixture;
        // A stored value of "1" makes the key insert the default phrase rather than the text "1".
        fixture.store.write("Options", "Shortcut Key2", "1");
        EditorWindow window(fixture.context);
        window.action("mnuUserKey2")->trigger();
        QCOMPARE(window.textControl().text(), QStringLiteral("User Defined Key"));
    }
};

QTEST_MAIN(TestSnippets)
#include "tst_snippets.moc"
