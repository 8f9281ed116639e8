/*
 * Tests convertHtmlText, which always escapes double quotes, escapes @ and $ when their options
 * are on, and can prepend a print statement and append a closing. Fixed rows cover edge cases, and
 * a seeded random run compares each result with referenceConvert. Two further tests use
 * ConversionRecorder to check the progress maximum, the (value, status) steps and when the result
 * is shown. The interval argument limits how often escape progress is reported.
 */
#include "conversionrecorder.h"
#include "htmlconv/htmlconversion.h"

#include <QRandomGenerator>
#include <QTest>

using htmlconv::ConversionOptions;

namespace {

// The conversion as a literal scan of a buffer: look at the character at p; an escapable one
// gets a backslash inserted before it and the scan goes on after it (p + 2), any other p + 1;
// the scan runs to the end of the grown buffer.
QString referenceConvert(const QString &source, const ConversionOptions &options)
{
    // The buffer grows as backslashes are inserted, and the loop bound reads its current size on
    // every pass.
    QString buffer = source;
    int p = 0;
    while (p < buffer.size()) {
        const QChar c = buffer.at(p);
        if ((options.escapeAt && c == QLatin1Char('@')) || (options.escapeDollar && c == QLatin1Char('$'))
            || c == QLatin1Char('"')) {
            buffer.insert(p, QLatin1Char('\\'));
            // Steps past both the inserted backslash and the character, so the same character is
            // not escaped twice; for a, quote: the backslash goes in at 1, p moves from 1 to 3,
            // and 3 is the new size, so the scan ends.
            p += 2;
        } else {
            p += 1;
        }
    }
    // The prefix is added after escaping, so its own quote is not escaped.
    if (options.addPrint)
        buffer.insert(0, QStringLiteral("print \""));
    // The closing (backslash, n, quote, semicolon) is also added after escaping, so it stays as
    // written.
    if (options.addClosing)
        buffer.append(QStringLiteral("\\n\";"));
    return buffer;
}

// Uses a 15 ms interval unless told otherwise and returns only the final text that was shown.
QString convert(const QString &source, const ConversionOptions &options, int intervalMs = 15)
{
    ConversionRecorder recorder;
    htmlconv::convertHtmlText(source, options, recorder, intervalMs);
    return recorder.result;
}

} // namespace

class TestHtmlConversion : public QObject {
    Q_OBJECT
private slots:
    void escaping_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("at");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("expected");

        // An empty source has nothing to escape, so the output is only the requested wrappers.
        QTest::newRow("empty, nothing added") << "" << true << true << false << false << "";
        QTest::newRow("empty, both added") << "" << true << true << true << true << "print \"\\n\";";
        QTest::newRow("quote") << "a\"b" << true << true << false << false << "a\\\"b";
        QTest::newRow("@@ both escaped") << "@@" << true << true << false << false << "\\@\\@";
        QTest::newRow("$ before quote") << "$\"" << true << true << false << false << "\\$\\\"";
        QTest::newRow("@ option off, quotes still") << "a@b\"c@" << false << true << false << false << "a@b\\\"c@";
        QTest::newRow("$ option off") << "$x=\"$y\"" << true << false << false << false << "$x=\\\"$y\\\"";
        QTest::newRow("both options off") << "@$\"" << false << false << false << false << "@$\\\"";
        QTest::newRow("leading quote") << "\"x" << true << true << false << false << "\\\"x";
        // Backslashes are never escaped, so existing ones pass through unchanged even right before
        // an escaped character.
        QTest::newRow("backslashes untouched") << "a\\nb\\\\c\\" << true << true << false << false << "a\\nb\\\\c\\";
        QTest::newRow("backslash before escape") << "\\@" << true << true << false << false << "\\\\@";
        QTest::newRow("percent, apostrophe, line breaks untouched")
            << "%h 'x'\r\ny\nz" << true << true << false << false << "%h 'x'\r\ny\nz";
        // The closing goes after the final CR LF, so it ends up on a line of its own.
        QTest::newRow("final line break: closing on its own line")
            << "<p>\r\n" << true << true << true << true << "print \"<p>\r\n\\n\";";
        QTest::newRow("html with everything")
            << "<a href=\"mailto:me@x.org\">$5</a>" << true << true << true << false
            << "print \"<a href=\\\"mailto:me\\@x.org\\\">\\$5</a>";
        // Characters outside ASCII, including one stored as a surrogate pair, pass through
        // untouched around the escaped ones.
        QTest::newRow("non-ASCII")
            << QStringLiteral("caf\u00e9 \"\u65e5\u672c\" \U0001F600@ \u20ac$") << true << true << false << true
            << QStringLiteral("caf\u00e9 \\\"\u65e5\u672c\\\" \U0001F600\\@ \u20ac\\$\\n\";");
        // More than 2000 escapes: every one up to the end of the text is escaped.
        const QString many = QString(2500, QLatin1Char('"')) + QStringLiteral("@tail$");
        QString manyEscaped;
        for (int i = 0; i < 2500; ++i)
            manyEscaped += QStringLiteral("\\\"");
        // 2500 quotes take the number of escapes past 2000, and the @ and $ after them must still
        // be escaped.
        QTest::newRow("2500 escapes and more")
            << many << true << true << false << false << manyEscaped + QStringLiteral("\\@tail\\$");
    }
    void escaping()
    {
        QFETCH(QString, source);
        QFETCH(bool, at);
        QFETCH(bool, dollar);
        QFETCH(bool, print);
        QFETCH(bool, closing);
        QFETCH(QString, expected);
        // The options are given in the order escapeAt, escapeDollar, addPrint, addClosing.
        QCOMPARE(convert(source, {at, dollar, print, closing}), expected);
    }

    // Random short texts full of the characters that matter, with every option mix.
    void matchesReferenceScan()
    {
        // A fixed seed makes every run produce the same texts, so a failure can be repeated.
        QRandomGenerator random(20240611);
        // The alphabet mixes the escapable characters with backslashes, markup, line ends and
        // characters outside ASCII.
        const QString alphabet = QStringLiteral("a<>@$\"\\%'\r\n \u00e9\u20ac");
        for (int round = 0; round < 4000; ++round) {
            QString source;
            // Lengths run from 0 to 39 characters.
            const int length = random.bounded(0, 40);
            for (int i = 0; i < length; ++i)
                source += alphabet.at(random.bounded(alphabet.size()));
            // About one text in eight ends with a character outside the Basic Multilingual Plane.
            if (random.bounded(8) == 0)
                source += QStringLiteral("\U0001F600");
            // Each of the four options is chosen on or off independently.
            const ConversionOptions options{random.bounded(2) == 1, random.bounded(2) == 1, random.bounded(2) == 1,
                                            random.bounded(2) == 1};
            const QString expected = referenceConvert(source, options);
            const QString actual = convert(source, options);
            // On the first mismatch the test fails, reporting the source, the four options and
            // both results.
            if (actual != expected) {
                QFAIL(qPrintable(QStringLiteral("source \"%1\" options %2%3%4%5: got \"%6\", expected \"%7\"")
                                     .arg(source)
                                     .arg(options.escapeAt)
                                     .arg(options.escapeDollar)
                                     .arg(options.addPrint)
                                     .arg(options.addClosing)
                                     .arg(actual, expected)));
            }
        }
    }

    void statusesAndProgress()
    {
        ConversionRecorder recorder;
        htmlconv::convertHtmlText(QStringLiteral("a@b$c\""), {true, true, true, true}, recorder);
        // The maximum is the source's length: six characters.
        QCOMPARE(recorder.maximum, 6);
        // The scan reports 0 and then the source length, followed by one step each for the print,
        // the CR and completion; no escape steps appear between them here.
        const QList<QPair<int, QString>> expected{
            {0, QStringLiteral("Working.. Converting HTML")},
            {6, QStringLiteral("Working.. Converting HTML")},
            {0, QStringLiteral("Working.. Adding Print Statement")},
            {0, QStringLiteral("Working.. Adding CR")},
            {0, QStringLiteral("Conversion Complete...")},
        };
        QCOMPARE(recorder.steps, expected);
        // The result is shown after four steps, before the completion status.
        QCOMPARE(recorder.stepsBeforeResult, 4);
        // Worked example: a@b$c plus a quote becomes a\@b\$c\" inside print " and the closing.
        QCOMPARE(recorder.result, QStringLiteral("print \"a\\@b\\$c\\\"\\n\";"));

        // A double quote is named in the status as two apostrophes; the number is the position
        // passed in.
        QCOMPARE(htmlconv::escapeStatus(QLatin1Char('"'), 12), QStringLiteral("Working.. Escaping '' At 12"));
        QCOMPARE(htmlconv::escapeStatus(QLatin1Char('@'), 2), QStringLiteral("Working.. Escaping @ At 2"));
        QCOMPARE(htmlconv::escapeStatus(QLatin1Char('$'), 7), QStringLiteral("Working.. Escaping $ At 7"));
    }

    // A long text: progress rises to the source length, and each status in between names the
    // place just after an escaped character of the result.
    void progressOnLongText()
    {
        QString source;
        // 200000 lines, each with two quotes, an @ and a $, so there are many escapes to report.
        for (int i = 0; i < 200000; ++i)
            source += QStringLiteral("<td class=\"c\">x@y $1</td>\n");

        ConversionRecorder every;
        // An interval of 0 lets every escape status through; the closing is off and the print
        // prefix is on.
        htmlconv::convertHtmlText(source, {true, true, true, false}, every, 0);
        QCOMPARE(every.maximum, int(source.size()));
        // The last three steps are the print, CR and completion statuses; the ones before are scan
        // steps, and the last of them equals the source length.
        const int scanSteps = every.steps.size() - 3;
        QVERIFY2(scanSteps > 10, "no progress while escaping");
        QCOMPARE(every.steps.at(scanSteps - 1).first, int(source.size()));
        // Removing the print prefix makes the positions in the statuses line up with offsets in
        // body.
        const QString body = every.result.mid(QStringLiteral("print \"").size());
        // Skips the first scan step (0) and the last (the full length), which carry no escape
        // status.
        for (int i = 1; i < scanSteps - 1; ++i) {
            const auto &[value, status] = every.steps.at(i);
            // Progress values must rise strictly from one step to the next.
            QVERIFY(value > every.steps.at(i - 1).first);
            const QString prefix = QStringLiteral("Working.. Escaping ");
            QVERIFY2(status.startsWith(prefix), qPrintable(status));
            // The number after the last blank is the position just after the escape; for Escaping
            // @ At 12, body[10..11] must be a backslash and @, and two apostrophes stand for a
            // quote.
            const int position = status.section(QLatin1Char(' '), -1).toInt();
            const QString escaped = status.mid(prefix.size(), status.indexOf(QLatin1String(" At ")) - prefix.size());
            QCOMPARE(body.mid(position - 2, 2),
                     QStringLiteral("\\") + (escaped == QLatin1String("''") ? QStringLiteral("\"") : escaped));
        }

        // Not shown more often than the interval allows: none in between within a long one.
        ConversionRecorder seldom;
        // With a 60-second interval, no escape status is reported between the first and last scan
        // steps.
        htmlconv::convertHtmlText(source, {}, seldom, 60000);
        // Only the five fixed steps remain: 0, the full length, print, CR and completion.
        QCOMPARE(seldom.steps.size(), 5);
        QCOMPARE(seldom.steps.at(1), qMakePair(int(source.size()), QStringLiteral("Working.. Converting HTML")));
        // The result equals the first run's result without its print prefix, so the interval
        // changes what is reported, not the text produced.
        QCOMPARE(seldom.result, every.result.mid(QStringLiteral("print \"").size()));
    }
};

QTEST_MAIN(TestHtmlConversion)
#include "tst_htmlconversion.moc"
