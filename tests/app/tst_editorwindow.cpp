/*
 * Tests the editor's main window with Qt Test: the text control's layout rule, showing and hiding
 * the toolbar, the toolbar's button order and tooltips, menu shortcuts that must reach menu
 * actions before the text control's own key bindings, the status-bar indicators, the hint line,
 * the preferences dialog and the About box. Each slot builds its own EditorFixture and an
 * EditorWindow on that fixture's context, so no state carries from one slot to the next. Distances
 * are written in twips and turned into pixels with twipsToPixelsY. Heights compared after that
 * conversion allow one pixel for rounding.
 */
#include "app/editorlayout.h"
#include "app/editorwindow.h"
#include "app/statuspanels.h"
#include "platform/twips.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestEditorWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a starting rectangle, a client size and the toolbar state; all values are
    // twips. The expected rows fix the rule: width always follows the client and the top is never
    // changed. With the toolbar hidden, height is client height minus 300, so 6000 gives 5700.
    // With it shown, height is client height minus 875, so 6000 gives 5125.
    void layoutRules_data()
    {
        QTest::addColumn<QRectF>("current");
        QTest::addColumn<QSizeF>("client");
        QTest::addColumn<bool>("toolbarOn");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("hidden: 300 shorter") << QRectF(0, 0, 100, 100) << QSizeF(9000, 6000) << false
                                             << QRectF(0, 0, 9000, 5700);
        QTest::newRow("shown: 875 shorter, top kept") << QRectF(0, 520, 100, 100) << QSizeF(9000, 6000) << true
                                                      << QRectF(0, 520, 9000, 5125);
        // These two rows pin the boundary of the shown case. A client height of 900 would give 900
        // − 875 = 25, and the rule instead keeps the current height of 333. At 901 the result is
        // 26, so the new height is used from there on.
        QTest::newRow("shown: client of 900 keeps height") << QRectF(0, 520, 100, 333) << QSizeF(4000, 900) << true
                                                           << QRectF(0, 520, 4000, 333);
        QTest::newRow("shown: client of 901 follows") << QRectF(0, 520, 100, 333) << QSizeF(4000, 901) << true
                                                      << QRectF(0, 520, 4000, 26);
        // The top stays at 520 even though the toolbar is hidden; only the height becomes 800 −
        // 300 = 500.
        QTest::newRow("hidden: top never moves") << QRectF(0, 520, 100, 100) << QSizeF(5000, 800) << false
                                                 << QRectF(0, 520, 5000, 500);
    }
    void layoutRules()
    {
        QFETCH(QRectF, current);
        QFETCH(QSizeF, client);
        QFETCH(bool, toolbarOn);
        QFETCH(QRectF, expected);
        // Calls the layout rule directly, with no window, so the numbers are checked apart from
        // widget geometry.
        QCOMPARE(editorlayout::resized(current, client, toolbarOn), expected);
    }

    void showAndHideToolbar()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        // A fixed size before showing makes the later resize a real change of the client area.
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RichTextControl *text = &window.textControl();
        QWidget *client = window.centralWidget();
        // Turns twips into vertical pixels for this window, so the checks hold at any screen
        // resolution.
        auto px = [&](double twips) { return twipsToPixelsY(&window, twips); };

        // Triggering the menu action, and not clicking, covers the path that ticks the View item.
        window.action("mnuShowTB")->trigger(); // tick it
        QVERIFY(window.toolbarShown());
        QCOMPARE(text->y(), px(520));
        QCOMPARE(text->width(), client->width());
        // The one-pixel tolerance absorbs rounding, because 875 twips and the client height are
        // each turned into pixels separately.
        QVERIFY(qAbs(text->height() - (client->height() - px(875))) <= 1);

        window.resize(800, 600);
        // QTRY_COMPARE waits for the relayout that follows the resize, which may arrive after
        // resize() returns.
        QTRY_COMPARE(text->width(), client->width());
        QCOMPARE(text->y(), px(520));
        QVERIFY(qAbs(text->height() - (client->height() - px(875))) <= 1);

        // Image5 is the toolbar's own close button; hiding through it must also clear the menu
        // tick.
        window.findChild<QToolButton *>("Image5")->click();
        QVERIFY(!window.toolbarShown());
        QVERIFY(!window.action("mnuShowTB")->isChecked());
        // Once the toolbar is hidden, the text control moves up to the top of the client area and
        // the height margin drops to 300 twips.
        QCOMPARE(text->y(), 0);
        QVERIFY(qAbs(text->height() - (client->height() - px(300))) <= 1);

        // The close button always hides, even when already hidden.
        window.findChild<QToolButton *>("Image5")->click();
        QVERIFY(!window.toolbarShown());
    }

    // Builds the window without showing it, because only the buttons' geometry, icons and tooltips
    // are read.
    void toolbarCoversInOrderWithTooltips()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        int previousRight = 0;
        // The list is the expected left-to-right order. Each button must begin at or after the
        // previous button's right edge, so buttons neither overlap nor come out of order.
        for (const char *name : {"Image8", "Image9", "Image10", "Image15", "Image16", "Image17", "Image13", "Image14",
                                 "Image1", "Image19", "Image12", "Image24", "Image20", "Image25", "Image26", "Image4",
                                 "Image3", "Image7", "Image27", "Image2", "Image6", "Image22", "Image23", "Image21",
                                 "Image28", "Image5", "Image11", "Image29", "Image30"}) {
            auto *button = window.findChild<QToolButton *>(name);
            // Passing the name as the message shows which button failed.
            QVERIFY2(button, name);
            QVERIFY2(button->x() >= previousRight, name);
            QVERIFY2(!button->icon().isNull(), name);
            previousRight = button->x() + button->width();
        }
        QCOMPARE(window.findChild<QToolButton *>("Image9")->toolTip(), QStringLiteral("Save"));
        QCOMPARE(window.findChild<QToolButton *>("Image4")->toolTip(), QStringLiteral("Check Syntax: Selected Text"));
        QCOMPARE(window.findChild<QToolButton *>("Image27")->toolTip(), QStringLiteral("Debug selected text"));
        QCOMPARE(window.findChild<QToolButton *>("Image29")->toolTip(), QStringLiteral("Tidy Script (perltidy)"));
        QCOMPARE(window.findChild<QToolButton *>("Image30")->toolTip(), QStringLiteral("Critique Script (perlcritic)"));
    }

    // Each row pairs a menu item with its shortcut and the text that item inserts at the caret.
    void menuShortcutsWinOverTheTextControl_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("inserted"); // what the item itself puts at the caret
        // Each of these is one of Scintilla's own bindings as well (transpose, cut line, ...).
        QTest::newRow("Ctrl+T toolbar") << "mnuShowTB" << QKeySequence("Ctrl+T") << "";
        // The escapes produce the characters \n"; in the text, with a literal backslash.
        QTest::newRow("Ctrl+L fragment") << "mnuLineFeed" << QKeySequence("Ctrl+L") << "\\n\";";
        QTest::newRow("Ctrl+D fragment") << "mnudie" << QKeySequence("Ctrl+D") << "die;";
        QTest::newRow("Ctrl+E fragment") << "mnuext" << QKeySequence("Ctrl+E") << "exit;";
        QTest::newRow("Ctrl+S fragment") << "mnusub" << QKeySequence("Ctrl+S") << "sub ";
        QTest::newRow("Ctrl+F highlight") << "mnuFindSub" << QKeySequence("Ctrl+F") << "";
        QTest::newRow("Ctrl+G goto") << "mnuGotoL" << QKeySequence("Ctrl+G") << "";
        // The expected insertion is empty because the tidy result arrives after this test's
        // checks.
        QTest::newRow("Ctrl+Shift+T tidy") << "mnuTidy" << QKeySequence("Ctrl+Shift+T") << ""; // perltidy's result comes later
    }
    void menuShortcutsWinOverTheTextControl()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, inserted);
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RichTextControl *text = &window.textControl();
        // The caret sits at offset 3, between "fir" and "st", so any insertion lands there. An
        // empty insertion leaves the text unchanged, and that also shows the control's own binding
        // for the keys did not run.
        text->setText(QStringLiteral("first line\r\nsecond line"));
        text->setSelStart(3);
        text->setFocus();
        QAction *action = window.action(item);
        // Checks that the item really carries the shortcut, so the key sequence below is the one
        // under test.
        QCOMPARE(action->shortcut(), keys);
        QSignalSpy triggered(action, &QAction::triggered);
        // The keys go to the focused text control, not the window. A count of one shows the menu
        // action took the shortcut first, and only once.
        QTest::keySequence(text, keys);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(text->text(), QStringLiteral("fir") + inserted + QStringLiteral("st line\r\nsecond line"));
    }

    void statusIndicatorsFollowTheKeys()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StatusPanels *status = window.statusPanels();
        QVERIFY(!status->indicatorOn(StatusPanels::Caps));
        // The fixture supplies the lock-key states that the window reads. Going by the checks
        // below, the three values are caps, num and scroll.
        fixture.lockKeys.state = {true, true, false};
        // The key press is what makes the window read the lock states again; changing the fixture
        // alone does not update the panels.
        QTest::keyClick(&window.textControl(), Qt::Key_CapsLock);
        QVERIFY(status->indicatorOn(StatusPanels::Caps));
        QVERIFY(status->indicatorOn(StatusPanels::Num));
        QVERIFY(!status->indicatorOn(StatusPanels::Scroll));
        QVERIFY(!status->indicatorOn(StatusPanels::Insert));
        // Insert is toggled by the window itself on each press, so two presses bring it back to
        // off.
        QTest::keyClick(&window.textControl(), Qt::Key_Insert);
        QVERIFY(status->indicatorOn(StatusPanels::Insert));
        QTest::keyClick(&window.textControl(), Qt::Key_Insert);
        QVERIFY(!status->indicatorOn(StatusPanels::Insert));
        // The scroll panel keeps its caption even while its indicator is off.
        QCOMPARE(status->panelText(StatusPanels::Scroll), QStringLiteral("SCRL"));
    }

    void hintLineMirrorsToLastPanelAndSurfaceMoveClearsIt()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The toolbar strip has to be shown so that the mouse move below lands on its surface.
        window.showToolbarAtStartup(); // uncovers the strip's surface
        window.setHint(QStringLiteral("Runs the script"));
        QCOMPARE(window.statusPanels()->panelText(StatusPanels::Hint), QStringLiteral("Runs the script"));
        QWidget *client = window.centralWidget();
        // The point is 5 pixels in from the right edge and 60 twips down, which is inside the
        // shown toolbar strip.
        QTest::mouseMove(client, QPoint(client->width() - 5, twipsToPixelsY(&window, 60)));
        // QTRY polls because the hint is cleared in response to the mouse event and may not be
        // cleared by the time mouseMove returns.
        QTRY_COMPARE(window.statusPanels()->panelText(StatusPanels::Hint), QString());
    }

    void savedPreferencesRenameTheMenuItems()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        window.show();
        window.action("mnuPP")->trigger();
        // Triggering the preferences item creates the dialog as a child of the window, so
        // findChild can reach it.
        QWidget *dialog = window.findChild<QWidget *>("frmPrefs");
        QVERIFY(dialog && dialog->isVisible());
        // sc2 feeds the second phrase, phrases[1], and lch4 feeds the fourth launch entry.
        auto *phrase = dialog->findChild<QLineEdit *>("sc2");
        auto *launch = dialog->findChild<QLineEdit *>("lch4");
        phrase->setText(QStringLiteral("my %args;"));
        launch->setText(QStringLiteral("/usr/bin/kate"));
        // Live before saving: other parts read the state while the dialog is open.
        QCOMPARE(fixture.context.preferences().phrases[1], QStringLiteral("my %args;"));
        // Command2 saves the preferences and closes the dialog. The checks after it show that menu
        // texts and the store are both updated.
        dialog->findChild<QAbstractButton *>("Command2")->click();
        QCOMPARE(window.action("mnuUserKey2")->text(), QStringLiteral("my %args;"));
        QCOMPARE(window.action("mnuUserLaunch4")->text(), QStringLiteral("/usr/bin/kate"));
        // A launch slot that was not edited keeps its default caption.
        QCOMPARE(window.action("mnuUserLaunch1")->text(), QStringLiteral("User Defined Key"));
        QCOMPARE(fixture.store.read("Options", "Shortcut Key2"), QStringLiteral("my %args;"));
        // QTRY waits because the dialog is not removed at the moment of the click.
        QTRY_VERIFY(!window.findChild<QWidget *>("frmPrefs"));
    }

    void aboutShowsWelcomeAndItsOkOnlyClosesIt()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        window.show();
        window.action("mnuAbout")->trigger();
        // The About item opens the same welcome window, named startup, that is shown at start-up.
        QWidget *welcome = window.findChild<QWidget *>("startup");
        QVERIFY(welcome && welcome->isVisible());
        welcome->findChild<QAbstractButton *>("Command1")->click();
        // Only the welcome window goes away; the main window must stay visible.
        QTRY_VERIFY(!window.findChild<QWidget *>("startup"));
        QVERIFY(window.isVisible());
    }
};

// Generates main(), which creates the application and runs every private slot. The .moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
