/*
 * Drives a shown editor window with simulated keys and mouse events to check its typing aids:
 * auto-indent after Enter, the line panel and hint, keyword colouring while typing and its start
 * mark, the right-button menu, and toolbar hover hints. Each test builds a Typing, which writes
 * three options into the fixture store and sets the colour table before making, showing and
 * focusing the window. Its keys() method then drives the script control, and the checks read back
 * that control, the status panels and the window state.
 */
#include "app/documentcontroller.h"
#include "app/commandregistry.h"
#include "app/editorwindow.h"
#include "app/statuspanels.h"
#include "document/richtextcontrol.h"
#include "editing/colourtable.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// A shown editor window whose script has the focus.
struct Typing {
    EditorFixture fixture;
    std::unique_ptr<EditorWindow> window;

    // Defaults are auto-indent on, colouring while typing off and Backspace escaping on; each is
    // stored as "1" or "0" in the Options section before the window exists.
    explicit Typing(bool autoIndent = true, bool colourWhileTyping = false, bool backspaceEscapes = true)
    {
        fixture.store.write("Options", "AutoTab", autoIndent ? "1" : "0");
        fixture.store.write("Options", "ColorCodeDuring Edit", colourWhileTyping ? "1" : "0");
        fixture.store.write("Options", "AT Escape", backspaceEscapes ? "1" : "0");
        fixture.context.colours = ColourTable::factory();
        window = std::make_unique<EditorWindow>(fixture.context);
        window->show();
        text()->setFocus();
    }
    RichTextControl *text() const { return &window->textControl(); }

    // Keys as words: "Tab", "Enter", "Space", "Back", "Left", "Right", "Up", "Down"; any other
    // word is typed character by character.
    void keys(const QStringList &words)
    {
        // A word found in this table is one key click, so "Enter" presses Return; anything else,
        // such as "print", becomes one click per character.
        static const QHash<QString, Qt::Key> named{{"Tab", Qt::Key_Tab},     {"Enter", Qt::Key_Return},
                                                   {"Space", Qt::Key_Space}, {"Back", Qt::Key_Backspace},
                                                   {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                                   {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down}};
        for (const QString &word : words) {
            if (named.contains(word))
                QTest::keyClick(text(), named[word]);
            else
                QTest::keyClicks(text(), word);
        }
    }
};

// Unpacks a colour packed with red in the lowest byte, green in the next and blue in the third, so
// 255 gives pure red and 65280 gives pure green.
QColor colour(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}
} // namespace

class TestTypingAids : public QObject {
    Q_OBJECT
private slots:
    void autoIndent_data()
    {
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<bool>("backspaceEscapes");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        // Each row lists the keys typed and the whole text expected, with lines joined by CR LF.
        // Here the Tab typed right after Enter does not add to the carried tab, so every line
        // holds one.
        QTest::newRow("the first Tab is not counted") << true << true
            << QStringList{"Tab", "x", "Enter", "Tab", "y", "Enter", "z"} << "\tx\r\n\ty\r\n\tz";
        // Four spaces carry to the b line; two more typed there make six, which carry to the c
        // line and again to the empty last line.
        QTest::newRow("leading spaces carry over and grow") << true << true
            << QStringList{"Space", "Space", "Space", "Space", "a", "Enter", "b", "Enter", "Space", "Space", "c", "Enter"}
            << "    a\r\n    b\r\n      c\r\n      ";
        // Backspace after the four carried spaces leaves three before b, and the next Enter
        // carries nothing, so c starts the line.
        QTest::newRow("Backspace returns to no indentation") << true << true
            << QStringList{"Space", "Space", "Space", "Space", "a", "Enter", "Back", "b", "Enter", "c"}
            << "    a\r\n   b\r\nc";
        // With escaping off, the next line gets two spaces again, not the one left before b.
        QTest::newRow("Backspace does not reset when not asked to") << true << false
            << QStringList{"Space", "Space", "a", "Enter", "Back", "b", "Enter", "c"} << "  a\r\n b\r\n  c";
        // Moving the caret with Left and Right keeps the carried spaces before b but stops the
        // carrying, so c starts unindented.
        QTest::newRow("an arrow key resets") << true << true
            << QStringList{"Space", "Space", "a", "Enter", "Left", "Right", "b", "Enter", "c"} << "  a\r\n  b\r\nc";
        QTest::newRow("off: nothing inserted") << false << true
            << QStringList{"Space", "Space", "a", "Enter", "b"} << "  a\r\nb";
    }
    void autoIndent()
    {
        QFETCH(bool, autoIndent);
        QFETCH(bool, backspaceEscapes);
        QFETCH(QStringList, keys);
        Typing typing(autoIndent, false, backspaceEscapes);
        typing.keys(keys);
        QTEST(typing.text()->text(), "text");
        // Typing must also leave the document marked as not saved.
        QCOMPARE(typing.window->document().state().savedFlag(), QStringLiteral("NO"));
    }

    void lineNumberInTheStatusBar()
    {
        Typing typing;
        typing.keys({"a"});
        QCOMPARE(typing.window->statusPanels()->panelText(StatusPanels::Line), QStringLiteral("Line:1"));
        typing.keys({"Enter", "b"});
        QCOMPARE(typing.window->statusPanels()->panelText(StatusPanels::Line), QStringLiteral("Line:2"));
        QCOMPARE(typing.window->hint(), QStringLiteral("Script Area"));
    }

    void colouringWhileTyping()
    {
        Typing typing(true, true);
        const QColor print = colour(16711680);
        typing.keys({"print"});
        // A word is not coloured while it is still being typed; the Space ends it and the
        // colouring pass runs then.
        QCOMPARE(typing.text()->colourAt(0), QColor(Qt::black));
        typing.keys({"Space", "x"});
        QCOMPARE(typing.text()->colourAt(0), print);
        QCOMPARE(typing.text()->colourAt(4), print);
        QCOMPARE(typing.text()->colourAt(6), QColor(Qt::black)); // typed after the pass: black
        // The text is "print x": the pass coloured positions 0 to 4, and the start mark moved to
        // 6, just past the Space, where the later x sits.
        QCOMPARE(typing.window->state.txtStart, 6);
    }

    // Colouring while typing repaints the lines it colours, not the whole view (a second paint
    // of the whole view after each Space or Enter is what a user feels on a slow display), and
    // those lines are painted in their colours.
    void colouringWhileTypingRepaintsOnlyItsLines()
    {
        Typing typing(false, true);
        RichTextControl *text = typing.text();
        text->setText(QStringLiteral("x;\n").repeated(80));
        // The caret and the start mark both go to the end, so the colouring pass looks only at
        // what is typed next.
        text->setSelStart(text->textLength());
        typing.window->state.txtStart = text->textLength();
        QVERIFY(QTest::qWaitForWindowExposed(typing.window.get()));
        typing.keys({"print"});

        // Records the rectangle of every paint event the viewport gets; returning false lets each
        // paint go ahead.
        struct PaintSpy : QObject {
            QList<QRect> rects;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    rects << static_cast<QPaintEvent *>(event)->rect();
                return false;
            }
        } spy;
        QWidget *viewport = text->viewport();
        // Grabs the viewport's area of the window from the screen and reports whether any pixel is
        // strongly blue, with blue above 180 and red and green below 90.
        auto shownInBlue = [&] {
            const QPoint at = viewport->mapTo(typing.window.get(), QPoint(0, 0));
            const QImage shown = typing.window->screen()
                                     ->grabWindow(typing.window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
                                     .toImage();
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor pixel = shown.pixelColor(x, y);
                    if (pixel.blue() > 180 && pixel.red() < 90 && pixel.green() < 90)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(!shownInBlue()); // "print" is black before the Space
        // The spy starts only now, so paints from typing "print" and from the first grab are not
        // counted.
        viewport->installEventFilter(&spy);
        typing.keys({"Space"});
        // The repaint comes through the event loop, so the check retries until the blue shows;
        // processEvents then delivers any paint still queued so the spy sees it.
        QTRY_VERIFY(shownInBlue());
        QCoreApplication::processEvents();
        const int lineHeight = text->textHeight(0);
        // Line zero's height stands for every line; each recorded paint may cover at most three of
        // them.
        for (const QRect &rect : std::as_const(spy.rects))
            QVERIFY2(rect.height() <= 3 * lineHeight, qPrintable(QStringLiteral("a paint of %1 px, lines of %2 px").arg(rect.height()).arg(lineHeight)));
    }

    void backspacingBeforeTheStartMarkLeavesTextUncoloured()
    {
        Typing typing(false, true);
        // Six Backspaces remove the Space and all of "print", reaching back before the start mark;
        // then "sub" and a Space are typed.
        typing.keys({"print", "Space", "Back", "Back", "Back", "Back", "Back", "Back", "sub", "Space"});
        QCOMPARE(typing.text()->text(), QStringLiteral("sub "));
        QCOMPARE(typing.text()->colourAt(0), QColor(Qt::black));
        // The Space still moves the mark to 4, just past "sub ", yet nothing is coloured.
        QCOMPARE(typing.window->state.txtStart, 4);
    }

    void rightButtonMenuEnabling_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("without a selection") << false;
        QTest::newRow("over a selection") << true;
    }
    void rightButtonMenuEnabling()
    {
        QFETCH(bool, selection);
        Typing typing;
        typing.text()->setText(QStringLiteral("print 1;"));
        typing.text()->setSelStart(0);
        typing.text()->setSelLength(selection ? 5 : 0);
        auto *popup = typing.window->findChild<QMenu *>("mnuPopup1");
        QVERIFY(popup);
        auto item = [&](const char *name) { return popup->findChild<QAction *>(QLatin1String(name))->isEnabled(); };
        // Items whose tool window is not built yet stay disabled throughout.
        auto live = [&](const char *name) {
            return typing.window->commands().isDefined(
                CommandRegistry::commandOf(popup->findChild<QAction *>(QLatin1String(name))));
        };
        // The window is made active so the popup opened by the click becomes the active popup the
        // watcher waits for.
        typing.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(typing.window.get()));
        typing.text()->setFocus();

        bool shown = false;
        bool colourItem = false, sendItem = false, parseItem = false, textEnabled = true;
        // Answers the menu once it is up (the press blocks until it closes).
        QTimer watcher;
        // The press does not return until the menu closes, so this zero-interval timer, run by the
        // menu's own event loop, reads the item states while the menu is up and then closes it.
        connect(&watcher, &QTimer::timeout, popup, [&] {
            if (QApplication::activePopupWidget() != popup)
                return;
            watcher.stop();
            shown = true;
            colourItem = item("mnuPSelColor");
            sendItem = item("mnuSendto");
            parseItem = item("mnuParseHTML");
            textEnabled = typing.text()->isEnabled();
            popup->close();
        });
        watcher.start(0);
        QWidget *viewport = typing.text()->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(10, 5));
        QVERIFY(shown);
        QCOMPARE(colourItem, selection);
        QCOMPARE(sendItem, selection && live("mnuSendto"));
        QCOMPARE(parseItem, selection && live("mnuParseHTML"));
        // The script is disabled while the menu is up and enabled again once it closes.
        QVERIFY(!textEnabled);
        QVERIFY(typing.text()->isEnabled());
        // Afterwards, whatever the selection.
        QVERIFY(!item("mnuPSelColor"));
        QCOMPARE(item("mnuSendto"), live("mnuSendto"));
        QCOMPARE(item("mnuParseHTML"), live("mnuParseHTML"));
        // Typing goes on in the script without a click into it: the script has the window's focus.
        QCOMPARE(typing.window->focusWidget(), typing.text());
    }

    void rightButtonMenuItemsReachTheirCommands()
    {
        Typing typing;
        typing.text()->setText(QStringLiteral("sub a {\r\n  x;\r\n}\r\n"));
        typing.text()->setSelStart(6); // before the "{"
        auto *popup = typing.window->findChild<QMenu *>("mnuPopup1");
        // Highlight selects from the brace at the caret through its matching closing brace, inner
        // lines included.
        popup->findChild<QAction *>("mnuPHighlight")->trigger();
        QCOMPARE(typing.text()->selText(), QStringLiteral("{\r\n  x;\r\n}"));
        popup->findChild<QAction *>("mnuPGoto")->trigger();
        QWidget *gotoWindow = typing.window->findChild<QWidget *>("frmGoto");
        QVERIFY(gotoWindow && gotoWindow->isVisible());
    }

    void toolbarImagesDescribeThemselves()
    {
        Typing typing;
        typing.window->showToolbarAtStartup();
        auto *open = typing.window->findChild<QToolButton *>("Image8");
        // The toolbar is shown first; this move lands three pixels inside the Image8 button with
        // no mouse button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), open->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(open, &move);
        // The hint appears in the window and in the Hint panel alike, four leading spaces
        // included.
        QCOMPARE(typing.window->hint(), QStringLiteral("    Open a File"));
        QCOMPARE(typing.window->statusPanels()->panelText(StatusPanels::Hint), QStringLiteral("    Open a File"));
    }
};

QTEST_MAIN(TestTypingAids)
#include "tst_typingaids.moc"
