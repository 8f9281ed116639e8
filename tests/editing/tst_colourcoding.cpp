#include "app/editorwindow.h"
#include "colouroracle.h"
#include "document/richtextcontrol.h"
#include "editing/colourcoding.h"
#include "editing/colourmatcher.h"
#include "editing/workingwindow.h"
#include "editorfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records the captions the Working window is shown with.
class ShowRecorder : public QObject {
public:
    explicit ShowRecorder(QWidget *watched) { watched->installEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            captions << static_cast<QWidget *>(watched)->windowTitle();
        return false;
    }
};

// The controller on a bare text control: cheap enough for hundreds of scripts.
struct BareFixture {
    RecordingStore store;
    Settings settings{store};
    ScriptedPrompts prompts;
    QWidget window;
    RichTextControl *text = new RichTextControl(&window);
    ColourTable colours = ColourTable::factory();
    EditorState state;
    ColourCoding coding{&window, *text, colours, settings, prompts, state};
};

// A line the control shows in pieces: the scripts' ASCII without spaces or line ends, so the
// pieces end every PieceBytes (the positions of this first line are its bytes).
constexpr int PieceBytes = 2048;
constexpr int LongLineBytes = 70 * 1024;
QString longLine(oracle::Generator &random, const ColourTable &table)
{
    QString line;
    while (line.size() < LongLineBytes) {
        for (QChar c : random.script(table)) {
            const bool kept = c.unicode() < 0x80 && c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n');
            line += kept ? c : QLatin1Char('_');
        }
    }
    return line;
}

// The controller on the real main window, its commands reached through the menu items.
struct WindowFixture {
    EditorFixture services;
    EditorWindow window{services.context};
    RichTextControl &text = window.textControl();
    ColourCoding &coding = controller();
    ShowRecorder working{&coding.workingWindow()};

    ColourCoding &controller()
    {
        services.context.colours = ColourTable::factory();
        if (auto *existing = window.findChild<ColourCoding *>())
            return *existing;
        return *new ColourCoding(&window, text, services.context.colours, services.context.settings,
                                 services.prompts, window.state);
    }
    void select(int start, int length)
    {
        text.setSelStart(start);
        text.setSelLength(length);
    }
};

// One character per position: '.' for black, else the number of the factory entry with that colour.
QString factoryCodes(const RichTextControl &text)
{
    const ColourTable factory = ColourTable::factory();
    QString out;
    const int size = int(text.text().size());
    for (int p = 0; p < size; ++p) {
        const QColor colour = text.colourAt(p);
        QChar code('.');
        for (int k = 0; k < ColourTable::Size; ++k) {
            if (colour == QColor::fromRgb(factory.entries[k].colour))
                code = QChar('1' + k);
        }
        out += code;
    }
    return out;
}

// The first position where the control's colours differ from the model's, or -1.
int firstDifference(const RichTextControl &text, const oracle::Model &model)
{
    for (int p = 0; p < model.text.size(); ++p) {
        if (text.colourAt(p) != QColor::fromRgb(model.colours[p]))
            return p;
    }
    return -1;
}

// Colours a few random ranges in both, so the test sees that a pass leaves them where no match lands.
void precolour(oracle::Generator &random, RichTextControl &text, oracle::Model &model)
{
    const int size = int(model.text.size());
    for (int n = random.below(3); n > 0; --n) {
        const int start = random.below(size + 1);
        const int length = random.below(size - start + 1);
        const int colour = 0x102030 * (n + 1);
        text.setSelStart(start);
        text.setSelLength(length);
        text.setSelColor(QColor::fromRgb(colour));
        model.colourSelection(start, length, colour);
    }
}

// The pass as the description tells it, on the control itself: 13 control calls per position.
void naiveColouringPassOnControl(RichTextControl &text, int start, int end, const ColourTable &table)
{
    for (int i = start; i <= end; ++i) {
        text.setSelStart(i);
        for (const ColourTable::Entry &entry : table.entries) {
            text.setSelLength(int(entry.word.size()));
            if (text.selText() == entry.word)
                text.setSelColor(QColor::fromRgb(entry.colour));
        }
    }
}

} // namespace

class TestColourCoding : public QObject {
    Q_OBJECT
private slots:
    // The commands on random scripts, tables, carets, selections and start marks, against the
    // naive colouring pass on the plain model; colours compared at every position of the real control.
    void commandsAgreeWithNaiveColouringPass()
    {
        oracle::Generator random(7331);
        for (int round = 0; round < 400; ++round) {
            BareFixture f; // a fresh control: random colours would use up its styles
            f.colours = random.table();
            f.text->setText(random.script(f.colours));
            oracle::Model model(f.text->text());
            const int size = int(model.text.size());
            precolour(random, *f.text, model);
            f.state.txtStart = 7;
            const QByteArray where = QStringLiteral("round %1, text \"%2\"").arg(round).arg(model.text).toUtf8();

            switch (random.below(4)) {
            case 0: { // Whole script
                f.text->setSelStart(random.below(size + 1));
                f.text->setSelLength(random.below(3));
                const int caret = f.text->selStart();
                const int length = f.text->selLength();
                f.coding.colourWholeScript();
                if (size >= 2)
                    oracle::naiveColouringPass(model, 0, size, f.colours);
                QVERIFY2(f.text->selStart() == caret && f.text->selLength() == (size >= 2 ? 0 : length),
                         where.constData());
                QCOMPARE(f.state.txtStart, size >= 2 ? caret : 7);
                break;
            }
            case 1: { // Selected Text
                f.text->setSelStart(random.below(size + 1));
                f.text->setSelLength(random.below(size + 1));
                const int start = f.text->selStart();
                const int length = f.text->selLength();
                f.coding.colourSelection();
                const bool runs = size >= 2 && length > 0;
                if (runs)
                    oracle::naiveColouringPass(model, start, start + length, f.colours);
                QVERIFY2(f.text->selStart() == start && f.text->selLength() == (runs ? 0 : length), where.constData());
                QCOMPARE(f.state.txtStart, runs ? start : 7);
                break;
            }
            default: { // typing, and the pass on its own: from the mark to the caret
                const int mark = random.below(size + 2) - 1;
                f.state.txtStart = mark;
                f.text->setSelStart(random.below(size + 1));
                const int caret = f.text->selStart();
                if (mark >= 0 && mark <= caret)
                    oracle::naiveColouringPass(model, mark, caret, f.colours);
                f.coding.colourTyped();
                QVERIFY2(f.text->selStart() == caret && f.text->selLength() == 0, where.constData());
                QCOMPARE(f.state.txtStart, caret);
                break;
            }
            }
            QVERIFY2(f.text->text() == model.text, where.constData()); // colouring never edits
            const int difference = firstDifference(*f.text, model);
            QVERIFY2(difference < 0, (where + " differs at " + QByteArray::number(difference)).constData());
        }
    }

    // Colouring while typing near the end of a long script reads only the end of it; the
    // colours are still those of the naive colouring pass, also for words that run up to the caret's
    // neighbourhood's edges (CR LF, pairs, words reaching past the caret).
    void typingAtTheEndOfALongScriptAgreesWithNaiveColouringPass()
    {
        oracle::Generator random(2718);
        for (int round = 0; round < 60; ++round) {
            BareFixture f;
            f.colours = random.table();
            QString script;
            while (script.size() < 3000)
                script += random.script(f.colours);
            f.text->setText(script);
            oracle::Model model(f.text->text());
            const int size = int(model.text.size());
            precolour(random, *f.text, model);
            const int caret = size - random.below(30);
            const int mark = caret - random.below(30);
            f.state.txtStart = mark;
            f.text->setSelStart(caret);
            const int snapped = f.text->selStart();
            oracle::naiveColouringPass(model, mark, snapped, f.colours);
            f.coding.colourTyped();
            QCOMPARE(f.text->selStart(), snapped);
            QCOMPARE(f.state.txtStart, snapped);
            const int difference = firstDifference(*f.text, model);
            QVERIFY2(difference < 0, qPrintable(QStringLiteral("round %1, mark %2, caret %3, differs at %4")
                                                    .arg(round).arg(mark).arg(snapped).arg(difference)));
        }
    }

    // Passes whose colours are written only where the text is read, restyled or edited: random
    // scripts of passes, insertions, deletions, selection colours and partial reads (a seeded
    // table of edit scripts), checked against the naive colouring pass applied at once.
    void putOffColoursAgreeWithNaiveColouringPassThroughEdits_data()
    {
        QTest::addColumn<bool>("withLongLine");
        QTest::addColumn<int>("rounds");
        QTest::newRow("short lines") << false << 300;
        QTest::newRow("a line shown in pieces") << true << 40;
    }

    void putOffColoursAgreeWithNaiveColouringPassThroughEdits()
    {
        QFETCH(bool, withLongLine);
        QFETCH(int, rounds);
        static const QStringList insertions = {"$", "@x", "print", "sub ", "exit;", "pr", "int", " ", "\r\n",
                                               "\xC3\xA9", "\xF0\x9F\x98\x80", "$$", "open("};
        oracle::Generator random(4242);
        for (int round = 0; round < rounds; ++round) {
            BareFixture f;
            f.colours = random.below(2) ? ColourTable::factory() : random.table();
            QString script = withLongLine ? longLine(random, f.colours) + "\r\n" : QString();
            for (int n = random.below(4) + 1; n > 0; --n)
                script += random.script(f.colours);
            f.text->setText(script);
            QCOMPARE(f.text->showsLongLinesInPieces(), withLongLine);
            oracle::Model model(f.text->text());
            QString steps;
            for (int step = 0; step < 12; ++step) {
                const int size = int(model.text.size());
                // With the long line, every other position is near a piece's end, so that matches,
                // passes and edits meet the breaks.
                const int near = withLongLine && random.below(2) == 0
                    ? PieceBytes * (1 + random.below(LongLineBytes / PieceBytes)) + random.below(13) - 6
                    : random.below(size + 1);
                const int position = oracle::caretAt(model.text, std::min(near, size));
                switch (random.below(6)) {
                case 0:
                case 1: { // a pass from the mark to the caret
                    const int mark = random.below(position + 1);
                    f.state.txtStart = mark;
                    f.text->setSelStart(position);
                    f.coding.colourFromMark();
                    oracle::naiveColouringPass(model, mark, position, f.colours);
                    steps += QStringLiteral(" pass %1..%2").arg(mark).arg(position);
                    if (random.below(3) == 0)
                        f.colours = random.table(); // later passes with another table
                    break;
                }
                case 2: { // typing: what is inserted takes the colour before it
                    const QString inserted = insertions[random.below(int(insertions.size()))];
                    f.text->setSelStart(position);
                    f.text->setSelText(inserted);
                    const int colour = position > 0 ? model.colours[position - 1] : 0;
                    model.text.insert(position, inserted);
                    model.colours.insert(position, int(inserted.size()), colour);
                    steps += QStringLiteral(" insert %1 at %2").arg(inserted.toHtmlEscaped()).arg(position);
                    break;
                }
                case 3: { // deleting
                    const int end = oracle::caretAt(model.text, position + random.below(8));
                    f.text->setSelStart(position);
                    f.text->setSelLength(end - position);
                    f.text->setSelText(QString());
                    model.text.remove(position, end - position);
                    model.colours.remove(position, end - position);
                    steps += QStringLiteral(" delete %1..%2").arg(position).arg(end);
                    if (end > position && random.below(2) == 0) { // the text (and any break) back, then gone again
                        f.text->undo();
                        f.text->redo();
                        steps += QStringLiteral(" undo redo");
                    }
                    break;
                }
                case 4: { // a selection colour (with nothing selected it would colour what is typed next)
                    if (position == size)
                        break;
                    const int length = 1 + random.below(6);
                    f.text->setSelStart(position);
                    f.text->setSelLength(length);
                    f.text->setSelColor(QColor::fromRgb(0x405060 + step));
                    model.colourSelection(position, length, 0x405060 + step);
                    steps += QStringLiteral(" colour %1+%2").arg(position).arg(length);
                    break;
                }
                default: { // reading a few colours writes what is owed there only
                    for (int n = random.below(3); n >= 0; --n) {
                        const int at = random.below(size + 1);
                        if (at < size)
                            QCOMPARE(f.text->colourAt(at), QColor::fromRgb(model.colours[at]));
                    }
                    steps += QStringLiteral(" read");
                    break;
                }
                }
                QCOMPARE(f.text->text(), model.text);
            }
            const int difference = firstDifference(*f.text, model);
            const QString shown = withLongLine ? QStringLiteral("of %1 characters").arg(script.size())
                                               : QStringLiteral("\"%1\"").arg(script.toHtmlEscaped());
            QVERIFY2(difference < 0, qPrintable(QStringLiteral("round %1, text %2,%3: differs at %4")
                                                    .arg(round).arg(shown, steps).arg(difference)));
        }
    }

    // The model's position rules are the control's own: the pass done literally on the control
    // gives the same colours as on the model.
    void modelAgreesWithNaiveColouringPassOnTheControl()
    {
        oracle::Generator random(99);
        for (int round = 0; round < 150; ++round) {
            BareFixture f;
            f.colours = random.table();
            f.text->setText(random.script(f.colours));
            oracle::Model model(f.text->text());
            const int size = int(model.text.size());
            precolour(random, *f.text, model);
            const int from = random.below(size + 1);
            const int to = random.below(3) == 0 ? size : random.below(size + 1);
            naiveColouringPassOnControl(*f.text, from, to, f.colours);
            oracle::naiveColouringPass(model, from, to, f.colours);
            const int difference = firstDifference(*f.text, model);
            QVERIFY2(difference < 0, qPrintable(QStringLiteral("round %1, text \"%2\", %3..%4, differs at %5")
                                                    .arg(round).arg(model.text).arg(from).arg(to).arg(difference)));
        }
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command"); // a menu item's name, or "typed"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("markAfter");
        QTest::addColumn<bool>("working");

        const QString script = QStringLiteral("print $x;\r\nsub a { open F; exit; }");
        const QString coloured = QStringLiteral("22222.4....333.....6666....11111..");
        QTest::newRow("whole script") << "mnuColorCode" << script << 3 << 0 << "0" << coloured << 3 << "3" << true;
        QTest::newRow("whole script: a selection is dropped")
            << "mnuColorCode" << script << 12 << 5 << "9" << coloured << 12 << "12" << true;
        QTest::newRow("whole script ignores the mark") << "mnuColorCode" << script << 0 << 0 << "x" << coloured << 0 << "0" << true;
        QTest::newRow("whole script on one character does nothing")
            << "mnuColorCode" << "$" << 1 << 0 << "0" << "." << 1 << "0" << false;
        QTest::newRow("whole script on two characters") << "mnuColorCode" << "$$" << 0 << 0 << "0" << "44" << 0 << "0" << true;
        QTest::newRow("whole script with a 'print' edited to 'Print'")
            << "mnuColorCode" << "Print printf" << 12 << 0 << "0" << "......22222." << 12 << "12" << true;

        QTest::newRow("selection ending inside 'open' colours all of it")
            << "mnucolorsel" << "x open y" << 0 << 4 << "5" << "..6666.." << 0 << "0" << true;
        QTest::newRow("selection starting inside a word") << "mnucolorsel" << "print @a" << 1 << 7 << "0" << "......5." << 1 << "1" << true;
        QTest::newRow("selection: only matches starting in it")
            << "mnucolorsel" << script << 11 << 9 << "0" << "...........333.....6666..........." << 11 << "11" << true;
        QTest::newRow("no selection does nothing") << "mnucolorsel" << "print" << 2 << 0 << "0" << "....." << 2 << "0" << false;
        QTest::newRow("selection of a one-character text does nothing")
            << "mnucolorsel" << "$" << 0 << 1 << "0" << "." << 0 << "0" << false;

        QTest::newRow("typed: from the mark to the caret") << "typed" << "print print " << 12 << 0 << "6"
                                                           << "......22222." << 12 << "12" << false;
        QTest::newRow("typed: a match beginning at the caret") << "typed" << "$x = sub" << 5 << 0 << "0"
                                                               << "4....333" << 5 << "5" << false;
        QTest::newRow("typed: caret before the mark colours nothing")
            << "typed" << "sub " << 4 << 0 << "10" << "...." << 4 << "4" << false;
        QTest::newRow("typed: a mark before the start colours nothing")
            << "typed" << "print " << 6 << 0 << "-1" << "......" << 6 << "6" << false;
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, mark);
        QFETCH(QString, colours);
        QFETCH(int, caret);
        QFETCH(QString, markAfter);
        QFETCH(bool, working);

        WindowFixture f;
        f.text.setText(text);
        f.select(selStart, selLength);
        f.window.state.txtStart = mark.toInt();
        if (command == QLatin1String("typed"))
            f.coding.colourTyped();
        else
            f.window.action(command)->trigger();

        QCOMPARE(factoryCodes(f.text), colours);
        QCOMPARE(f.text.text(), text);
        QCOMPARE(f.text.selStart(), caret);
        QCOMPARE(f.text.selLength(), selLength > 0 && !working ? selLength : 0);
        QCOMPARE(QString::number(f.window.state.txtStart), markAfter);
        QCOMPARE(f.working.captions, working ? QStringList{ColourCoding::WorkingCaption} : QStringList());
        QVERIFY(!f.coding.workingWindow().isVisible());
        QCOMPARE(f.coding.workingWindow().objectName(), QStringLiteral("Working"));
        QVERIFY(f.coding.workingWindow().cursor().shape() == Qt::WaitCursor);
    }

    // What is typed after a pass while typing is black, even right after a coloured word.
    void typingPassMakesWhatFollowsBlack()
    {
        WindowFixture f;
        f.text.setText(QStringLiteral("print"));
        f.text.setSelStart(5);
        f.coding.colourTyped();
        f.text.setSelText(QStringLiteral("x"));
        QCOMPARE(factoryCodes(f.text), QStringLiteral("22222."));
    }

    // The commands leave the insertion colour to the control: typing takes the colour before it.
    void commandsLeaveTheInsertionColourToThePosition()
    {
        WindowFixture f;
        f.text.setText(QStringLiteral("print"));
        f.text.setSelStart(5);
        f.coding.colourTyped(); // sets black for what comes next at 5
        f.window.action(QStringLiteral("mnuColorCode"))->trigger();
        f.text.setSelText(QStringLiteral("x"));
        QCOMPARE(factoryCodes(f.text), QStringLiteral("222222"));
    }

    // A pass never returns text to black: an edited word keeps its colour through the next pass.
    void editedWordKeepsItsColour()
    {
        WindowFixture f;
        f.text.setText(QStringLiteral("print;"));
        f.window.action(QStringLiteral("mnuColorCode"))->trigger();
        f.select(4, 1);
        f.text.setSelText(QString());
        QCOMPARE(f.text.text(), QStringLiteral("prin;"));
        f.window.action(QStringLiteral("mnuColorCode"))->trigger();
        QCOMPARE(factoryCodes(f.text), QStringLiteral("2222."));
    }

    // A colour changed in FColors and cancelled colours the next pass; the stored one stays.
    void unsavedTableEditsColourTheNextPass()
    {
        WindowFixture f;
        f.services.context.colours.save(f.services.context.settings);
        f.window.action(QStringLiteral("mnuDefColor"))->trigger();
        auto *colourWindow = f.window.findChild<QWidget *>(QStringLiteral("FColors"));
        QVERIFY(colourWindow && colourWindow->isVisible() && !colourWindow->isModal());

        f.services.prompts.queueColour(QColor(0, 200, 0));
        colourWindow->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        colourWindow->findChild<QLineEdit *>(QStringLiteral("cword3"))->setText(QStringLiteral("ub"));
        QTest::keyClick(colourWindow, Qt::Key_Escape);
        QVERIFY(!colourWindow->isVisible());

        f.text.setText(QStringLiteral("print sub"));
        f.window.action(QStringLiteral("mnuColorCode"))->trigger();
        QCOMPARE(f.text.colourAt(0), QColor(0, 200, 0));
        QCOMPARE(f.text.colourAt(6), QColor(Qt::black));
        QCOMPARE(f.text.colourAt(7), QColor(128, 0, 0));

        const ColourTable stored = ColourTable::load(f.services.context.settings); // as after a restart
        QCOMPARE(stored, ColourTable::factory());
    }
};

QTEST_MAIN(TestColourCoding)
#include "tst_colourcoding.moc"
