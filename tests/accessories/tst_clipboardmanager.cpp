/*
 * Exercises the clipboard manager window over a MemoryClipboard whose content field each test sets
 * before and reads after. open() shows the window and loads that content into the primary box.
 * Buttons looked up by objectName act on the primary and alternate boxes, and primaryText() and
 * alternateText() read the boxes back. The data rows list the buttons pressed in order and what
 * both boxes and the clipboard must hold afterwards. The last test checks which texts closing
 * writes back to the clipboard.
 */
#include "accessories/clipboardmanager.h"
#include "accessories/clipboardtextbox.h"
#include "memoryclipboard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestClipboardManager : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void actions_data();
    void actions();
    void alternateSurvivesReopeningWhilePrimaryReloads();
    void closeHandsBackOnlyAChangedText_data();
    void closeHandsBackOnlyAChangedText();
};

// Only the built window is checked here, and nothing is opened. It checks the object names, both
// tab captions, a Save Clipboard button that starts disabled, and a title bar with no close
// button, so Command1 is the way the window is closed (see actions()).
void TestClipboardManager::controls()
{
    MemoryClipboard clipboard;
    ClipboardManagerWindow window(clipboard);
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Clipboard Manager"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Primary Clipboard"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Alternate Clipboard"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("Command6"))->isEnabled());
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Command6"))->text(), QStringLiteral("Save Clipboard"));
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestClipboardManager::actions_data()
{
    QTest::addColumn<QStringList>("buttons"); // pressed in order after opening
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<QString>("clipboard"); // the system clipboard afterwards
    const QString system = QStringLiteral("system text");
    // As read from the rows: Command3 copies primary to alternate, Command5 clears primary,
    // Command2 brings the alternate back, Command4 clears the alternate and Command1 closes.
    // Opening alone leaves the alternate a null string.
    QTest::newRow("opening loads the clipboard") << QStringList{} << system << QString() << system;
    QTest::newRow("copy to alternate") << QStringList{"Command3"} << system << system << system;
    QTest::newRow("clear primary") << QStringList{"Command5"} << QString() << QString() << system;
    // Clearing does not reach the clipboard by itself; only closing with Command1 hands the now
    // empty primary over.
    QTest::newRow("clear primary, close: clipboard empty") << QStringList{"Command5", "Command1"} << QString()
                                                           << QString() << QString();
    QTest::newRow("park, clear, bring back") << QStringList{"Command3", "Command5", "Command2"} << system << system
                                             << system;
    QTest::newRow("clear alternate") << QStringList{"Command3", "Command4"} << system << QString() << system;
}

void TestClipboardManager::actions()
{
    QFETCH(QStringList, buttons);
    QFETCH(QString, primary);
    QFETCH(QString, alternate);
    QFETCH(QString, clipboard);
    MemoryClipboard system;
    system.content = QStringLiteral("system text");
    ClipboardManagerWindow window(system);
    window.open();
    QVERIFY(window.isVisible());
    for (const QString &name : buttons)
        window.findChild<QPushButton *>(name)->click();
    QCOMPARE(window.primaryText(), primary);
    QCOMPARE(window.alternateText(), alternate);
    QCOMPARE(system.content, clipboard);
    // The window is hidden after the clicks exactly when Command1 was among them.
    QCOMPARE(window.isVisible(), !buttons.contains(QStringLiteral("Command1")));
}

// Traced: "first" is parked in the alternate, the primary is edited to "edited" and closing writes
// "edited". Another program then copies "second", and reopening reloads only the primary while the
// alternate still holds "first".
void TestClipboardManager::alternateSurvivesReopeningWhilePrimaryReloads()
{
    MemoryClipboard system;
    system.content = QStringLiteral("first");
    ClipboardManagerWindow window(system);
    window.open();
    window.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    window.findChild<QPlainTextEdit *>(QStringLiteral("Clipp"))->setPlainText(QStringLiteral("edited"));
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(system.content, QStringLiteral("edited"));
    system.content = QStringLiteral("second");
    window.open();
    QCOMPARE(window.primaryText(), QStringLiteral("second"));
    QCOMPARE(window.alternateText(), QStringLiteral("first"));
}

// Each row starts the clipboard at "before", runs the steps and expects "after"; together the rows
// show that closing writes only when the primary text was changed in the window.
void TestClipboardManager::closeHandsBackOnlyAChangedText_data()
{
    QTest::addColumn<QString>("before");
    // Steps: open, type:TEXT (at the end of the primary box), copy:TEXT (another program copies),
    // or a button's objectName.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");

    // The text widget reads CR LF as one line break, a non-breaking space as a space and U+2028
    // as a line break; none of that may reach the clipboard.
    const QString mixed = QStringLiteral("a\u00a0b\r\nc\u2028d\r\n");
    QTest::newRow("unchanged goes nowhere") << mixed << QStringList{"open", "Command1"} << mixed;
    // The primary is never touched, so the clipboard's later "new" is kept rather than overwritten
    // with "old".
    QTest::newRow("a newer copy elsewhere survives")
        << "old" << QStringList{"open", "copy:new", "Command1"} << "new";
    // After typing, the original characters and CR LF endings stay exactly as they were, with "!"
    // added at the end.
    QTest::newRow("typing keeps the other characters and the line ends")
        << mixed << QStringList{"open", "type:!", "Command1"} << mixed + "!";
    // Four times the box's line limit, so the box can show only part of it.
    const QString huge(4 * ClipboardTextBox::LineLimit, QLatin1Char('x'));
    // Traced: the first close writes nothing. Parking, clearing and bringing back changes the
    // primary, so the last close writes over "new", and it writes all of the huge text rather than
    // the shown part.
    QTest::newRow("a huge text shown in part stays whole")
        << huge << QStringList{"open", "Command1", "open", "Command3", "Command5", "Command2", "copy:new", "Command1"}
        << huge;
}

void TestClipboardManager::closeHandsBackOnlyAChangedText()
{
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(QString, after);
    MemoryClipboard system;
    system.content = before;
    ClipboardManagerWindow window(system);
    auto *primary = window.findChild<QPlainTextEdit *>(QStringLiteral("Clipp"));
    for (const QString &step : steps) {
        if (step == QLatin1String("open")) {
            window.open();
        } else if (step.startsWith(QLatin1String("copy:"))) {
            // mid(5) drops the five characters of "copy:" or "type:".
            system.content = step.mid(5);
        } else if (step.startsWith(QLatin1String("type:"))) {
            // The cursor goes to the end first, so the typed text is added after the existing
            // text.
            primary->moveCursor(QTextCursor::End);
            QTest::keyClicks(primary, step.mid(5));
        } else {
            window.findChild<QPushButton *>(step)->click();
        }
    }
    QVERIFY(system.content == after);
}

QTEST_MAIN(TestClipboardManager)
#include "tst_clipboardmanager.moc"
