/*
 * Checks the colour matcher against worked cases and against the oracle's naive colouring pass. In
 * rules each case takes three routes: the UTF-16 runs, the UTF-8 runs mapped back to positions,
 * and the naive pass. All three must give the same code string. A random test repeats the
 * comparison on text that already has colours and checks the shape of the run list, and a last
 * pair converts stored colour values both ways. The helpers number the table so a colour names its
 * entry, paint runs onto a colour vector and print that vector as one character per position.
 */
#include "colouroracle.h"
#include "editing/colourmatcher.h"

#include <QTest>

namespace {

// The six words in entry order; the expected strings below write them as 1 to 6, so "print" shows
// as 2 and "$" as 4.
const QStringList FactoryWords = {"exit;", "print", "sub", "$", "@", "open"};

// Entry k (1 to 6) gets the colour value k, so a colour shows which entry won.
ColourTable numberedTable(const QStringList &words)
{
    ColourTable table;
    // words.value returns an empty string past the list's end, so a short list leaves the
    // remaining entries with empty words.
    for (int k = 0; k < ColourTable::Size; ++k)
        table.entries[k] = {words.value(k), QRgb(k + 1)};
    return table;
}

// One character per position: '.' for an untouched one, else the colour value.
QString codes(const QVector<int> &colours)
{
    QString out;
    for (int colour : colours)
        out += colour == 0 ? QChar('.') : QChar('0' + colour);
    return out;
}

// The runs of utf8Runs over the text's UTF-8 form, with the range and the runs mapped between
// positions and bytes.
QVector<ColourMatcher::Run> runsThroughUtf8(const QString &text, int from, int to, const ColourTable &table)
{
    const int size = int(text.size());
    // A range that is empty after clamping yields no runs before any byte map is built, so from 3
    // to 2 gives none.
    if (std::clamp(from, 0, size) > std::clamp(to, 0, size))
        return {};
    QVector<int> byteOf(size + 1, 0); // of a position; one inside a character: the character's start
    QVector<int> positionOf;          // of a byte starting a character, and of the end
    QByteArray utf8;
    // A surrogate pair is one character of two positions and four UTF-8 bytes: both its positions
    // map to its first byte, and each of its bytes maps back to its first position. For "x😀y"
    // byteOf becomes 0,1,1,5,6 and positionOf 0,1,1,1,1,3,4.
    for (int p = 0; p < size;) {
        // A high surrogate with no low surrogate after it is taken as a character of one position.
        const int units = text[p].isHighSurrogate() && p + 1 < size && text[p + 1].isLowSurrogate() ? 2 : 1;
        byteOf[p] = int(utf8.size());
        if (units == 2)
            byteOf[p + 1] = int(utf8.size());
        const QByteArray bytes = text.mid(p, units).toUtf8();
        for (int b = 0; b < bytes.size(); ++b)
            positionOf.append(p);
        utf8 += bytes;
        p += units;
    }
    // The end entries let a run or range that reaches the end of the text map across in both
    // directions.
    byteOf[size] = int(utf8.size());
    positionOf.append(size);
    const auto byteAt = [&](int position) { return byteOf[std::clamp(position, 0, size)]; };
    const ColourMatcher::Utf8Words words(table);
    // Only a negative from and a to past the end pass through unmapped, leaving utf8Runs to clamp
    // them; every other bound goes through byteAt, which clamps a from past the text to its end
    // and a negative to to its start.
    QVector<ColourMatcher::Run> runs = ColourMatcher::utf8Runs(utf8, from < 0 ? from : byteAt(from),
                                                                to > size ? to : byteAt(to), table, words);
    for (ColourMatcher::Run &run : runs) {
        // The end is looked up before start is overwritten, since both index bytes here; a run at
        // byte 1 of length 5 in "x😀y" becomes start 1, length 3.
        const int end = positionOf[run.start + run.length];
        run.start = positionOf[run.start];
        run.length = end - run.start;
    }
    return runs;
}

// Paints each run's colour over its positions in list order, onto the given colours or onto zeros
// of the text's length when none are given; a later run overwrites an earlier one where they
// overlap.
QVector<int> applied(const QString &text, const QVector<ColourMatcher::Run> &runs, QVector<int> colours = {})
{
    if (colours.isEmpty())
        colours.fill(0, int(text.size()));
    for (const ColourMatcher::Run &run : runs) {
        for (int p = run.start; p < run.start + run.length; ++p)
            colours[p] = run.colour;
    }
    return colours;
}

} // namespace

class TestColourMatcher : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text, the words for entries 1 upward, the range and the expected code
    // string, in which a digit is the entry whose colour that position took.
    void rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");

        const QStringList f = FactoryWords;
        QTest::newRow("print and a scalar") << "print $x;" << f << 0 << 9 << "22222.4..";
        QTest::newRow("case-sensitive") << "Print $x;" << f << 0 << 9 << "......4..";
        QTest::newRow("exit; with its semicolon") << "exit; exit" << f << 0 << 10 << "11111.....";
        QTest::newRow("inside longer words") << "printf subroutine opendir sprint"
                                             << f << 0 << 32 << "22222..333........6666.....22222";
        QTest::newRow("array and scalar in a string") << "\"@a $b\"" << f << 0 << 7 << ".5..4..";
        // A match starting at to still counts as inside the range and is coloured to its own end,
        // past to.
        QTest::newRow("match starting at the range's end is coloured whole") << "xprint" << f << 1 << 1 << ".22222";
        // Only a match's start counts: "print" starts before 1, so none of it is coloured although
        // it covers the range.
        QTest::newRow("match starting before the range is not") << "print" << f << 1 << 5 << ".....";
        // Both words fall one character short: "prin" is not "print", and "exit" lacks the
        // semicolon.
        QTest::newRow("clipped at the end of the text") << "prin exit" << f << 0 << 9 << ".........";
        QTest::newRow("word longer than the text") << "$" << QStringList{"$$"} << 0 << 1 << ".";
        QTest::newRow("range beyond the text is clamped") << "sub" << f << -5 << 99 << "333";
        QTest::newRow("from after to") << "print" << f << 3 << 2 << ".....";
        QTest::newRow("empty words are inert") << "ab" << QStringList{"", "b", ""} << 0 << 2 << ".2";

        // Where matches overlap, the one starting later takes the shared positions whatever its
        // entry number; with one start the higher entry wins, even when it is shorter.
        QTest::newRow("later start wins the overlap") << "abcd" << QStringList{"abc", "bcd"} << 0 << 4 << "1222";
        QTest::newRow("later start wins even for a lower entry") << "abcd" << QStringList{"bcd", "abc"} << 0 << 4 << "2111";
        QTest::newRow("same start: higher entry wins") << "abc" << QStringList{"ab", "abc"} << 0 << 3 << "222";
        QTest::newRow("same start: shorter higher entry") << "abc" << QStringList{"abc", "ab"} << 0 << 3 << "221";
        // The short match covers only its own position: "c" takes position 2, and the earlier
        // "abcde" shows again from 3.
        QTest::newRow("earlier long match shows again after a short one")
            << "abcde" << QStringList{"abcde", "c"} << 0 << 5 << "11211";
        // "aa" matches at 0, 1 and 2, and at 0 it beats "aaaa" as the higher entry, so entry 2
        // covers all four positions.
        QTest::newRow("nested overlaps") << "aaaa" << QStringList{"aaaa", "aa"} << 0 << 4 << "2222";
        // Occurrences of one word may overlap: "$$" at 0 and at 1 cover three positions, and the
        // lone "$" at 4 is too short.
        QTest::newRow("overlapping occurrences of one word") << "$$$ $" << QStringList{"$$"} << 0 << 5 << "111..";

        QTest::newRow("across a line end") << "x\r\ny" << QStringList{"x\r\ny"} << 0 << 4 << "1111";
        // A CR LF pair acts as one unit: a word may not end after the CR or start at the LF, and a
        // range starting at the LF begins at the CR.
        QTest::newRow("line end as a word") << "a\r\nb\r\n" << QStringList{"\r\n"} << 0 << 6 << ".11.11";
        QTest::newRow("CR alone ends inside the line end") << "a\r\nb" << QStringList{"\r"} << 0 << 4 << "....";
        QTest::newRow("LF alone starts inside the line end") << "a\r\nb" << QStringList{"\nb"} << 0 << 4 << "....";
        QTest::newRow("range from inside a line end includes its start")
            << "a\r\nb" << QStringList{"\r\nb"} << 2 << 2 << ".111";
        // The pair takes positions 1 and 2, so the match colours three positions, while a word of
        // one surrogate matches neither half.
        QTest::newRow("character outside the BMP") << "x\U0001F600y" << QStringList{"\U0001F600y"} << 0 << 4 << ".111";
        QTest::newRow("half of a character never matches")
            << "\U0001F600" << QStringList{QString(QChar::highSurrogate(0x1F600))} << 0 << 2 << "..";
    }
    void rules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);

        const ColourTable table = numberedTable(words);
        QCOMPARE(codes(applied(text, ColourMatcher::runs(text, from, to, table))), expected);
        QCOMPARE(codes(applied(text, runsThroughUtf8(text, from, to, table))), expected);

        oracle::Model model(text);
        // The oracle gets the range already clamped to the text, while the matcher gets it raw and
        // clamps it itself.
        oracle::naiveColouringPass(model, std::max(from, 0), std::min<int>(to, int(text.size())), table);
        QCOMPARE(codes(model.colours), expected); // the oracle agrees with the worked cases
    }

    // The fast matcher, on UTF-16 and on UTF-8, against the naive colouring pass, over random scripts, tables and ranges, on text
    // that already has colours (which a pass must leave where no match lands).
    void agreesWithNaiveColouringPass()
    {
        // A fixed seed makes every round repeatable from its failure message.
        oracle::Generator random(20240611);
        for (int round = 0; round < 3000; ++round) {
            const ColourTable table = random.table();
            oracle::Model model(random.script(table));
            const int size = int(model.text.size());
            for (int p = 0; p < size; ++p)
                model.colours[p] = random.below(3) == 0 ? 0x0F0F0F + p : 0;
            const QVector<int> before = model.colours;
            // Subtracting one lets a bound fall before the text, which exercises the matcher's own
            // clamping.
            const int from = random.below(size + 2) - 1;
            const int to = random.below(4) == 0 ? size : random.below(size + 2) - 1;

            // The runs are taken before the pass changes model.colours, then painted onto the
            // saved copy so they can be compared with the pass's result.
            const QVector<ColourMatcher::Run> runs = ColourMatcher::runs(model.text, from, to, table);
            oracle::naiveColouringPass(model, std::clamp(from, 0, size), std::clamp(to, 0, size), table); // clamped, as the matcher

            const QByteArray where = QStringLiteral("round %1, text \"%2\", from %3, to %4")
                                         .arg(round).arg(model.text.toHtmlEscaped()).arg(from).arg(to).toUtf8();
            QVERIFY2(applied(model.text, runs, before) == model.colours, where.constData());
            // The control holds UTF-8, where half a character cannot be.
            if (model.text.isValidUtf16())
                QVERIFY2(runsThroughUtf8(model.text, from, to, table) == runs, where.constData());
            // Runs ascending, apart, non-empty and merged where they meet with one colour.
            for (int i = 0; i < runs.size(); ++i) {
                QVERIFY2(runs[i].length > 0, where.constData());
                if (i > 0) {
                    const ColourMatcher::Run &previous = runs[i - 1];
                    QVERIFY2(previous.start + previous.length <= runs[i].start, where.constData());
                    // Two runs that touch must differ in colour, since the matcher merges touching
                    // runs of one colour.
                    QVERIFY2(previous.start + previous.length < runs[i].start || previous.colour != runs[i].colour,
                             where.constData());
                }
            }
        }
    }

    // Stored values keep red in the low byte and blue in the high one: 255 is pure red, and 65408
    // is green 255 with red 128.
    void colourValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << 255 << QColor(255, 0, 0);
        QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
        QTest::newRow("yellow-green") << 65408 << QColor(128, 255, 0);
        QTest::newRow("sky blue") << 16744448 << QColor(0, 128, 255);
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
    }
    void colourValues()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        // Both directions are checked, so each pair is a round trip.
        QCOMPARE(QColor::fromRgb(rgbFromStoredValue(value)), colour);
        QCOMPARE(storedValueFromRgb(colour.rgb()), value);
    }
};

QTEST_MAIN(TestColourMatcher)
#include "tst_colourmatcher.moc"
