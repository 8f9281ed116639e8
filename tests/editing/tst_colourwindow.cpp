/*
 * Tests the syntax-highlighting colour window through a fixture made of the factory table saved to
 * a recording store, a scripted colour picker and an owner widget. The window works on the
 * fixture's table itself, so picks and word edits appear in that table at once, and changes made
 * to the table show the next time the window is shown. The cases check what the window shows, that
 * each button changes only its own row, and that a dismissed picker keeps the colour. They also
 * check that Save writes all twelve keys in row order and hides the window, and that Cancel and
 * Escape hide it without writing.
 */
#include "editing/colourmatcher.h"
#include "editing/colourwindow.h"
#include "recordingstore.h"
#include "scriptedprompts.h"

#include "settings/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Button object names in row order; the numbers jump from 3 to 7, so a row's button is looked up
// here rather than counted.
const char *const ButtonNames[] = {"Command1", "Command2", "Command3", "Command7", "Command8", "Command9"};

// FColors over the factory table, stored as on a first run, with its writes forgotten.
struct ColourWindowFixture {
    // Members initialise in declaration order, so the store exists before settings, and the table,
    // settings and prompts exist before the window built from them.
    RecordingStore store;
    Settings settings{store};
    ScriptedPrompts prompts;
    QWidget owner;
    ColourTable table = ColourTable::factory();
    ColourWindow window{table, settings, prompts, &owner};

    ColourWindowFixture()
    {
        // Clearing the writes after the first save leaves only those the window makes, and the
        // tests expect none of those until Save.
        table.save(settings);
        store.writes.clear();
        window.showWindow();
    }
    // Rows count from 0 here but from 1 in object names: row 0 is "cword1" and "b1color".
    QLineEdit *word(int row) const { return window.findChild<QLineEdit *>(QStringLiteral("cword%1").arg(row + 1)); }
    QColor swatch(int row) const
    {
        return window.findChild<QLabel *>(QStringLiteral("b%1color").arg(row + 1))->palette().color(QPalette::Window);
    }
    void click(const QString &name) const
    {
        // Matches either the object name or the caption, so "Command1" finds a row's button by
        // name and "Save" or "Cancel" finds a button by its text.
        for (auto *button : window.findChildren<QPushButton *>()) {
            if (button->objectName() == name || button->text() == name) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + name));
    }
};

} // namespace

class TestColourWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheTable()
    {
        ColourWindowFixture f;
        QCOMPARE(f.window.objectName(), QStringLiteral("FColors"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Syntax Highlighting"));
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.window.isModal());
        QVERIFY(f.window.windowFlags() & Qt::Tool);
        // The window is a tool window with neither a close button nor minimise and maximise
        // buttons.
        QVERIFY(!(f.window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QStringList headings;
        for (auto *label : f.window.findChildren<QLabel *>())
            headings << label->text();
        QVERIFY(headings.contains("Word To Be Highlighted") && headings.contains("Color"));

        // The factory colours of rows 1 to 6.
        const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(128, 0, 0),
                                  QColor(128, 255, 0), QColor(0, 128, 0), QColor(0, 128, 255)};
        for (int row = 0; row < ColourTable::Size; ++row) {
            QCOMPARE(f.word(row)->text(), f.table.entries[row].word);
            QCOMPARE(f.swatch(row), colours[row]);
            QCOMPARE(f.window.findChild<QPushButton *>(ButtonNames[row])->text(), QStringLiteral("Change Color"));
        }
    }

    // The window shows the table as it is when shown again (a factory reset may have replaced it).
    void showingAgainReadsTheTable()
    {
        ColourWindowFixture f;
        f.click("Cancel");
        // A change made to the table while the window is hidden must show up on the next
        // showWindow.
        f.table.entries[5] = {QStringLiteral("close"), 0x00FF00};
        f.window.showWindow();
        QCOMPARE(f.word(5)->text(), QStringLiteral("close"));
        QCOMPARE(f.swatch(5), QColor(0, 255, 0));
    }

    void changeColour_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < ColourTable::Size; ++row)
            QTest::newRow(ButtonNames[row]) << row;
    }
    // Each row's button changes that row only; the picker starts at its own last colour.
    void changeColour()
    {
        QFETCH(int, row);
        ColourWindowFixture f;
        const ColourTable before = f.table;
        // The picker's answer is queued before the click that opens the picker.
        f.prompts.queueColour(QColor(10, 20, 30));
        f.click(ButtonNames[row]);
        QCOMPARE(f.table.entries[row].colour, qRgb(10, 20, 30));
        QCOMPARE(f.swatch(row), QColor(10, 20, 30));
        for (int other = 0; other < ColourTable::Size; ++other) {
            if (other != row)
                QCOMPARE(f.table.entries[other], before.entries[other]);
        }

        // The next row wraps to row 0 after the last one, so every row is also tested as the
        // second click.
        const int next = (row + 1) % ColourTable::Size;
        f.prompts.queueColour(QColor(200, 100, 0));
        f.click(ButtonNames[next]);
        // The first request opened at black even though the row had a colour of its own, and the
        // second opened at the colour just picked on the other row.
        QCOMPARE(f.prompts.colourRequests, (QList<QColor>{QColor(Qt::black), QColor(10, 20, 30)}));
        QCOMPARE(f.table.entries[next].colour, qRgb(200, 100, 0));
        // Picking changes only the live table; nothing reaches the settings without Save.
        QVERIFY(f.store.writes.isEmpty());
    }

    // Closing the picker without a choice keeps the row's colour.
    void cancelledPickerKeepsTheColour()
    {
        ColourWindowFixture f;
        f.prompts.queueColour(QColor(1, 2, 3));
        // The first pick makes the cancelled picker open at a colour other than the row's own.
        f.click("Command1");
        f.prompts.queueColour(std::nullopt);
        f.click("Command9");
        // Row 5 keeps its factory value after the picker returns no colour.
        QCOMPARE(storedValueFromRgb(f.table.entries[5].colour), 16744448);
        QCOMPARE(f.swatch(5), QColor(0, 128, 255));
        QVERIFY(f.prompts.allAnswersUsed());
    }

    void saveWritesTheTableInOrder()
    {
        ColourWindowFixture f;
        f.word(1)->setText(QStringLiteral("printf"));
        f.word(4)->clear();
        f.prompts.queueColour(QColor(0, 0, 0));
        // Command7 is row 3's button, so wc4 becomes 0 in the writes below.
        f.click("Command7");
        f.click("Save");

        // Every row is written, word before colour, with keys counted from 1; the cleared row 4
        // writes an empty w5.
        QCOMPARE(f.store.writes, (QStringList{
                                     "Syntax Highlighting/w1=exit;", "Syntax Highlighting/wc1=255",
                                     "Syntax Highlighting/w2=printf", "Syntax Highlighting/wc2=16711680",
                                     "Syntax Highlighting/w3=sub", "Syntax Highlighting/wc3=128",
                                     "Syntax Highlighting/w4=$", "Syntax Highlighting/wc4=0",
                                     "Syntax Highlighting/w5=", "Syntax Highlighting/wc5=32768",
                                     "Syntax Highlighting/w6=open", "Syntax Highlighting/wc6=16744448"}));
        QVERIFY(!f.window.isVisible());
        // What was saved reads back equal to the live table.
        QCOMPARE(ColourTable::load(f.settings), f.table);
    }

    void cancelAndEscapeHideWithoutWriting_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    // The edits stay in the live table, which the next pass reads; the settings keep the old table.
    void cancelAndEscapeHideWithoutWriting()
    {
        QFETCH(bool, escape);
        ColourWindowFixture f;
        f.word(2)->setText(QStringLiteral("my"));
        f.prompts.queueColour(QColor(0, 255, 255));
        f.click("Command2");
        if (escape)
            QTest::keyClick(&f.window, Qt::Key_Escape);
        else
            f.click("Cancel");

        QVERIFY(!f.window.isVisible());
        QVERIFY(f.store.writes.isEmpty());
        // Word edits and picks stay in the live table after Cancel or Escape.
        QCOMPARE(f.table.entries[2].word, QStringLiteral("my"));
        QCOMPARE(f.table.entries[1].colour, qRgb(0, 255, 255));
        QCOMPARE(ColourTable::load(f.settings), ColourTable::factory());
    }
};

QTEST_MAIN(TestColourWindow)
#include "tst_colourwindow.moc"
