/*
 * Drives the Find window and the search commands through a real EditorWindow, the way a user
 * would. Menu actions and toolbar buttons open the window, its named controls are filled and
 * clicked, and the results are read back from four places: the text control's selection, the mark
 * in state.txtStart, the recorded prompts and the hint signals. SearchFixture bundles one window
 * with its test context and records every hint it emits, so each test starts from a fresh editor.
 * Controls are found by object name inside the Find window, so a test opens that window through a
 * command before it touches any field. Selections are compared as "start+length" strings.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "captioncheck.h"
#include "document/richtextcontrol.h"
#include "editing/findwindow.h"
#include "editing/searchcommands.h"
#include "editorfixture.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The Find window and the search commands on a real main window.
struct SearchFixture {
    // Declared before the window because the window is built from its context; members are
    // initialised in declaration order.
    EditorFixture fixture;
    EditorWindow window{fixture.context};
    // Every hintChanged text in the order it was emitted, including the empty strings that clear
    // the hint line.
    QStringList hints;
    QMetaObject::Connection hintRecorder =
        QObject::connect(&window, &EditorWindow::hintChanged, &window, [this](const QString &hint) { hints << hint; });
    // Dereferenced at once, so this relies on the window having its SearchCommands child when the
    // fixture is built; like text, it is bound only after window exists.
    SearchCommands &commands = *window.findChild<SearchCommands *>();
    RichTextControl &text = window.textControl();

    // Looked up by the object name "Find" on every call rather than stored.
    FindWindow *find() const { return window.findChild<FindWindow *>(QStringLiteral("Find")); }
    // Searches inside the Find window, so it dereferences find() and needs that window to exist.
    template <typename T> T *control(const char *name) const { return find()->findChild<T *>(QLatin1String(name)); }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    // Writes the four fields directly, without key events, and the search commands read them as if
    // they had been typed; the replacement defaults to empty.
    void setFields(const QString &phrase, bool matchCase, bool entireFile = false, const QString &replacement = {})
    {
        control<QLineEdit>("FindText")->setText(phrase);
        control<QLineEdit>("Rewith")->setText(replacement);
        control<QCheckBox>("case")->setChecked(matchCase);
        control<QCheckBox>("EntFile")->setChecked(entireFile);
    }
    // Renders the selection as "start+length"; for example, selStart 6 and selLength 5 give "6+5".
    QString selection() const { return QStringLiteral("%1+%2").arg(text.selStart()).arg(text.selLength()); }
    // Joins the title and text of each recorded prompt so that a test compares the whole message
    // as one string.
    QStringList messages() const
    {
        QStringList texts;
        for (const Prompts::Message &message : fixture.prompts.messages)
            texts << message.title + QLatin1String(": ") + message.text;
        return texts;
    }
};

class TestFindWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the commands to run, in order, then where two check boxes should sit and how
    // tall the window is, all in twips. The rows show the toolbar button keeping the layout of
    // whichever command opened the window before it; used first, it gives the Replace layout but
    // with its own height of 2025.
    void layoutsFollowTheOpeningCommand_data()
    {
        QTest::addColumn<QStringList>("entries"); // menu items or toolbar images, in order
        QTest::addColumn<bool>("replaceShown");
        QTest::addColumn<QPoint>("caseAt");   // twips
        QTest::addColumn<QPoint>("entireAt");
        QTest::addColumn<int>("height");
        QTest::newRow("Edit Find") << QStringList{"mnuFnd"} << false << QPoint(120, 600) << QPoint(1920, 600) << 1380;
        QTest::newRow("Edit Replace") << QStringList{"mnuRplc"} << true << QPoint(360, 1080) << QPoint(360, 1440) << 2340;
        QTest::newRow("toolbar first") << QStringList{"Image14"} << true << QPoint(360, 1080) << QPoint(360, 1440) << 2025;
        QTest::newRow("toolbar after Find") << QStringList{"mnuFnd", "Image14"} << false << QPoint(120, 600)
                                            << QPoint(1920, 600) << 1380;
        QTest::newRow("toolbar after Replace") << QStringList{"mnuRplc", "Image14"} << true << QPoint(360, 1080)
                                               << QPoint(360, 1440) << 2340;
    }
    void layoutsFollowTheOpeningCommand()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, replaceShown);
        QFETCH(QPoint, caseAt);
        QFETCH(QPoint, entireAt);
        QFETCH(int, height);
        SearchFixture f;
        f.window.show();
        // An entry that names no action is taken to be a toolbar button with that object name.
        for (const QString &entry : entries) {
            if (QAction *item = f.window.action(entry))
                item->trigger();
            else
                f.window.findChild<QToolButton *>(entry)->click();
        }
        FindWindow *find = f.find();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Search/Find"));
        QVERIFY(!find->isModal());
        // These three controls belong only to the Replace layout.
        for (const char *name : {"Replace", "Command4", "Rewith"})
            QCOMPARE(f.control<QWidget>(name)->isVisible(), replaceShown);
        QCOMPARE(f.control<QWidget>("Command1")->isVisible(), true);
        // The Cancel under "Replace Next" is out of the way, also of the Tab key.
        QCOMPARE(f.control<QWidget>("Command2")->isVisible(), !replaceShown);
        // A caption that needs more room than its twips may push the controls right of it.
        for (const auto &[name, at] : {std::pair{"case", caseAt}, std::pair{"EntFile", entireAt}}) {
            const QPoint pos = f.control<QWidget>(name)->pos();
            QCOMPARE(pos.y(), twipsToPixelsY(find, at.y()));
            QVERIFY(pos.x() >= twipsToPixelsX(find, at.x()));
        }
        // The height must match its twips exactly, while the width only has a lower bound of 5760
        // twips, since captions may widen the window.
        QCOMPARE(find->height(), twipsToPixelsY(find, height));
        QVERIFY(find->width() >= twipsToPixelsX(find, 5760));
        // No caption of any control may be clipped, in either layout.
        QCOMPARE(cutCaptions(find), QStringList());
    }

    // Whichever control has the focus, Enter runs Find Next and Esc hides the window.
    void enterFindsNextAndEscHides_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter in the phrase") << "FindText" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in the replacement") << "Rewith" << int(Qt::Key_Enter);
        QTest::newRow("Enter on a check box") << "EntFile" << int(Qt::Key_Return);
        QTest::newRow("Esc in the phrase") << "FindText" << int(Qt::Key_Escape);
        QTest::newRow("Esc on a check box") << "case" << int(Qt::Key_Escape);
    }
    void enterFindsNextAndEscHides()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        SearchFixture f;
        // The first word differs only in case, so with Match Case off the first Find Next selects
        // it as 0+5.
        f.text.setText(QStringLiteral("Print print"));
        f.window.show();
        // Opened through the Replace command so that the replacement field exists and can take the
        // focus.
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        // Key events reach the Find window only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(f.find()));
        QTest::keyClicks(f.control<QWidget>("FindText"), QStringLiteral("print"));
        QWidget *focused = f.control<QWidget>(qPrintable(focus));
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key(key));
        // Esc must leave the selection untouched at 0+0, while Enter selects the match and keeps
        // the window open.
        if (key == Qt::Key_Escape) {
            QVERIFY(!f.find()->isVisible());
            QCOMPARE(f.selection(), QStringLiteral("0+0"));
        } else {
            QVERIFY(f.find()->isVisible());
            QCOMPARE(f.selection(), QStringLiteral("0+5"));
        }
        // Even with the focus in the replacement field, Enter runs Find Next and not a
        // replacement, so the text is unchanged.
        QCOMPARE(f.text.text(), QStringLiteral("Print print"));
        QCOMPARE(f.messages(), QStringList());
    }

    void everyShowingPutsTheFocusOnThePhrase()
    {
        SearchFixture f;
        f.window.show();
        // Both commands show the same window. After each showing the phrase field must hold the
        // focus, even though the focus was moved to a check box before the previous Esc.
        for (const char *command : {"mnuFnd", "mnuRplc"}) {
            f.window.action(QLatin1String(command))->trigger();
            QVERIFY(QTest::qWaitForWindowActive(f.find()));
            QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("FindText"));
            f.control<QWidget>("case")->setFocus();
            QTest::keyClick(f.control<QWidget>("case"), Qt::Key_Escape);
            QVERIFY(!f.find()->isVisible());
        }
    }

    void cancelHidesAndTheFieldsStay()
    {
        SearchFixture f;
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        f.setFields(QStringLiteral("print"), true, true, QStringLiteral("say"));
        // Command3 hides the window without clearing any field.
        f.click("Command3");
        QVERIFY(!f.find()->isVisible());
        // Reopening through the Find command shows the phrase and the Match Case setting that were
        // entered under Replace.
        f.window.action(QStringLiteral("mnuFnd"))->trigger();
        QVERIFY(f.find()->isVisible());
        QCOMPARE(f.control<QLineEdit>("FindText")->text(), QStringLiteral("print"));
        QVERIFY(f.control<QCheckBox>("case")->isChecked());
        QTest::keyClick(f.find(), Qt::Key_Escape);
        QVERIFY(!f.find()->isVisible());
        // Opening and closing several times leaves exactly one FindWindow child, which is why the
        // fields persist.
        QCOMPARE(f.window.findChildren<FindWindow *>().size(), 1);
    }

    // 'Print print' searched for "print", repeatedly: each step is a selection or a message.
    void findNextSteps_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("entireFile");
        QTest::addColumn<QStringList>("steps");    // "N" Find Next, "A" Find Again (F3)
        QTest::addColumn<QStringList>("expected"); // selection after each, or "not found"
        // Without Match Case, "Print" at 0 and "print" at 6 both match; with Match Case only the
        // second one does.
        QTest::newRow("without case") << false << false << QStringList{"N", "N", "N"}
                                      << QStringList{"0+5", "6+5", "not found"};
        QTest::newRow("with case") << true << false << QStringList{"N", "N"} << QStringList{"6+5", "not found"};
        // With Search Entire File, each Find Next restarts at 0, so two clicks give 0+5 twice.
        // Find Again then continues from the mark 5 (0 plus the phrase length 5) and finds 6+5,
        // and after that finds nothing.
        QTest::newRow("entire file, then F3") << false << true << QStringList{"N", "N", "A", "A"}
                                              << QStringList{"0+5", "0+5", "6+5", "not found"};
    }
    void findNextSteps()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, entireFile);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        SearchFixture f;
        f.text.setText(QStringLiteral("Print print"));
        f.window.action(QStringLiteral("mnuFnd"))->trigger();
        f.setFields(QStringLiteral("print"), matchCase, entireFile);
        for (int i = 0; i < steps.size(); ++i) {
            // Cleared before each step so that each comparison sees only the prompts of that step.
            f.fixture.prompts.messages.clear();
            if (steps[i] == QLatin1String("N"))
                f.click("Command1");
            else
                f.window.action(QStringLiteral("mnuAgain"))->trigger();
            if (expected[i] == QLatin1String("not found")) {
                QCOMPARE(f.messages(), QStringList{"Velmora Editor: Phrase Not Found"});
                // After a failed search the mark sits at the end of the 11-character text.
                QCOMPARE(f.window.state.txtStart, 11);
            } else {
                QCOMPARE(f.messages(), QStringList());
                QCOMPARE(f.selection(), expected[i]);
            }
        }
    }

    void findNextWritesTheHintLineButFindAgainDoesNot()
    {
        SearchFixture f;
        f.text.setText(QStringLiteral("a b a"));
        f.window.action(QStringLiteral("mnuFnd"))->trigger();
        f.setFields(QStringLiteral("a"), false);
        f.click("Command1");
        // Find Next sets "Searching for" and then clears it with an empty hint, so the hint line
        // ends up empty.
        QCOMPARE(f.hints, (QStringList{"Searching for", ""}));
        QCOMPARE(f.window.hint(), QString());
        f.hints.clear();
        // The first match at 0 left the mark at 1, so Find Again finds the "a" at 4, and it emits
        // no hint at all.
        f.window.action(QStringLiteral("mnuAgain"))->trigger();
        QCOMPARE(f.selection(), QStringLiteral("4+1"));
        QCOMPARE(f.hints, QStringList());
    }

    void findAgainBeforeAnyFindUsesTheEmptyFields()
    {
        SearchFixture f;
        f.text.setText(QStringLiteral("abc"));
        // The phrase field is empty, and an empty phrase matches with length 0 at the mark. Find
        // Again therefore selects 2+0, keeps the mark at 2 and shows no prompt.
        f.window.state.txtStart = 2;
        f.window.action(QStringLiteral("mnuAgain"))->trigger();
        QCOMPARE(f.selection(), QStringLiteral("2+0"));
        QCOMPARE(f.window.state.txtStart, 2);
        QVERIFY(f.fixture.prompts.messages.isEmpty());
        // Find Again does not show the Find window.
        QVERIFY(!f.find()->isVisible());
    }

    void replaceNextReplacesOneMatchAtATime()
    {
        SearchFixture f;
        f.text.setText(QStringLiteral("abab"));
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        f.setFields(QStringLiteral("ab"), true, false, QStringLiteral("x"));
        // The first "ab" is replaced, and the mark becomes its position plus the replacement
        // length: 0 + 1 = 1.
        f.click("Replace");
        QCOMPARE(f.text.text(), QStringLiteral("xab"));
        QCOMPARE(f.window.state.txtStart, 1);
        // From mark 1 the second "ab" starts at 1 and becomes "x", giving "xx"; the document is
        // then flagged as unsaved.
        f.click("Replace");
        QCOMPARE(f.text.text(), QStringLiteral("xx"));
        QCOMPARE(f.window.document().state().savedFlag(), QStringLiteral("NO"));
        // No "ab" is left, so the third click only reports that the phrase was not found.
        f.click("Replace");
        QCOMPARE(f.messages(), QStringList{"Velmora Editor: Phrase Not Found"});
    }

    void replaceAllReplacesUpToTheEndOfTheGrownText()
    {
        SearchFixture f;
        f.text.setText(QStringLiteral("aaa"));
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        f.setFields(QStringLiteral("A"), false, true, QStringLiteral("xyz"));
        f.window.state.txtStart = 2; // "Search Entire File" starts at 0 anyway
        // Without Match Case each "a" matches "A". The scan resumes after each inserted "xyz", so
        // it replaces at 0, 3 and 6 in the growing text and then reports the end of the file.
        f.click("Command4");
        QCOMPARE(f.text.text(), QStringLiteral("xyzxyzxyz"));
        QCOMPARE(f.messages(), QStringList{"Velmora Editor: Done Searching File"});
        QCOMPARE(f.hints, (QStringList{"Searching for", ""}));
        // One undo step brings the whole text back.
        f.text.undo();
        QCOMPARE(f.text.text(), QStringLiteral("aaa"));
    }

    void replaceAllWithEmptyPhraseReplacesNothing()
    {
        SearchFixture f;
        QTemporaryDir dir;
        // The text comes from a file loaded through the document, so the document starts with the
        // saved flag "YES".
        QFile script(dir.filePath(QStringLiteral("s.pl")));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("abc") == 3);
        script.close();
        QVERIFY(f.window.document().loadEditorFile(script.fileName()));
        f.text.setSelStart(1);
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        f.setFields(QString(), true, false, QStringLiteral("x"));
        // An empty phrase still ends with the end-of-file message, but it changes nothing.
        f.click("Command4");
        QCOMPARE(f.text.text(), QStringLiteral("abc"));
        QCOMPARE(f.messages(), QStringList{"Velmora Editor: Done Searching File"});
        // The saved flag stays "YES" because no edit was made.
        QCOMPARE(f.window.document().state().savedFlag(), QStringLiteral("YES"));
    }

    void lineBreakInTheReplacementCountsAsInserted()
    {
        // The control stores the break as CR LF; the scan goes on after all of it (counting the
        // typed "\n" as one would land inside the insertion and loop on "b" for ever).
        SearchFixture f;
        f.text.setText(QStringLiteral("b b"));
        f.window.action(QStringLiteral("mnuRplc"))->trigger();
        f.setFields(QStringLiteral("b"), true, false, QStringLiteral("a\nb"));
        f.click("Command4");
        QCOMPARE(f.text.text(), QStringLiteral("a\r\nb a\r\nb"));
        // The first "b" at 0 becomes the four characters "a\r\nb", so the scan resumes at 4. It
        // finds the second "b" at 5 and leaves the mark at 5 + 4 = 9, the end of the text.
        QCOMPARE(f.window.state.txtStart, 9);
    }
};

QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
