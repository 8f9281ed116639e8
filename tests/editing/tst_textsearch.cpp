/*
 * Checks the search logic in two ways. The editor's SearchCommands, running on a real
 * RichTextControl, are compared with small position-by-position models over many random scripts
 * and some long ones. The lower-level TextSearch functions (phrase matching, the Replace All plan,
 * the brace walk and typed line numbers) are checked against fixed tables. The models work on
 * ModelControl, a plain string that follows the control's caret rules, and produce a ModelOutcome;
 * Harness loads the same text, selection and mark into the real control, runs a command, and reads
 * back the same five fields. The default locale is set per test for case-insensitive matching and
 * reset to C after each test.
 */
#include "editing/editorstate.h"
#include "caretmodel.h"
#include "document/richtextcontrol.h"
#include "editing/findwindow.h"
#include "editing/searchcommands.h"
#include "editing/textsearch.h"
#include "scriptedprompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

using TextSearch::BraceBlock;

namespace {

// A plain string that behaves as the text control does for the calls the search commands make
// position by position: a caret inside CR LF or a pair moves before it, a selection is clipped
// at the end of the text and cut back before such a split.
struct ModelControl {
    QString text;
    int start = 0;
    int length = 0;

    // Every position this model stores passes through naiveCaretPosition, the caret rule from
    // caretmodel.h.
    int snap(int p) const { return naiveCaretPosition(text, p); }
    void setSelStart(int p)
    {
        start = snap(p);
        length = 0;
    }
    // It is the end that is snapped, not the length, and a negative length counts as 0. For
    // example, in "a\r\nb" from 0 a length of 2 would end inside CR LF, so the end moves back to 1
    // and the length becomes 1.
    void setSelLength(int n) { length = snap(start + std::max(n, 0)) - start; }
    QString selText() const { return text.mid(start, length); }
    // The caret ends right after the inserted text with nothing selected.
    void setSelText(const QString &r)
    {
        text.replace(start, length, r);
        start += int(r.size());
        length = 0;
    }
};

// mark holds txtStart as text, so it compares and prints like the other fields.
struct ModelOutcome {
    QString text;
    int selStart = 0;
    int selLength = 0;
    QString mark;
    QStringList messages;
};

// Line ends as the control holds them: every lone CR or LF becomes CR LF.
QString withCrLf(QString s)
{
    // The order matters: CR LF first becomes LF so that it is not doubled, then a lone CR becomes
    // LF, then every LF becomes CR LF. For example, "E\rT" becomes "E\r\nT".
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

bool sameWords(const QString &a, const QString &b, bool matchCase)
{
    // Without Match Case both sides are upper-cased in the default locale, which the tests switch.
    // The results may differ in length from the originals: "ß" upper-cases to "SS" and so equals
    // "ss".
    return matchCase ? a == b : QLocale().toUpper(a) == QLocale().toUpper(b);
}

ModelOutcome outcomeOf(const ModelControl &m, int mark, QStringList messages)
{
    // The mark comes in as a number and is stored as its decimal string.
    return {m.text, m.start, m.length, QString::number(mark), messages};
}

// Find Next / Replace Next tested at every position from the mark to the end of the text.
ModelOutcome naiveFindNext(ModelControl m, int mark, const QString &typed, const QString &r, bool matchCase,
                             bool entireFile, bool replace)
{
    // Only the typed phrase is converted to CR LF line ends, not the replacement.
    const QString f = withCrLf(typed);
    // Search Entire File ignores the mark and starts at 0.
    if (entireFile)
        mark = 0;
    const int end = int(m.text.size());
    // Positions up to and including the end are tried, so an empty phrase matches at the mark with
    // length 0.
    for (int p = mark; p <= end; ++p) {
        m.setSelStart(p);
        // The window has the phrase's length in text characters, clipped at the end and cut back
        // before a split pair or CR LF. This is how "ß" can match "ss" when the next character is
        // a CR.
        m.setSelLength(int(f.size()));
        if (sameWords(m.selText(), f, matchCase)) {
            // On a match the mark moves past the phrase's length, even when the clipped selection
            // is shorter than the phrase.
            if (!replace)
                return outcomeOf(m, p + int(f.size()), {});
            m.setSelText(r);
            // After a replacement the mark is the match position plus the replacement length, with
            // the caret right after the inserted text.
            return outcomeOf(m, p + int(r.size()), {});
        }
    }
    // When nothing matched, the loop last moved the selection start to the end, so the mark
    // becomes the text length. If the mark was past the end, no position was tried and the mark
    // becomes the unchanged selection start.
    return outcomeOf(m, m.start, {QStringLiteral("Phrase Not Found")});
}

// Replace All with its end following the text as it changes; an empty phrase replaces nothing.
ModelOutcome naiveReplaceAll(ModelControl m, int mark, const QString &typed, const QString &r, bool matchCase,
                               bool entireFile)
{
    const QString f = withCrLf(typed);
    if (entireFile)
        mark = 0;
    int p = mark;
    // The bound re-reads the text length on every round, so it follows the text as replacements
    // grow or shrink it; an empty phrase skips the loop entirely.
    while (!f.isEmpty() && p <= m.text.size()) {
        m.setSelStart(p);
        m.setSelLength(int(f.size()));
        if (sameWords(m.selText(), f, matchCase)) {
            m.setSelText(r);
            // Skipping the inserted text means it is never searched again: in "aa" with "a"
            // replaced by "ab", the next test is at 2, giving "abab".
            p += int(r.size());
        } else {
            ++p;
        }
    }
    // The end message comes in every case, even when nothing matched; the mark is wherever the
    // selection start last moved.
    return outcomeOf(m, m.start, {QStringLiteral("Done Searching File")});
}

const QString NoSub = QStringLiteral("There is no sub selected.  Highlight or put the cursor before any { and try again");
const QString NoMatch = QStringLiteral("No matching bracket!");

// The brace walk, one selected character at a time.
ModelOutcome naiveHighlightSub(ModelControl m, const QString &mark)
{
    const int end = int(m.text.size());
    const int s = m.start;
    int depth = 0;
    // count includes the opening brace and grows by one per step, so the block length runs from s
    // through the closing brace.
    int count = 1;
    // With no selection one character is selected for the test; a longer selection is tested as it
    // stands and therefore never equals "{".
    if (m.length == 0)
        m.setSelLength(1);
    if (m.selText() != QStringLiteral("{"))
        return {m.text, m.start, m.length, mark, {NoSub}};
    int p = s + 1;
    // The do loop runs at least once, so a "{" that is last in the text steps to the end, selects
    // nothing there and stops.
    do {
        // On either character of a CR LF the snapped selection is empty, yet count still grows, so
        // a CR LF counts as two toward the block length.
        m.setSelStart(p);
        m.setSelLength(1);
        ++count;
        const QString c = m.selText();
        if (c == QStringLiteral("{"))
            ++depth;
        if (c == QStringLiteral("}")) {
            // A "}" at depth 0 closes the block; quotes get no special treatment, so a quoted
            // brace counts as well.
            if (depth == 0) {
                m.setSelStart(s);
                m.setSelLength(count);
                return {m.text, m.start, m.length, mark, {}};
            }
            --depth;
        }
        ++p;
    } while (m.start < end);
    return {m.text, m.start, m.length, mark, {NoMatch}};
}

// Words of random scripts: case pairs, characters whose upper case is longer ('ß', 'ﬁ'),
// characters outside the BMP (one with a case pair), braces, quotes and line ends.
const QStringList Words = {
    QStringLiteral("sub"),   QStringLiteral("print"), QStringLiteral("Print"),   QStringLiteral("PRINT"),
    QStringLiteral("a"),     QStringLiteral("A"),     QStringLiteral("ab"),      QStringLiteral("i"),
    QStringLiteral("I"),     QStringLiteral("ss"),    QStringLiteral("SS"),      QStringLiteral("ß"),
    QStringLiteral("straße"), QStringLiteral("ﬁ"),    QStringLiteral("fi"),      QStringLiteral("é"),
    QStringLiteral("É"),     QStringLiteral("ı"),     QStringLiteral("İ"),       QStringLiteral("ά"),
    QStringLiteral("😀"),    QStringLiteral("𐐨"),    QStringLiteral("𐐀"),       QStringLiteral("{"),
    QStringLiteral("}"),     QStringLiteral("{"),     QStringLiteral("}"),       QStringLiteral("\""),
    QStringLiteral("'"),     QStringLiteral("\r\n"),  QStringLiteral("\r\n"),    QStringLiteral(" "),
    QStringLiteral(" "),     QStringLiteral("\t"),    QStringLiteral("$x"),      QStringLiteral(";"),
};

QString randomScript(QRandomGenerator &random, int words)
{
    QString script;
    for (int i = 0; i < words; ++i)
        script += Words[random.bounded(int(Words.size()))];
    return script;
}

// The phrase: mostly a piece of the script (so it is found), sometimes a word, rarely empty.
QString randomPhrase(QRandomGenerator &random, const QString &script)
{
    // kind 0 (one time in ten) gives an empty phrase. Kinds 1 to 3, or an empty script, give one
    // or two words joined. The remaining cases take a piece of the script.
    const int kind = random.bounded(10);
    if (kind == 0)
        return QString();
    if (kind < 4 || script.isEmpty())
        return Words[random.bounded(int(Words.size()))] + (random.bounded(2) ? QString() : Words[random.bounded(int(Words.size()))]);
    const int from = random.bounded(int(script.size()));
    // mid clips at the end, so a piece near the end may be shorter than its 1 to 4 characters; a
    // piece may also split a surrogate pair or a CR LF.
    const QString piece = script.mid(from, 1 + random.bounded(4));
    // Upper-casing may lengthen the piece ("ß" becomes "SS"), which produces matches where the
    // phrase and the text differ in length.
    return random.bounded(2) ? piece.toUpper() : piece;
}

// The search commands on a real control, as the editor runs them.
struct Harness {
    QWidget host;
    // Owned by host through its parent, so it is deleted along with host.
    RichTextControl *text = new RichTextControl(&host);
    EditorState state;
    ScriptedPrompts prompts;
    QStringList hints;
    // Declared after text, state, prompts and hints, so everything it refers to already exists
    // when it is built.
    SearchCommands commands{&host, *text, state, prompts, [this](const QString &hint) { hints << hint; }};

    // Opening Replace makes findWindow() return the window whose four fields setFields writes;
    // hiding it again keeps the runs free of a visible window.
    Harness() { commands.openReplace(); commands.findWindow()->hide(); }

    void setFields(const QString &f, const QString &r, bool matchCase, bool entireFile)
    {
        FindWindow *find = commands.findWindow();
        find->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(f);
        find->findChild<QLineEdit *>(QStringLiteral("Rewith"))->setText(r);
        find->findChild<QCheckBox *>(QStringLiteral("case"))->setChecked(matchCase);
        find->findChild<QCheckBox *>(QStringLiteral("EntFile"))->setChecked(entireFile);
    }
    // Resets everything a command reads or writes, so successive runs share only the control and
    // the Find window's field values.
    void load(const ModelControl &m, int mark)
    {
        text->setText(m.text);
        text->setSelStart(m.start);
        text->setSelLength(m.length);
        state.txtStart = mark;
        prompts.messages.clear();
    }
    ModelOutcome outcome() const
    {
        QStringList messages;
        // Only the message texts are kept, without titles, to match the model's messages.
        for (const Prompts::Message &message : prompts.messages)
            messages << message.text;
        return {text->text(), text->selStart(), text->selLength(), QString::number(state.txtStart), messages};
    }
};

QString describe(const ModelOutcome &o)
{
    // CR LF is shown as the escaped text "\r\n" so that a failure report keeps each text on one
    // line.
    return QStringLiteral("sel %1+%2 mark %3 messages [%4] text \"%5\"")
        .arg(o.selStart)
        .arg(o.selLength)
        .arg(o.mark, o.messages.join(QLatin1Char('|')), QString(o.text).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")));
}

// Runs the four commands from the same start and compares each with the position-by-position
// model; the first disagreement, described, or an empty string.
QString disagreement(Harness &harness, const ModelControl &m, int mark, const QString &f, const QString &r,
                     bool matchCase, bool entireFile)
{
    harness.setFields(f, r, matchCase, entireFile);
    // All four expected outcomes are computed first, and each model works on its own copy of m.
    // Find Again's model always gets entireFile false, because Find Again continues from the mark
    // whatever the check box says.
    const struct {
        const char *name;
        void (SearchCommands::*command)();
        ModelOutcome expected;
    } commands[] = {
        {"Find Next", &SearchCommands::findNext, naiveFindNext(m, mark, f, r, matchCase, entireFile, false)},
        {"Find Again", &SearchCommands::findAgain, naiveFindNext(m, mark, f, r, matchCase, false, false)},
        {"Replace Next", &SearchCommands::replaceNext, naiveFindNext(m, mark, f, r, matchCase, entireFile, true)},
        {"Replace All", &SearchCommands::replaceAll, naiveReplaceAll(m, mark, f, r, matchCase, entireFile)},
    };
    for (const auto &command : commands) {
        // Each command starts from the same loaded text, selection and mark.
        harness.load(m, mark);
        (harness.commands.*command.command)();
        const ModelOutcome actual = harness.outcome();
        const ModelOutcome &expected = command.expected;
        if (actual.text != expected.text || actual.selStart != expected.selStart
            || actual.selLength != expected.selLength || actual.mark != expected.mark
            || actual.messages != expected.messages) {
            // The report names the command and its inputs, then shows the starting state, the real
            // outcome and the model outcome one under another.
            return QStringLiteral("%1, phrase \"%2\" by \"%3\" case %4 entire %5 mark %6\n"
                                  "  start: %7\n  real:  %8\n  model: %9")
                .arg(QLatin1String(command.name), f, r)
                .arg(matchCase)
                .arg(entireFile)
                .arg(mark)
                .arg(describe(outcomeOf(m, mark, {})), describe(actual), describe(expected));
        }
    }
    return QString();
}

} // namespace

// Needed so that the outcome enum can serve as a QTest data column.
Q_DECLARE_METATYPE(TextSearch::BraceBlock::Outcome)

class TestTextSearch : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a locale set by one test does not reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The fast search against the position-by-position commands on a few hundred random scripts.
    void searchCommandsAgreeWithPositionByPositionScan_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("German") << QStringLiteral("de_DE");
        QTest::newRow("Turkish (dotted capital I)") << QStringLiteral("tr_TR");
        QTest::newRow("Greek (upper case looks at neighbours)") << QStringLiteral("el_GR");
    }
    void searchCommandsAgreeWithPositionByPositionScan()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // A fixed seed makes every round reproducible from the round number in the failure report.
        QRandomGenerator random(20240611);
        Harness harness;
        for (int round = 0; round < 300; ++round) {
            ModelControl m;
            // 0 to 23 words; 0 gives an empty script.
            m.text = randomScript(random, random.bounded(0, 24));
            m.setSelStart(random.bounded(int(m.text.size()) + 1));
            // 0 to 2 characters, snapped like the control's selection.
            m.setSelLength(random.bounded(3));
            // Up to two positions past the end, where Find Next tries no position.
            const int mark = random.bounded(int(m.text.size()) + 3); // sometimes past the end
            const QString f = randomPhrase(random, m.text);
            // One replacement in three is empty, so Replace deletes the match.
            const QString r = random.bounded(3) ? Words[random.bounded(int(Words.size()))] : QString();
            const bool matchCase = random.bounded(2);
            // Search Entire File is on in one round of four.
            const bool entireFile = random.bounded(4) == 0;
            const QString failure = disagreement(harness, m, mark, f, r, matchCase, entireFile);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("round %1, %2").arg(round).arg(failure)));
        }
    }

    // Long scripts without Match Case, pure ASCII and with a rare character whose upper case is
    // longer, so the search looks far ahead for such characters, past several stretches.
    void longScriptsWithoutMatchCaseAgreeWithPositionByPositionScan_data()
    {
        QTest::addColumn<QString>("rare"); // put in now and then; empty: pure ASCII
        QTest::newRow("pure ASCII") << QString();
        QTest::newRow("rare 'ß'") << QStringLiteral("ß");
        QTest::newRow("rare 'ﬁ'") << QStringLiteral("ﬁ");
        QTest::newRow("rare character outside the BMP") << QStringLiteral("𐐨");
    }
    void longScriptsWithoutMatchCaseAgreeWithPositionByPositionScan()
    {
        QFETCH(QString, rare);
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        static const QStringList ascii = {
            QStringLiteral("print"), QStringLiteral("PRINT"), QStringLiteral("$value"), QStringLiteral(" "),
            QStringLiteral(" "), QStringLiteral(";"), QStringLiteral("\r\n"), QStringLiteral("ss"),
            QStringLiteral("fi"), QStringLiteral("Sub"), QStringLiteral("{"), QStringLiteral("}"),
        };
        QRandomGenerator random(4711);
        Harness harness;
        for (int round = 0; round < 30; ++round) {
            ModelControl m;
            const int words = random.bounded(200, 1500);
            // The rare character stands in for about one word in 300, so long stretches of pure
            // ASCII lie between its occurrences.
            for (int i = 0; i < words; ++i)
                m.text += !rare.isEmpty() && random.bounded(300) == 0 ? rare : ascii[random.bounded(int(ascii.size()))];
            m.setSelStart(random.bounded(int(m.text.size()) + 1));
            const int mark = random.bounded(int(m.text.size()) + 1);
            // A piece of the script in other case: short ones are found often, long ones rarely.
            const int from = random.bounded(int(m.text.size()));
            // Three pieces in four are 1 to 8 characters long and the rest 100 to 399, clipped by
            // mid at the end.
            const QString piece = m.text.mid(from, random.bounded(4) ? 1 + random.bounded(8) : 100 + random.bounded(300));
            // The case is changed so that the piece is found as a case-insensitive match.
            const QString f = random.bounded(2) ? piece.toUpper() : piece.toLower();
            const QString r = random.bounded(2) ? QStringLiteral("X") : QStringLiteral("longer replacement");
            // Match Case is always off, and Search Entire File is on in one round of four.
            const QString failure = disagreement(harness, m, mark, f, r, false, random.bounded(4) == 0);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("round %1, %2").arg(round).arg(failure)));
        }
    }

    // The script holds CR LF; a phrase typed or pasted with LF (or CR) line breaks finds it.
    void phraseWithLoneLineBreaksFindsTheScriptsLineEnds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");     // afterwards
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("mark");
        // 18 characters: "one" at 0 and 10, "two" at 5 and 15, and CR LF at 3, 8 and 13.
        const QString script = QStringLiteral("one\r\ntwo\r\none\r\ntwo");
        // "one\ntwo" becomes "one\r\ntwo", 8 characters from 0, so the mark is 8.
        QTest::newRow("Find Next, LF") << "find" << "one\ntwo" << "" << script << 0 << 8 << "8";
        // "E\rT" becomes "E\r\nT" and, without case, matches "e\r\nt" from 2; the mark is 2 + 4 =
        // 6.
        QTest::newRow("Find Next, CR, no case") << "find" << "E\rT" << "" << script << 2 << 4 << "6";
        // The replacement is stored as "1\r\n2", so the mark is 0 + 4, not 0 + 3.
        QTest::newRow("Replace Next") << "replace" << "one\ntwo" << "1\n2" << "1\r\n2\r\none\r\ntwo" << 4 << 0 << "4";
        // Each "e\r\nt" (4 characters) becomes "E T" (3 characters), giving "onE Two" twice around
        // the middle CR LF, 16 characters in all; the caret and the mark end at 16.
        QTest::newRow("Replace All") << "all" << "e\nt" << "E T" << "onE Two\r\nonE Two" << 16 << 0 << "16";
    }
    void phraseWithLoneLineBreaksFindsTheScriptsLineEnds()
    {
        QFETCH(QString, command);
        QFETCH(QString, phrase);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, mark);
        Harness harness;
        harness.setFields(phrase, replacement, false, false);
        // Loaded with selection start 0, length 0 and mark 0.
        harness.load(ModelControl{QStringLiteral("one\r\ntwo\r\none\r\ntwo")}, 0);
        if (command == QLatin1String("find"))
            harness.commands.findNext();
        else if (command == QLatin1String("replace"))
            harness.commands.replaceNext();
        else
            harness.commands.replaceAll();
        const ModelOutcome outcome = harness.outcome();
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.selStart, selStart);
        QCOMPARE(outcome.selLength, selLength);
        QCOMPARE(outcome.mark, mark);
        QCOMPARE(outcome.messages, command == QLatin1String("all") ? QStringList{QStringLiteral("Done Searching File")} : QStringList());
    }

    void braceWalkAgreesWithCharacterByCharacterWalk()
    {
        QRandomGenerator random(7);
        Harness harness;
        for (int round = 0; round < 400; ++round) {
            ModelControl m;
            m.text = randomScript(random, random.bounded(0, 30));
            // Mostly at a "{", so the walk itself runs.
            const int brace = int(m.text.indexOf(QLatin1Char('{'), random.bounded(int(m.text.size()) + 1)));
            m.setSelStart(brace >= 0 && random.bounded(4) ? brace : random.bounded(int(m.text.size()) + 1));
            m.setSelLength(random.bounded(4) ? 0 : random.bounded(3));
            harness.load(m, 5);
            const ModelOutcome expected = naiveHighlightSub(m, QStringLiteral("5"));
            harness.commands.highlightSub();
            const ModelOutcome actual = harness.outcome();
            QVERIFY2(actual.text == expected.text && actual.selStart == expected.selStart
                         && actual.selLength == expected.selLength && actual.messages == expected.messages,
                     qPrintable(QStringLiteral("round %1\n  start: %2\n  real:  %3\n  model: %4")
                                    .arg(round)
                                    .arg(describe(outcomeOf(m, 5, {})), describe(actual), describe(expected))));
        }
    }

    // Upper-casing lengthens 'ß' and 'ﬁ'; positions stay those of the text itself.
    void matchWithoutCaseKeepsPositions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("start");  // -1: not found
        QTest::addColumn<int>("length");
        // Upper-cased, "ßßﬁ" takes six characters, but the match is reported at 4, its position in
        // the text itself.
        QTest::newRow("after longer upper cases") << "ßßﬁ print" << "PRINT" << 0 << 4 << 5;
        // The 7-character window from 0 is clipped to the 6 characters of "Straße", whose upper
        // case is "STRASSE".
        QTest::newRow("clipped window at the end") << "Straße" << "STRASSE" << 0 << 0 << 6;
        // Here the window is the full 7 characters "straße ", whose upper case "STRASSE " includes
        // the blank, so nothing matches.
        QTest::newRow("full window longer in upper case") << "straße x" << "strasse" << 0 << -1 << 0;
        // From 1 the 2-character window would end inside CR LF, so it is cut to "ß", whose upper
        // case "SS" matches.
        QTest::newRow("window cut before CR LF") << "xß\r\ny" << "ss" << 0 << 1 << 1;
        // The phrase upper-cases to "STRASSE", and no 6-character window of "a STRASSE"
        // upper-cases to that.
        QTest::newRow("phrase with 'ß' at the end of the text") << "a STRASSE" << "straße" << 0 << -1 << 0;
        // "😀" and "𐐨" take two UTF-16 units each, so "𐐨y" starts at 3 and is 3 units long.
        QTest::newRow("character outside the BMP") << "x😀𐐨y" << "𐐀Y" << 0 << 3 << 3;
        // From 1, inside the pair, the search starts before the pair, at 0.
        QTest::newRow("mark inside a pair tests before it") << "😀" << "😀" << 1 << 0 << 2;
        // No match may start at the LF of a CR LF, because position 2 is moved back to 1.
        QTest::newRow("not from inside CR LF onwards") << "a\r\nb" << "\nb" << 0 << -1 << 0;
    }
    void matchWithoutCaseKeepsPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(int, from);
        QFETCH(int, start);
        QFETCH(int, length);
        // Match Case is off, and the C locale is passed rather than the default one.
        const auto match = TextSearch::PhraseMatcher(phrase, false, QLocale::c()).find(text, from);
        QCOMPARE(match.has_value(), start >= 0);
        if (match) {
            QCOMPARE(match->start, start);
            QCOMPARE(match->length, length);
        }
    }

    // A single match anywhere in a long text without Match Case, however far from the start of
    // the search, with or without a character of longer upper case on the way.
    void farMatchIsFoundWhereverItLies_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("onTheWay"); // put halfway to the match; empty: pure ASCII
        QTest::newRow("one character") << "q" << "";
        QTest::newRow("a word") << "needle" << "";
        QTest::newRow("a word, 'ß' on the way") << "needle" << "ß";
        QTest::newRow("a long phrase") << QString(300, QLatin1Char('q')) << "";
        QTest::newRow("a long phrase, 'ﬁ' on the way") << QString(300, QLatin1Char('q')) << "ﬁ";
    }
    void farMatchIsFoundWhereverItLies()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, onTheWay);
        // The phrase is upper-cased and Match Case is off, so every match goes through the
        // case-insensitive path.
        const TextSearch::PhraseMatcher matcher(phrase.toUpper(), false, QLocale::c());
        for (int at = 0; at < 3000; ++at) {
            // The phrase starts at position at and is followed by "xx".
            QString text = QString(at, QLatin1Char('x')) + phrase + QStringLiteral("xx");
            // For at above 1, position at / 2 lies strictly before the phrase; for example, at 3
            // puts the character at 1.
            if (!onTheWay.isEmpty() && at > 1)
                text[at / 2] = onTheWay[0];
            const auto match = matcher.find(text, 0);
            QVERIFY2(match && match->start == at && match->length == phrase.size(), qPrintable(QString::number(at)));
            // Searching from one past the match must find nothing, since no full copy of the
            // phrase remains after that point.
            QVERIFY2(!matcher.find(text, at + 1), qPrintable(QString::number(at)));
        }
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("one for one") << "aa" << "a" << "b" << "bb";
        // The edits skip the inserted "ab", so only the two original "a" characters are replaced.
        QTest::newRow("inserted text not searched again") << "aa" << "a" << "ab" << "abab";
        // A bound fixed at the starting length would stop at position 3 and leave "xyzxyza".
        QTest::newRow("longer replacement reaches the end") << "aaa" << "a" << "xyz" << "xyzxyzxyz";
        QTest::newRow("shorter replacement") << "abcabcabc" << "abc" << "x" << "xxx";
        QTest::newRow("deleting") << "abab" << "ab" << "" << "";
        QTest::newRow("empty phrase replaces nothing") << "abc" << "" << "x" << "abc";
        QTest::newRow("nothing found") << "abc" << "z" << "x" << "abc";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        // Match Case is on; the plan needs only the replacement's length, not its text.
        const TextSearch::ReplaceAllPlan plan =
            TextSearch::planReplaceAll(text, 0, TextSearch::PhraseMatcher(phrase, true), int(replacement.size()));
        // The edits are applied in order to the changing string, so their starts are positions in
        // the text as already edited. For example, "aaa" with "xyz" needs starts 0, 3 and 6.
        QString changed = text;
        for (const TextSearch::Edit &edit : plan.edits)
            changed.replace(edit.start, edit.length, replacement);
        QCOMPARE(changed, result);
    }

    void braceBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<BraceBlock::Outcome>("outcome");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        const QString quoted = QStringLiteral("sub a { if ($x) { print \"}\"; } }");
        // The quoted "}" closes the inner block, so the outer one ends at the inner's brace.
        QTest::newRow("quoted brace counts") << quoted << 6 << 0 << BraceBlock::Outcome::Found << 6 << 24;
        QTest::newRow("selected brace") << quoted << 6 << 1 << BraceBlock::Outcome::Found << 6 << 24;
        // The caret's character "s" is selected and left selected at 0+1.
        QTest::newRow("caret at sub") << quoted << 0 << 0 << BraceBlock::Outcome::NoBraceSelected << 0 << 1;
        // A two-character selection can never be just "{", so it stays at 6+2.
        QTest::newRow("selection longer than the brace") << quoted << 6 << 2 << BraceBlock::Outcome::NoBraceSelected << 6 << 2;
        QTest::newRow("unbalanced") << "{ {" << 0 << 0 << BraceBlock::Outcome::NoMatchingBrace << 3 << 0;
        // The brace is last, so the walk reaches the end at 2 at once, with nothing selected.
        QTest::newRow("brace last") << "x{" << 1 << 0 << BraceBlock::Outcome::NoMatchingBrace << 2 << 0;
        // At the end the one-character selection is empty, so it is not "{".
        QTest::newRow("caret at the end") << "{}" << 2 << 0 << BraceBlock::Outcome::NoBraceSelected << 2 << 0;
        // Each CR LF pair counts toward the 8 characters, which end with the "}" at 7.
        QTest::newRow("over lines") << "{\r\n{}\r\n}x" << 0 << 0 << BraceBlock::Outcome::Found << 0 << 8;
    }
    void braceBlock()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(BraceBlock::Outcome, outcome);
        QFETCH(int, start);
        QFETCH(int, length);
        const BraceBlock block = TextSearch::matchBrace(text, selStart, selLength);
        QCOMPARE(block.outcome, outcome);
        QCOMPARE(block.start, start);
        QCOMPARE(block.length, length);
    }

    void typedLineNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index"); // INT_MIN: no number
        QTest::newRow("1") << "1" << 0;
        // 0 maps to -1, the caret's own line.
        QTest::newRow("0 names the caret's line") << "0" << -1;
        // The expected indexes fit the typed number minus one, rounded half to even: 2.5 - 1 = 1.5
        // gives 2, 3.5 - 1 = 2.5 gives 2, and 4.5 - 1 = 3.5 gives 4.
        QTest::newRow("2.5 rounds to even 2") << "2.5" << 2;
        QTest::newRow("3.5 rounds to even 2") << "3.5" << 2;
        QTest::newRow("4.5 rounds to even 4") << "4.5" << 4;
        QTest::newRow("2.6") << "2.6" << 2;
        // Surrounding blanks are ignored.
        QTest::newRow("blanks") << " 12 " << 11;
        // -1 - 1 = -2, a negative index that names no line.
        QTest::newRow("negative") << "-1" << -2;
        QTest::newRow("empty") << "" << INT_MIN;
        QTest::newRow("word") << "ten" << INT_MIN;
        QTest::newRow("trailing text") << "3x" << INT_MIN;
        // An infinite value gives no index, and neither does the too large 1e12 below.
        QTest::newRow("infinite") << "inf" << INT_MIN;
        QTest::newRow("too large") << "1e12" << INT_MIN;
    }
    void typedLineNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, index);
        const std::optional<int> line = TextSearch::lineIndexFromTyped(typed);
        QCOMPARE(line.value_or(INT_MIN), index);
    }
};

QTEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
