// The clipboard enhancer's buttons, driven through its window against a clipboard double that
// can also hold a picture (data without text).
#include "accessories/clipboardtextbox.h"
#include "quillet/clipboardenhancer.h"
#include "quillet/trayhost.h"
#include "platform/clipboard.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// Marks a picture in the double: copyElsewhere with this value leaves the clipboard with no text.
const QString Picture = QStringLiteral("<picture>");

// Holds a text or a picture, and records every change made to it.
class RecordingClipboard : public Clipboard {
public:
    QString content;
    bool holdsPicture = false;
    // Only setText and clear append here, not copyElsewhere, so the list holds exactly the writes
    // the enhancer made.
    QStringList changes;

    // While a picture is held the clipboard reports empty text, as real data without text would.
    QString text() const override { return holdsPicture ? QString() : content; }
    void setText(const QString &text) override
    {
        changes << QStringLiteral("set:") + text;
        content = text;
        holdsPicture = false;
    }
    void clear() override
    {
        changes << QStringLiteral("clear");
        content.clear();
        holdsPicture = false;
    }
    // Another program copies something.
    void copyElsewhere(const QString &value)
    {
        // Any value other than Picture is taken as text and drops a held picture.
        holdsPicture = value == Picture;
        content = holdsPicture ? QString() : value;
    }
};

} // namespace

class TestClipboardEnhancer : public QObject {
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void trayState_data();
    void trayState();
    void optionsWindow();
    void optionsWithoutTray();
    void boxesTakePlainTextOnly();
    void hugeTextIsShownInPartAndNeverCutShort_data();
    void hugeTextIsShownInPartAndNeverCutShort();
};

void TestClipboardEnhancer::actions_data()
{
    QTest::addColumn<QString>("before");
    // Steps: open, type:TEXT, copy:TEXT (another program copies), or a button's objectName.
    QTest::addColumn<QStringList>("steps");
    // primaryHeld is what the enhancer keeps as its primary text at the end, while after is what
    // the clipboard finally holds, with Picture standing for a held picture.
    QTest::addColumn<QString>("primaryHeld");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("changes");

    // The copy happens before the window opens, and opening takes the newer clipboard text into
    // the box.
    QTest::newRow("opening shows a newer copy") << "old" << QStringList{"copy:new", "open"} << "new" << "new" << QStringList{};
    QTest::newRow("closing leaves an unchanged text alone")
        << "abc" << QStringList{"open", "Command1"} << "abc" << "abc" << QStringList{};
    // The text widget reads CR LF as one line break, a non-breaking space as a space and U+2028
    // as a line break; none of that may reach the clipboard.
    const QString mixed = QStringLiteral("a\u00a0b\r\nc\u2028d\r\n");
    // After the box has read mixed, the clipboard must still hold the original CR LF, non-breaking
    // space and U+2028. This is checked both when nothing was edited and after a refresh.
    QTest::newRow("refresh and close leave a text the box would change")
        << mixed << QStringList{"open", "Command7", "Command14", "open", "Command1"} << mixed << mixed
        << QStringList{};
    // Once the text is edited it is written back as one clear and one set, and the other
    // characters and line ends survive.
    QTest::newRow("typing keeps the other characters and the line ends")
        << mixed << QStringList{"open", "type:!", "Command1"} << mixed + "!" << mixed + "!"
        << QStringList{"clear", "set:" + mixed + "!"};
    // Closing without an edit writes nothing, so a copy made elsewhere while the window was open
    // is kept.
    QTest::newRow("a newer copy elsewhere survives closing the window")
        << "old" << QStringList{"open", "copy:new", "Command1"} << "old" << "new" << QStringList{};
    // The text parked with Command3 stays in the enhancer while another program copies. After a
    // refresh, Command2 and Command14 write it back as a single clear and set.
    QTest::newRow("parked text comes back after a new copy")
        << "parked" << QStringList{"open", "Command3", "copy:other", "Command7", "Command2", "Command14"} << "parked"
        << "parked" << QStringList{"clear", "set:parked"};
    // The same steps without Command14 leave the clipboard at two, although the primary is one
    // again.
    QTest::newRow("copy to primary leaves the clipboard until close")
        << "one" << QStringList{"open", "Command3", "copy:two", "Command7", "Command2"} << "one" << "two" << QStringList{};
    QTest::newRow("clear then close empties the clipboard")
        << "abc" << QStringList{"open", "Command5", "Command1"} << "" << "" << QStringList{"clear", "set:"};
    QTest::newRow("a picture survives a look at the window")
        << Picture << QStringList{"open", "Command1"} << "" << Picture << QStringList{};
    QTest::newRow("a picture survives refresh and close")
        << Picture << QStringList{"open", "Command7", "Command14"} << "" << Picture << QStringList{};
    QTest::newRow("clear over a picture empties the clipboard")
        << Picture << QStringList{"open", "Command5", "Command1"} << "" << "" << QStringList{"clear", "set:"};
    // An edit over a picture replaces it, and the clipboard ends with the typed text.
    QTest::newRow("typed text replaces a picture")
        << Picture << QStringList{"open", "type:abc", "Command1"} << "abc" << "abc" << QStringList{"clear", "set:abc"};
    QTest::newRow("an empty alternate copied over a picture empties it")
        << Picture << QStringList{"open", "Command4", "Command2", "Command1"} << "" << "" << QStringList{"clear", "set:"};
    // Typing and then deleting still counts as an edit, so the now empty text is written back with
    // a clear and an empty set.
    QTest::newRow("typed then deleted text still empties the clipboard")
        << "x" << QStringList{"open", "type:\b", "Command1"} << "" << "" << QStringList{"clear", "set:"};
}

void TestClipboardEnhancer::actions()
{
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(QString, primaryHeld);
    QFETCH(QString, after);
    QFETCH(QStringList, changes);

    RecordingClipboard clipboard;
    clipboard.copyElsewhere(before);
    ClipboardEnhancer enhancer(clipboard);
    // False builds the host without a tray icon, so start shows the window at once.
    TrayHost host(enhancer, false);
    host.start();
    auto *primary = host.window().findChild<QPlainTextEdit *>("Clipp");
    QVERIFY(primary);
    for (const QString &step : steps) {
        if (step == QLatin1String("open")) {
            host.restore();
        } else if (step.startsWith(QLatin1String("copy:"))) {
            clipboard.copyElsewhere(step.mid(5));
        } else if (step.startsWith(QLatin1String("type:"))) {
            primary->moveCursor(QTextCursor::End);
            const QString keys = step.mid(5);
            // A lone backspace in a step is sent as the Backspace key; any other text is typed at
            // the end of the box.
            if (keys == QLatin1String("\b"))
                QTest::keyClick(primary, Qt::Key_Backspace);
            else
                QTest::keyClicks(primary, keys);
        } else {
            auto *button = host.window().findChild<QPushButton *>(step);
            // A step naming no existing button fails with that step's text.
            QVERIFY2(button, qPrintable(step));
            button->click();
        }
    }
    QCOMPARE(enhancer.primary(), primaryHeld);
    // A held picture is compared through the Picture marker, because its content is empty.
    QCOMPARE(clipboard.holdsPicture ? Picture : clipboard.content, after);
    QCOMPARE(clipboard.changes, changes);
}

void TestClipboardEnhancer::trayState_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
}

void TestClipboardEnhancer::trayState()
{
    QFETCH(bool, tray);
    RecordingClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, tray);
    ClipboardWindow &window = host.window();
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Clipboard Manager"));
    // The title bar has no close button.
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));

    host.start();
    // Without a tray the window is the only way in, so it is never out of reach.
    QCOMPARE(window.isVisible(), !tray);
    if (tray)
        QCOMPARE(host.trayIcon()->toolTip(), QStringLiteral("KOR Quillet"));
    else
        QVERIFY(!host.trayIcon());

    host.restore();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    if (tray)
        QVERIFY(!host.trayIcon()->isVisible());

    window.close(); // the desktop's close acts as "Close"
    // The desktop's close hides the window when there is a tray and only minimises it when there
    // is none.
    QCOMPARE(window.isVisible(), !tray);
    if (!tray)
        QVERIFY(window.isMinimized());
    host.restore();
    QVERIFY(!window.isMinimized());

    auto *tabs = window.findChild<QTabWidget *>("SSTab1");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Primary Clipboard"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Alternate Clipboard"));
    // Command6 starts disabled.
    QVERIFY(!window.findChild<QPushButton *>("Command6")->isEnabled());
}

void TestClipboardEnhancer::optionsWindow()
{
    RecordingClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, true);
    QMenu *menu = host.trayIcon()->contextMenu();
    // The tray menu holds exactly two entries, Options first and Show second.
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Options..."));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Show"));

    menu->actions().at(0)->trigger();
    OptionsWindow &options = host.options();
    QVERIFY(options.isVisible());
    QCOMPARE(options.windowTitle(), QStringLiteral("KOR Quillet"));
    QCOMPARE(options.findChild<QLabel *>("Label3")->text(), QStringLiteral("Version 1.00.00"));
    options.findChild<QPushButton *>("Command2")->click();
    QVERIFY(!options.isVisible());

    // The spy is attached before the click so the single endRequested emission is counted.
    QSignalSpy ended(&host, &TrayHost::endRequested);
    options.findChild<QPushButton *>("Command1")->click();
    QCOMPARE(ended.count(), 1);

    // The copy is made while the window is closed, and Show must load it into the primary box.
    clipboard.copyElsewhere(QStringLiteral("shown"));
    menu->actions().at(1)->trigger();
    QVERIFY(host.window().isVisible());
    QCOMPARE(host.window().findChild<QPlainTextEdit *>("Clipp")->toPlainText(), QStringLiteral("shown"));
}

void TestClipboardEnhancer::optionsWithoutTray()
{
    RecordingClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, false);
    host.start();
    auto *options = host.window().findChild<QPushButton *>("cmdOptions");
    QVERIFY(options);
    QVERIFY(options->isVisible());
    options->click();
    QVERIFY(host.options().isVisible());
    QSignalSpy ended(&host, &TrayHost::endRequested);
    host.options().findChild<QPushButton *>("Command1")->click();
    QCOMPARE(ended.count(), 1);

    // With a tray the icon's menu offers the options window.
    TrayHost tray(enhancer, true);
    tray.restore();
    QVERIFY(!tray.window().findChild<QPushButton *>("cmdOptions")->isVisible());
}

void TestClipboardEnhancer::hugeTextIsShownInPartAndNeverCutShort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("shown"); // how many of its characters the box shows

    const qsizetype limit = ClipboardTextBox::ShownLimit;
    const qsizetype line = ClipboardTextBox::LineLimit;
    QString lines;
    // Each line is 63 letters plus a break, so 64 characters; lines are added until the text
    // exceeds ShownLimit, and the box shows exactly ShownLimit of them.
    while (lines.size() <= limit)
        lines += QString(63, QLatin1Char('l')) + QLatin1Char('\n');
    QTest::newRow("many lines") << lines << limit;
    // An unbroken line four times LineLimit long shows only LineLimit characters.
    QTest::newRow("one unbroken line") << QString(4 * line, QLatin1Char('x')) << line;
    QTest::newRow("a long line after short ones")
        << QStringLiteral("a\rb\u2028c\n") + QString(line + 1, QLatin1Char('x')) << 6 + line;
    // A character outside the basic plane straddles the limit: the box never shows half of it.
    QTest::newRow("a surrogate pair at the cut")
        << QString(line - 1, QLatin1Char('x')) + QStringLiteral("\U0001F600") + QString(9, QLatin1Char('y')) << line - 1;
}

void TestClipboardEnhancer::hugeTextIsShownInPartAndNeverCutShort()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, shown);
    RecordingClipboard clipboard;
    clipboard.copyElsewhere(text);
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, false);
    host.start();
    ClipboardWindow &window = host.window();
    auto *primary = window.findChild<QPlainTextEdit *>("Clipp");
    // The raw text counts each character the document holds, so the comparison is with the number
    // of UTF-16 units shown.
    QVERIFY(primary->document()->toRawText().size() == shown);
    QVERIFY(primary->isReadOnly());
    // A cut-short text makes the box read-only and shows the note, while the enhancer still holds
    // the whole text.
    QVERIFY(window.findChild<QLabel *>("ClippNote")->isVisibleTo(&window));
    QVERIFY(enhancer.primary() == text);

    window.findChild<QPushButton *>("Command1")->click();
    // Closing with the shortened text untouched writes nothing, so the clipboard keeps the full
    // text.
    QVERIFY(clipboard.changes.isEmpty());

    // Parked, cleared and brought back: the whole text goes to the clipboard.
    host.restore();
    window.findChild<QPushButton *>("Command3")->click();
    window.findChild<QPushButton *>("Command5")->click();
    // Once cleared, the box is editable and the note hides, while the parked huge text sits
    // read-only in ClipReserve.
    QVERIFY(!primary->isReadOnly());
    QVERIFY(!window.findChild<QLabel *>("ClippNote")->isVisibleTo(&window));
    QVERIFY(window.findChild<QPlainTextEdit *>("ClipReserve")->isReadOnly());
    window.findChild<QPushButton *>("Command2")->click();
    window.findChild<QPushButton *>("Command14")->click();
    // One clear and one set are written, and the set carries the whole text rather than the shown
    // part.
    QCOMPARE(clipboard.changes.size(), 2);
    QVERIFY(clipboard.content == text);
}

void TestClipboardEnhancer::boxesTakePlainTextOnly()
{
    RecordingClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, false);
    host.start();
    auto *primary = host.window().findChild<QPlainTextEdit *>("Clipp");
    // setMimeData below gives QClipboard ownership of this object, so it is not deleted here.
    auto *pasted = new QMimeData; // the clipboard takes it over
    pasted->setHtml(QStringLiteral("<b>bold</b> <i>text</i>"));
    pasted->setText(QStringLiteral("bold text"));
    QApplication::clipboard()->setMimeData(pasted, QClipboard::Clipboard);
    // A plain-text box pastes only the text form, so the HTML tags never reach the primary.
    primary->paste();
    // The system clipboard is cleared again so the pasted data does not outlive this test.
    QApplication::clipboard()->clear();
    QCOMPARE(enhancer.primary(), QStringLiteral("bold text"));
}

QTEST_MAIN(TestClipboardEnhancer)
#include "tst_clipboardenhancer.moc"
