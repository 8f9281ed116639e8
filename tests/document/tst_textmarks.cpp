/*
 * Checks TextMarks, reached through RichTextControl::marks(). It holds per-line flags of kinds,
 * underlines over UTF-16 ranges and per-line notes. Edits go through replace, which uses the
 * control's selection calls, and the tests check that marks follow their lines and characters,
 * follow undo, and are all dropped by setText. Underlines are also checked in the
 * QsciScintillaBase reached through scintilla(), which counts in UTF-8 bytes where the control
 * counts in UTF-16 positions. The margin test shows the control and clicks in it, so it needs a
 * window system.
 */
#include "document/richtextcontrol.h"
#include "scintillaview.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Edit = std::function<void(RichTextControl &)>;
// Registering the function type lets each data row carry the edit to apply as a lambda.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(TextMarks::Kinds)

namespace {

// Five lines, "l0" to "l4", joined by CR LF, with no line end after the last.
const QString FiveLines = QStringLiteral("l0\r\nl1\r\nl2\r\nl3\r\nl4");

// Replaces the text from `from` up to `to` as a user's edit would.
void replace(RichTextControl &control, int from, int to, const QString &text)
{
    control.setSelStart(from);
    control.setSelLength(to - from);
    control.setSelText(text);
}

int lineStart(int line)
{
    return 4 * line; // "lN" and CR LF on every line of FiveLines
}

// The lines that hold one of kinds, found line by line.
QList<int> linesWith(const RichTextControl &control, TextMarks::Kinds kinds)
{
    QList<int> lines;
    for (int line = 0; line < control.lines(); ++line) {
        if (control.marks().kindsAt(line) & kinds)
            lines.append(line);
    }
    return lines;
}

} // namespace

class TestTextMarks : public QObject {
    Q_OBJECT
private slots:
    void marksMoveWithTheirLines_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("line"); // of the mark first on line 2
        QTest::newRow("lines inserted above") << Edit([](RichTextControl &c) { replace(c, 0, 0, "a\r\nb\r\n"); }) << 4;
        QTest::newRow("line break at the start of the line")
            << Edit([](RichTextControl &c) { replace(c, lineStart(2), lineStart(2), "new\r\n"); }) << 3;
        QTest::newRow("line break at the end of the line")
            << Edit([](RichTextControl &c) { replace(c, lineStart(2) + 2, lineStart(2) + 2, "\r\n"); }) << 2;
        QTest::newRow("line above removed")
            << Edit([](RichTextControl &c) { replace(c, lineStart(1), lineStart(2), ""); }) << 1;
        QTest::newRow("lines below removed")
            << Edit([](RichTextControl &c) { replace(c, lineStart(3), lineStart(4) + 2, ""); }) << 2;
        QTest::newRow("its line removed: the mark stays with the line left in its place")
            << Edit([](RichTextControl &c) { replace(c, lineStart(2), lineStart(3), ""); }) << 2;
        QTest::newRow("its line joined to the one above")
            << Edit([](RichTextControl &c) { replace(c, lineStart(2) - 2, lineStart(2), ""); }) << 1;
        QTest::newRow("insertion above undone") << Edit([](RichTextControl &c) {
            replace(c, 0, 0, "a\r\nb\r\n");
            c.undo();
        }) << 2;
    }

    void marksMoveWithTheirLines()
    {
        QFETCH(Edit, edit);
        QFETCH(int, line);
        RichTextControl control;
        control.setText(FiveLines);
        control.marks().add(2, TextMarks::Breakpoint);
        edit(control);
        QCOMPARE(linesWith(control, TextMarks::AllKinds), QList<int>{line});
        // An edit moves the mark but must not change its kinds.
        QCOMPARE(control.marks().kindsAt(line), TextMarks::Kinds(TextMarks::Breakpoint));
    }

    // A removed line's mark joins the same kind on the line left in its place; removing the kind
    // from that line then takes both, and adding a kind twice gives it once.
    void kindsOfALine()
    {
        RichTextControl control;
        control.setText(FiveLines);
        TextMarks &marks = control.marks();
        marks.add(1, TextMarks::Error);
        marks.add(1, TextMarks::Warning);
        marks.add(1, TextMarks::Breakpoint);
        marks.add(3, TextMarks::Breakpoint);
        marks.add(3, TextMarks::DebuggerPosition);
        marks.add(3, TextMarks::DebuggerPosition);
        // Lines outside the text are ignored, so kindsAt(5) below stays empty.
        marks.add(5, TextMarks::Error);  // no such line
        marks.add(-1, TextMarks::Error); // nor this
        QCOMPARE(marks.kindsAt(1), TextMarks::Error | TextMarks::Warning | TextMarks::Breakpoint);
        QCOMPARE(marks.kindsAt(3), TextMarks::Breakpoint | TextMarks::DebuggerPosition);
        QCOMPARE(marks.kindsAt(5), TextMarks::Kinds());

        marks.remove(3, TextMarks::DebuggerPosition);
        QCOMPARE(marks.kindsAt(3), TextMarks::Kinds(TextMarks::Breakpoint));
        marks.clear(TextMarks::Error | TextMarks::Warning);
        QCOMPARE(marks.kindsAt(1), TextMarks::Kinds(TextMarks::Breakpoint));

        // Line 2 is removed and line 3, with a breakpoint of its own, takes its place.
        marks.add(2, TextMarks::Breakpoint);
        replace(control, lineStart(2), lineStart(3), "");
        QCOMPARE(linesWith(control, TextMarks::AllKinds), (QList<int>{1, 2}));
        marks.remove(2, TextMarks::Breakpoint);
        QCOMPARE(linesWith(control, TextMarks::AllKinds), QList<int>{1});
    }

    void nextAndPreviousLines_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<TextMarks::Kinds>("kinds");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        const TextMarks::Kinds messages = TextMarks::Error | TextMarks::Warning;
        // Marks: error on line 1, warning on 4, breakpoint on 6, of 8 lines.
        QTest::newRow("before the first") << 0 << messages << 1 << 4;
        QTest::newRow("on the first") << 1 << messages << 4 << 4;
        QTest::newRow("on the last: round to the first") << 4 << messages << 1 << 1;
        QTest::newRow("past the last, other kinds skipped") << 6 << messages << 1 << 4;
        QTest::newRow("on the only one of its kind") << 1 << TextMarks::Kinds(TextMarks::Error) << 1 << 1;
        QTest::newRow("breakpoints only") << 0 << TextMarks::Kinds(TextMarks::Breakpoint) << 6 << 6;
        // A starting line outside the text still finds matches.
        QTest::newRow("before the text") << -1 << messages << 1 << 4;
        QTest::newRow("after the text") << 20 << messages << 1 << 4;
        // -1 means no line has any of the kinds.
        QTest::newRow("a kind no line has") << 3 << TextMarks::Kinds(TextMarks::DebuggerPosition) << -1 << -1;
    }

    void nextAndPreviousLines()
    {
        QFETCH(int, from);
        QFETCH(TextMarks::Kinds, kinds);
        QFETCH(int, next);
        QFETCH(int, previous);
        RichTextControl control;
        // Seven "a" lines with CR LF plus a last "a" give eight lines, 0 to 7.
        control.setText(QStringLiteral("a\r\n").repeated(7) + QStringLiteral("a"));
        control.marks().add(1, TextMarks::Error);
        control.marks().add(4, TextMarks::Warning);
        control.marks().add(6, TextMarks::Breakpoint);
        QCOMPARE(control.marks().nextLine(from, kinds), next);
        QCOMPARE(control.marks().previousLine(from, kinds), previous);
    }

    void underlinesCoverTheirCharacters_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The range is half-open, so first 0 and end 0 mean nothing is underlined.
        QTest::addColumn<int>("first"); // the first and the end of the positions underlined
        QTest::addColumn<int>("end");
        // "a é € 😀 b CR LF x 😀 y": the emoji take positions 3-4 and 9-10.
        QTest::newRow("ASCII") << 0 << 1 << 0 << 1;
        QTest::newRow("two- and three-byte characters") << 1 << 3 << 1 << 3;
        QTest::newRow("a character outside the BMP") << 3 << 5 << 3 << 5;
        // A start inside a surrogate pair moves back to the pair's start, so the character is
        // underlined whole.
        QTest::newRow("from inside a surrogate pair: from its start") << 4 << 6 << 3 << 6;
        QTest::newRow("the second line") << 9 << 12 << 9 << 12;
        QTest::newRow("across the line end") << 5 << 9 << 5 << 9;
        // The end is clamped to the text's length: 1+1+1+2+1+2+1+2+1 = 12 units.
        QTest::newRow("past the end") << 11 << 40 << 11 << 12;
        QTest::newRow("nothing") << 2 << 2 << 0 << 0;
    }

    void underlinesCoverTheirCharacters()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, first);
        QFETCH(int, end);
        const QString text = QStringLiteral("a\u00e9\u20ac\U0001F600b\r\nx\U0001F600y");
        RichTextControl control;
        control.setText(text);
        control.marks().underline(from, to);
        // The loop runs to text.size() inclusive, so a position just past the end is checked too.
        for (int position = 0; position <= text.size(); ++position)
            QVERIFY2(control.marks().isUnderlined(position) == (position >= first && position < end),
                     qPrintable(QString::number(position)));
        // The bytes Scintilla holds the underline on, counted from the text itself.
        const long firstByte = text.left(first).toUtf8().size();
        const long endByte = text.left(end).toUtf8().size();
        for (long byte = 0; byte < text.toUtf8().size(); ++byte) {
            // A non-zero value of the container indicator at a byte means Scintilla has the
            // underline there.
            const bool underlined = scintilla(control).SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                                                     QsciScintillaBase::INDIC_CONTAINER, byte) != 0;
            QVERIFY2(underlined == (byte >= firstByte && byte < endByte), qPrintable(QString::number(byte)));
        }
    }

    void underlinesMoveWithTheText()
    {
        RichTextControl control;
        control.setText(QStringLiteral("my $x = 1;"));
        // "$x" covers positions 3 and 4; inserting the three units "é\r\n" at 0 should move it to
        // 6 and 7.
        control.marks().underline(3, 5); // $x
        replace(control, 0, 0, QStringLiteral("\u00e9\r\n"));
        QVERIFY(!control.marks().isUnderlined(5));
        QVERIFY(control.marks().isUnderlined(6));
        QVERIFY(control.marks().isUnderlined(7));
        QVERIFY(!control.marks().isUnderlined(8));
        control.marks().clearUnderlines();
        QVERIFY(!control.marks().isUnderlined(6));
    }

    void notesUnderLines()
    {
        RichTextControl control;
        control.setText(FiveLines);
        const QString message = QStringLiteral("Global symbol \"$\u00e9\" requires explicit package name");
        control.marks().annotate(2, message);
        control.marks().annotate(9, QStringLiteral("no such line"));
        QCOMPARE(control.marks().annotation(2), message);
        replace(control, 0, 0, QStringLiteral("new\r\n"));
        QCOMPARE(control.marks().annotation(3), message);
        QCOMPARE(control.marks().annotation(2), QString());
        // An empty message removes the note.
        control.marks().annotate(3, QString());
        QCOMPARE(control.marks().annotation(3), QString());
        control.marks().annotate(1, message);
        control.marks().clearAnnotations();
        QCOMPARE(control.marks().annotation(1), QString());
    }

    // The marks belong to the old text: none stays for the new one.
    void newTextHasNoMarks()
    {
        RichTextControl control;
        control.setText(FiveLines);
        control.marks().add(2, TextMarks::Error);
        control.marks().add(4, TextMarks::Breakpoint);
        control.marks().underline(0, 10);
        control.marks().annotate(3, QStringLiteral("note"));
        // Setting even the same text again clears every mark, underline and note.
        control.setText(FiveLines);
        QCOMPARE(linesWith(control, TextMarks::AllKinds), QList<int>());
        QVERIFY(!control.marks().isUnderlined(1));
        QCOMPARE(control.marks().annotation(3), QString());
    }

    void marginClickGivesTheLine()
    {
        RichTextControl control;
        control.resize(300, 200);
        control.setText(FiveLines);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy clicked(&control.marks(), &TextMarks::marginClicked);
        QsciScintillaBase &sci = scintilla(control);
        const long lineHeight = sci.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0);
        // The pixel y of a line's first position plus half a line height gives a point in that
        // line's middle.
        const auto middleOf = [&](int line) {
            return int(sci.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0,
                                         sci.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line))
                       + lineHeight / 2);
        };
        // Margin 1 is the one clicked; its width must be non-zero and at most 16 pixels for a
        // click at half its width to land inside it.
        const int marginWidth = int(sci.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1));
        QVERIFY(marginWidth > 0 && marginWidth <= 16);
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(marginWidth / 2, middleOf(3)));
        QCOMPARE(clicked.count(), 1);
        // The signal's first argument is the line clicked.
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);
        // A click on the text places the caret, as before.
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(marginWidth + 30, middleOf(1)));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(control.getLineFromChar(control.selStart()), 1);
    }
};

QTEST_MAIN(TestTextMarks)
#include "tst_textmarks.moc"
