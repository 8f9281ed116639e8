/*
 * Tests RichTextControl's text and position rules: snapping positions into the text, a randomized
 * comparison with TextModel with and without a line held in pieces, counts of the change signal,
 * setText resetting the view and the undo history, loading files through loadTextFile, line
 * numbers under wrapping, and the busy pointer. Most tests use a control that is never shown. The
 * ones about scrolling, wrapping or the pointer either show it and wait until it is exposed, or
 * query Scintilla and the viewport directly.
 */
#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "scintillaview.h"
#include "caretmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

Q_DECLARE_METATYPE(TextFileFormat)

// A plain QString with the control's position rules: the oracle for the randomized comparison.
struct TextModel {
    // Always held with CR LF line ends, because every text passes through normalised.
    QString text;
    int selStart = 0;
    int selLength = 0;

    // Turns each lone CR, lone LF or CR LF into one CR LF. For example, "a\rb\nc\r\n" becomes
    // "a\r\nb\r\nc\r\n".
    static QString normalised(const QString &s)
    {
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            // CR LF is checked first, so it stays one line break and does not become two.
            if (s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) {
                out += QLatin1String("\r\n");
                ++i;
            } else if (s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')) {
                out += QLatin1String("\r\n");
            } else {
                out += s[i];
            }
        }
        return out;
    }
    int snap(int p) const { return naiveCaretPosition(text, p); }
    int lineOf(int p) const { return int(text.left(snap(p)).count(QLatin1Char('\n'))); }
    void setText(const QString &s) { text = normalised(s); selStart = selLength = 0; }
    void setSelStart(int p) { selStart = snap(p); selLength = 0; }
    void setSelLength(int n) { selLength = snap(selStart + qMax(n, 0)) - selStart; }
    // Inserted text is normalised first, so the caret moves by the normalised length: inserting
    // "\n" moves it by 2.
    void setSelText(const QString &s)
    {
        const QString n = normalised(s);
        text.replace(selStart, selLength, n);
        selStart += n.size();
        selLength = 0;
    }
    // The unit a key deletes: CR LF and a surrogate pair go together.
    int unitAfter(int p) const
    {
        // Needs p + 1 inside the text, so a high surrogate in the last unit counts as one unit.
        if (p + 1 < text.size() && ((text[p] == QLatin1Char('\r') && text[p + 1] == QLatin1Char('\n'))
                                    || text[p].isHighSurrogate()))
            return 2;
        return 1;
    }
    void deleteKey()
    {
        // At the end with nothing selected, the length stays 0 and the empty replace changes
        // nothing.
        if (selLength == 0 && selStart < text.size())
            selLength = unitAfter(selStart);
        setSelText(QString());
    }
    void backspaceKey()
    {
        if (selLength == 0 && selStart > 0) {
            // Removes two units when the two before the caret form a CR LF or a surrogate pair.
            // For example, with the caret at 3 in "a\r\nb", unitAfter(1) is 2, so the caret goes
            // to 1 and the CR LF is removed.
            const int p = selStart >= 2 && unitAfter(selStart - 2) == 2 ? selStart - 2 : selStart - 1;
            selLength = selStart - p;
            selStart = p;
        }
        setSelText(QString());
    }
};

class TestRichTextControl : public QObject {
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void matchesStringModel_data();
    void matchesStringModel();
    void longLineKeepsItsBytes();
    void changeSignals_data();
    void changeSignals();
    void setTextEmptiesUndoHistory();
    void newTextShowsFromItsStart_data();
    void newTextShowsFromItsStart();
    void loadFile_data();
    void loadFile();
    void loadFileFailureKeepsContent_data();
    void loadFileFailureKeepsContent();
    void wrappedLinesCountDisplayLines();
    void busyPointer();
};

static const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

void TestRichTextControl::positions_data()
{
    // The text is 9 units long: a at 0, CR LF at 1 and 2, e acute at 3, the surrogate pair at 4
    // and 5, c at 6, CR LF at 7 and 8.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("line");
    // "a" CR LF "é" U+1F600 "c" CR LF
    QTest::newRow("negative") << -3 << 0 << 0;
    QTest::newRow("before CR") << 1 << 1 << 0;
    // A position between CR and LF snaps back to the CR, so 2 gives 1.
    QTest::newRow("between CR and LF") << 2 << 1 << 0;
    QTest::newRow("line start") << 3 << 3 << 1;
    QTest::newRow("after e acute") << 4 << 4 << 1;
    QTest::newRow("inside surrogate pair") << 5 << 4 << 1;
    QTest::newRow("after surrogate pair") << 6 << 6 << 1;
    QTest::newRow("between final CR and LF") << 8 << 7 << 1;
    QTest::newRow("end") << 9 << 9 << 2;
    QTest::newRow("past the end") << 50 << 9 << 2;
}

void TestRichTextControl::positions()
{
    QFETCH(int, position);
    QFETCH(int, selStart);
    QFETCH(int, line);
    RichTextControl control;
    control.setText(QStringLiteral("a\r\n\u00e9") + emoji + QStringLiteral("c\r\n"));
    QCOMPARE(control.text().size(), 9);
    control.setSelStart(position);
    QCOMPARE(control.selStart(), selStart);
    QCOMPARE(control.selLength(), 0);
    QCOMPARE(control.getLineFromChar(position), line);
    control.setSelStart(0);
    // The selection end snaps the same way as the caret, so the length from 0 equals the snapped
    // position.
    control.setSelLength(position);
    QCOMPARE(control.selLength(), selStart);
    QCOMPARE(control.selText(), control.text().left(selStart));
}

static QString randomText(QRandomGenerator &random, int maxPieces)
{
    // A lone CR and a lone LF check normalisation, and the emoji and the other non-ASCII pieces
    // check surrogate pairs and multi-byte UTF-8.
    static const QStringList pieces = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "),
                                       QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                                       QStringLiteral("\u00e9"), QStringLiteral("\u20ac"), emoji,
                                       QStringLiteral("\t"), QStringLiteral("$x")};
    QString s;
    const int n = random.bounded(maxPieces + 1);
    for (int i = 0; i < n; ++i)
        s += pieces[random.bounded(int(pieces.size()))];
    return s;
}

// A line of 75 KB, held by the control in pieces: each block ends with the only space near the
// end of a piece, so the pieces end at the blocks' ends (every BlockUnits positions).
constexpr int BlockUnits = 1500;
static QString longLine()
{
    const QString block = QStringLiteral("\u00e9") + emoji + QString(BlockUnits - 4, QLatin1Char('x')) + QLatin1Char(' ');
    // 50 blocks make 75000 units on one line.
    return block.repeated(50);
}

// A position for the next step: anywhere, or (for a text with the long line) near a piece's end.
static int pickPosition(QRandomGenerator &random, const TextModel &model, int from, int to)
{
    // The first é directly followed by the emoji marks where a long line starts.
    const qsizetype line = model.text.indexOf(QStringLiteral("\u00e9") + emoji);
    if (line >= 0 && random.bounded(2) == 0)
        return int(line) + BlockUnits * (1 + random.bounded(49)) + random.bounded(-2, 3);
    // The upper bound is exclusive.
    return random.bounded(from, to);
}

void TestRichTextControl::matchesStringModel_data()
{
    QTest::addColumn<bool>("withLongLine");
    QTest::newRow("short lines") << false;
    QTest::newRow("a line shown in pieces") << true;
}

void TestRichTextControl::matchesStringModel()
{
    QFETCH(bool, withLongLine);
    // A fixed seed, so a failing round can be replayed.
    QRandomGenerator random(20240611);
    RichTextControl control;
    TextModel model;
    for (int round = 0; round < 400; ++round) {
        const int length = int(model.text.size());
        QString step;
        switch (random.bounded(7)) {
        case 0: {
            QString s = randomText(random, 40);
            if (withLongLine) {
                int at = random.bounded(int(s.size()) + 1);
                if (at < s.size() && s[at].isLowSurrogate())
                    --at; // not into a character
                s.insert(at, longLine());
            }
            control.setText(s);
            model.setText(s);
            step = QStringLiteral("setText");
            break;
        }
        case 1: {
            const int p = pickPosition(random, model, -2, length + 4);
            control.setSelStart(p);
            model.setSelStart(p);
            step = QStringLiteral("setSelStart %1").arg(p);
            break;
        }
        case 2: {
            // Half the time, for the long-line case, aims the selection end near a piece's end.
            // When no long line is present, pickPosition returns 0, so n is -selStart and the
            // length clamps to 0.
            const int n = withLongLine && random.bounded(2) == 0
                ? pickPosition(random, model, 0, 1) - model.selStart
                : random.bounded(-1, length - model.selStart + 4);
            control.setSelLength(n);
            model.setSelLength(n);
            step = QStringLiteral("setSelLength %1").arg(n);
            break;
        }
        case 3:
        case 4: {
            // A quarter of the inserts are empty, which deletes the selection.
            const QString s = random.bounded(4) == 0 ? QString() : randomText(random, 6);
            control.setSelText(s);
            model.setSelText(s);
            step = QStringLiteral("setSelText");
            break;
        }
        case 5:
            QTest::keyClick(&control, Qt::Key_Delete);
            model.deleteKey();
            step = QStringLiteral("Delete");
            break;
        case 6:
            QTest::keyClick(&control, Qt::Key_Backspace);
            model.backspaceKey();
            step = QStringLiteral("Backspace");
            break;
        }
        const QByteArray where = QStringLiteral("round %1, after %2").arg(round).arg(step).toUtf8();
        QVERIFY2(control.text() == model.text, where);
        QVERIFY2(control.selStart() == model.selStart, where);
        QVERIFY2(control.selLength() == model.selLength, where);
        QVERIFY2(control.selText() == model.text.mid(model.selStart, model.selLength), where);
        for (int i = 0; i < 3; ++i) {
            const int p = pickPosition(random, model, -1, int(model.text.size()) + 3);
            QVERIFY2(control.getLineFromChar(p) == model.lineOf(p), where + " line of " + QByteArray::number(p));
        }
        QVERIFY2(control.textLength() == model.text.size(), where);
        const int from = pickPosition(random, model, -2, int(model.text.size()) + 3);
        const int to = pickPosition(random, model, -2, int(model.text.size()) + 3);
        const RichTextControl::TextPiece piece = control.textPiece(from, to);
        const int start = model.snap(from);
        QVERIFY2(piece.start == start, where + " piece from " + QByteArray::number(from));
        // The expected piece is empty when the end snaps before the start.
        QVERIFY2(piece.text == model.text.mid(start, std::max(0, model.snap(to) - start)),
                 where + " piece " + QByteArray::number(from) + ".." + QByteArray::number(to));
    }
}

// Edits across the pieces of a long line, undone and redone, cut and coloured: the bytes and the
// lines are the text's own throughout.
void TestRichTextControl::longLineKeepsItsBytes()
{
    const QByteArray original = "first\r\n" + longLine().toUtf8() + "\r\nlast\r\n";
    RichTextControl control;
    control.setUtf8Text(original);
    // 75000 units on one line are enough for the control to hold it in pieces.
    QVERIFY(control.showsLongLinesInPieces());
    QCOMPARE(control.utf8Text(), original);
    // Just after "first\r\n".
    const int lineStart = 7;
    const int pieceEnd = lineStart + 3 * BlockUnits; // where the fourth piece starts
    // Past the 75000 units and the long line's CR LF, so this is where "last" starts.
    const int afterLine = lineStart + 50 * BlockUnits + 2;
    QCOMPARE(control.textLength(), int(QString::fromUtf8(original).size()));
    QCOMPARE(control.getLineFromChar(pieceEnd + 1), 1);
    QCOMPARE(control.getLineFromChar(afterLine), 2);

    // Across a piece's end: replaced, undone, redone.
    control.setSelStart(pieceEnd - 2);
    control.setSelLength(4);
    QCOMPARE(control.selText(), QStringLiteral("x \u00e9")); // not into the emoji
    // Five units take x, the space, é and both halves of the emoji, across the piece's end.
    control.setSelLength(5);
    control.setSelText(QStringLiteral("ab"));
    QString expected = QString::fromUtf8(original);
    expected.replace(pieceEnd - 2, 5, QStringLiteral("ab"));
    QCOMPARE(control.text(), expected);
    control.undo();
    QCOMPARE(control.utf8Text(), original);
    control.redo();
    QCOMPARE(control.text(), expected);
    control.undo();

    // Backspace at a piece's start and Delete at its end take a character of the text.
    control.setSelStart(pieceEnd);
    QTest::keyClick(&control, Qt::Key_Right); // to the start of the next piece: the same position
    QCOMPARE(control.selStart(), pieceEnd);
    QTest::keyClick(&control, Qt::Key_Backspace);
    QTest::keyClick(&control, Qt::Key_Delete);
    expected = QString::fromUtf8(original);
    // Backspace removed the space just before the piece's end, and Delete then removed é at the
    // same position.
    expected.remove(pieceEnd - 1, 2);
    QCOMPARE(control.text(), expected);
    QCOMPARE(control.selStart(), pieceEnd - 1);
    // One undo per key.
    control.undo();
    control.undo();
    QCOMPARE(control.utf8Text(), original);

    // A colour across a piece's end comes back as one run.
    control.applyColourRuns({{pieceEnd - 3, 6, Qt::red}});
    const QVector<RichTextControl::ColourRun> runs = control.colourRuns(pieceEnd - 5, pieceEnd + 5);
    // The runs before and after the red, plus the red one. The red comes back whole across the
    // piece's end, not split in two.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[1].start, pieceEnd - 3);
    QCOMPARE(runs[1].length, 6);
    QCOMPARE(runs[1].colour, QColor(Qt::red));

    // Cutting across pieces puts the text alone on the clipboard.
    control.setSelStart(pieceEnd - 1);
    control.setSelLength(2 * BlockUnits);
    const QString cut = control.selText();
    control.cut();
    QCOMPARE(QApplication::clipboard()->text(), cut);
    QCOMPARE(cut, QString::fromUtf8(original).mid(pieceEnd - 1, 2 * BlockUnits));
    control.undo();
    QCOMPARE(control.utf8Text(), original);

    // Marks go by the text's lines.
    control.marks().add(2, TextMarks::Error);
    QCOMPARE(control.marks().kindsAt(2), TextMarks::Kinds(TextMarks::Error));
    QCOMPARE(control.marks().kindsAt(1), TextMarks::Kinds());
    QCOMPARE(control.marks().nextLine(0, TextMarks::Error), 2);
    QCOMPARE(control.marks().previousLine(0, TextMarks::Error), 2);
    control.marks().underline(pieceEnd - 1, pieceEnd + 1);
    QVERIFY(control.marks().isUnderlined(pieceEnd));
    // The underline ends before pieceEnd + 1, so only the space and é are underlined.
    QVERIFY(!control.marks().isUnderlined(pieceEnd + 1));
}

using Operation = std::function<void(RichTextControl &)>;
Q_DECLARE_METATYPE(Operation)

void TestRichTextControl::changeSignals_data()
{
    // Each operation runs on "abc\r\ndef", and changes is how many change signals it must send.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("changes");

    auto select = [](RichTextControl &c, int start, int length) {
        c.setSelStart(start);
        c.setSelLength(length);
    };
    QTest::newRow("setText") << Operation([](RichTextControl &c) { c.setText(QStringLiteral("x")); }) << 1;
    // Setting the same text still counts as a change.
    QTest::newRow("setText same text") << Operation([](RichTextControl &c) { c.setText(c.text()); }) << 1;
    QTest::newRow("setText empty twice") << Operation([](RichTextControl &c) {
        c.setText(QString());
        c.setText(QString());
    }) << 2;
    QTest::newRow("setSelText insert") << Operation([](RichTextControl &c) { c.setSelText(QStringLiteral("x")); }) << 1;
    QTest::newRow("setSelText replace") << Operation([=](RichTextControl &c) {
        select(c, 1, 2);
        c.setSelText(QStringLiteral("xy"));
    }) << 1;
    QTest::newRow("setSelText delete") << Operation([=](RichTextControl &c) {
        select(c, 1, 2);
        c.setSelText(QString());
    }) << 1;
    // An empty replace of an empty selection sends nothing.
    QTest::newRow("setSelText nothing by nothing") << Operation([](RichTextControl &c) { c.setSelText(QString()); }) << 0;
    QTest::newRow("selection and colour") << Operation([=](RichTextControl &c) {
        select(c, 1, 2);
        c.setSelColor(Qt::red);
        c.applyColourRuns({{0, 3, Qt::blue}});
        c.setBaseFont(QFont(QStringLiteral("Monospace"), 12));
    }) << 0;
    QTest::newRow("typing") << Operation([](RichTextControl &c) { QTest::keyClick(&c, Qt::Key_A); }) << 1;
    QTest::newRow("typing over a selection") << Operation([=](RichTextControl &c) {
        select(c, 1, 3);
        QTest::keyClick(&c, Qt::Key_A);
    }) << 1;
    QTest::newRow("Enter") << Operation([](RichTextControl &c) { QTest::keyClick(&c, Qt::Key_Return); }) << 1;
    QTest::newRow("Backspace") << Operation([](RichTextControl &c) {
        c.setSelStart(2);
        QTest::keyClick(&c, Qt::Key_Backspace);
    }) << 1;
    // Nothing before position 0, so nothing is deleted and no signal is sent.
    QTest::newRow("Backspace at start") << Operation([](RichTextControl &c) { QTest::keyClick(&c, Qt::Key_Backspace); }) << 0;
    QTest::newRow("cut") << Operation([=](RichTextControl &c) {
        select(c, 0, 2);
        c.cut();
    }) << 1;
    QTest::newRow("paste over a selection") << Operation([=](RichTextControl &c) {
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
        select(c, 0, 2);
        // A multi-line paste over a selection is one change.
        c.paste();
    }) << 1;
    QTest::newRow("undo of typing over a selection") << Operation([=](RichTextControl &c) {
        select(c, 1, 3);
        QTest::keyClick(&c, Qt::Key_A);
        // The undo sends a second signal.
        c.undo();
    }) << 2;
}

void TestRichTextControl::changeSignals()
{
    QFETCH(Operation, operation);
    QFETCH(int, changes);
    RichTextControl control;
    control.setText(QStringLiteral("abc\r\ndef"));
    // Attached after the first setText, so only the operation's signals are counted.
    QSignalSpy spy(&control, &RichTextControl::change);
    operation(control);
    QCOMPARE(spy.count(), changes);
}

void TestRichTextControl::newTextShowsFromItsStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("belowStart"); // where Down takes the caret from the start; -1: not tried
    QTest::newRow("one long line") << QString(5000, QLatin1Char('x')) << -1;
    // Each LF becomes CR LF, so every line is 302 units long. Down from 0 lands at the next line's
    // start, 302.
    QTest::newRow("many long lines") << QString(QString(300, QLatin1Char('y')) + QStringLiteral("\n")).repeated(400) << 302;
}

// Whatever the view showed before, new text shows from its start, caret at 0, nothing selected.
void TestRichTextControl::newTextShowsFromItsStart()
{
    QFETCH(QString, text);
    QFETCH(int, belowStart);
    RichTextControl control;
    control.resize(300, 200);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // A 4000-unit first line and 500 line breaks. Selecting from 4000 past the end scrolls the
    // view right and down, and the next two checks confirm it moved before the reset.
    control.setText(QString(4000, QLatin1Char('a')) + QStringLiteral("\n").repeated(500) + QStringLiteral("b"));
    control.setSelStart(4000);
    control.setSelLength(10000);
    QCoreApplication::processEvents();
    QVERIFY(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);
    QVERIFY(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) > 0);

    control.setText(text);
    QCoreApplication::processEvents();
    QCOMPARE(control.selStart(), 0);
    QCOMPARE(control.selLength(), 0);
    QCOMPARE(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    QCOMPARE(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0L);
    if (belowStart >= 0) {
        QTest::keyClick(&control, Qt::Key_Down); // the column the caret keeps is the start's too
        QCOMPARE(control.selStart(), belowStart);
    }
}

void TestRichTextControl::setTextEmptiesUndoHistory()
{
    RichTextControl control;
    control.setText(QStringLiteral("abc"));
    QTest::keyClicks(&control, QStringLiteral("xyz"));
    QVERIFY(control.isUndoAvailable());
    control.setSelStart(2);
    control.setText(QStringLiteral("new\ntext"));
    QVERIFY(!control.isUndoAvailable());
    QCOMPARE(control.selStart(), 0);
    // The new text's history is empty, so this undo leaves it as set, with its LF turned into CR
    // LF.
    control.undo();
    QCOMPARE(control.text(), QStringLiteral("new\r\ntext"));
    // The component's own undo still works afterwards, and paste keeps CR LF.
    QApplication::clipboard()->setText(QStringLiteral("p\nq"));
    control.setSelStart(3);
    control.paste();
    // The pasted LF becomes CR LF as well.
    QCOMPARE(control.text(), QStringLiteral("newp\r\nq\r\ntext"));
    control.undo();
    QCOMPARE(control.text(), QStringLiteral("new\r\ntext"));
}

void TestRichTextControl::loadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextFileFormat>("format");
    using E = TextFileFormat::Encoding;
    using L = TextFileFormat::LineEnds;
    QTest::newRow("UTF-8 LF") << QByteArray("my $x = '\xC3\xA9';\nprint $x;\n")
                              << QStringLiteral("my $x = '\u00e9';\r\nprint $x;\r\n") << TextFileFormat{E::Utf8, L::Lf};
    QTest::newRow("Windows-1252 CR LF") << QByteArray("# caf\xE9 \x80\r\n") << QStringLiteral("# caf\u00e9 \u20ac\r\n")
                                        << TextFileFormat{E::Windows1252, L::CrLf};
    // A NUL byte stays in the text.
    QTest::newRow("NUL byte inside") << QByteArray("a\0b", 3) << QString::fromUtf8("a\0b", 3) << TextFileFormat{E::Utf8, L::Lf};
    // Only the RTF's text is loaded. Its \par becomes a CR LF, and the format reports UTF-8 with
    // LF.
    QTest::newRow("RTF gives its text") << QByteArray("{\\rtf1 x\\par}") << QStringLiteral("x\r\n")
                                               << TextFileFormat{E::Utf8, L::Lf};
    // An empty file gives empty text and the same format as the LF rows.
    QTest::newRow("empty") << QByteArray() << QString() << TextFileFormat{E::Utf8, L::Lf};
}

void TestRichTextControl::loadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextFileFormat, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    RichTextControl control;
    control.setText(QStringLiteral("old"));
    control.setSelStart(2);
    control.setSelColor(Qt::red);
    // Typing after setting red at 2 leaves red text and undo history, and the load must drop both.
    QTest::keyClicks(&control, QStringLiteral("zz"));
    QSignalSpy spy(&control, &RichTextControl::change);
    const TextLoadResult result = loadTextFile(control, path);
    QVERIFY(result.ok);
    QCOMPARE(result.stamp, stampOf(path));
    // One change signal for the whole load.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(control.text(), text);
    QCOMPARE(control.fileFormat(), format);
    QCOMPARE(control.selStart(), 0);
    QVERIFY(!control.isUndoAvailable());
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(control.colourAt(i), QColor(Qt::black));
    // What is typed first takes no colour left over from before.
    QTest::keyClick(&control, Qt::Key_Q);
    QCOMPARE(control.colourAt(0), QColor(Qt::black));
}

void TestRichTextControl::loadFileFailureKeepsContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.pl");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    // A device that never ends.
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
}

void TestRichTextControl::loadFileFailureKeepsContent()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A FIFO with no writer.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    RichTextControl control;
    control.setText(QStringLiteral("keep\r\nme"));
    control.setSelStart(2);
    control.setSelColor(Qt::blue);
    // The blue insertion colour, the edit and its undo history are all state that a failed load
    // must leave as they were.
    control.setSelText(QStringLiteral("X"));
    const TextFileFormat before = control.fileFormat();
    QSignalSpy spy(&control, &RichTextControl::change);

    const TextLoadResult result = loadTextFile(control, QDir(dir.path()).filePath(name));
    QVERIFY(!result.ok);
    QVERIFY2(!result.error.isEmpty(), "the reason is reported");
    // A failed load sends no change signal.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(control.text(), QStringLiteral("keXep\r\nme"));
    QCOMPARE(control.colourAt(2), QColor(Qt::blue));
    QVERIFY(control.isUndoAvailable());
    QCOMPARE(control.fileFormat(), before);
}

void TestRichTextControl::wrappedLinesCountDisplayLines()
{
    RichTextControl control;
    // 160 pixels are narrow enough for the line of 60 words to wrap over several display lines.
    control.resize(160, 300);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QString longLine;
    for (int i = 0; i < 60; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    control.setText(QStringLiteral("short\r\n") + longLine + QStringLiteral("\r\nlast"));
    const int longStart = 7;
    const int longEnd = longStart + int(longLine.size());
    // Just past the long line's CR LF.
    const int lastStart = longEnd + 2;
    QCOMPARE(control.getLineFromChar(lastStart), 2); // no wrapping at first

    control.setWrapping(true);
    QVERIFY(control.wrapping());
    // With wrapping on, getLineFromChar counts display lines instead of text lines.
    QCOMPARE(control.getLineFromChar(3), 0);
    QCOMPARE(control.getLineFromChar(longStart), 1);
    const int lastLine = control.getLineFromChar(lastStart);
    QVERIFY2(lastLine > 4, QByteArray::number(lastLine));
    // Through the long line the display line rises by at most one per word, without gaps,
    // up to the line just before the last one.
    int previous = 1;
    for (int p = longStart; p <= longEnd; ++p) {
        const int line = control.getLineFromChar(p);
        QVERIFY(line == previous || line == previous + 1);
        previous = line;
    }
    // The long line's last display line is directly above "last".
    QCOMPARE(previous, lastLine - 1);

    // With wrapping off, the numbers are text lines again.
    control.setWrapping(false);
    QCOMPARE(control.getLineFromChar(lastStart), 2);
    QCOMPARE(control.getLineFromChar(longEnd), 1);
}

void TestRichTextControl::busyPointer()
{
    RichTextControl control;
    control.setBusyPointer(true);
    QVERIFY(control.busyPointer());
    // Both Scintilla's own cursor and the viewport's cursor change.
    QCOMPARE(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETCURSOR), long(QsciScintillaBase::SC_CURSORWAIT));
    QCOMPARE(control.viewport()->cursor().shape(), Qt::WaitCursor);
    control.setBusyPointer(false);
    QCOMPARE(scintilla(control).SendScintilla(QsciScintillaBase::SCI_GETCURSOR), long(QsciScintillaBase::SC_CURSORNORMAL));
    QVERIFY(control.viewport()->cursor().shape() != Qt::WaitCursor);
}

QTEST_MAIN(TestRichTextControl)
#include "tst_richtextcontrol.moc"
