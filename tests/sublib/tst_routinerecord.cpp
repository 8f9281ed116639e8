/*
 * Checks RoutineRecord's 799-byte layout on disk and the fieldformats and RecordFields conversions
 * between stored values and the text shown in the editor's boxes. The layout test compares against
 * bytes set down by hand. The other tests are data-driven, each row giving an input and the exact
 * stored or shown value, for padded text, day numbers and typed dates, money amounts, version
 * numbers and the code field's width.
 */
#include "sublib/fieldformats.h"
#include "sublib/recordfields.h"
#include "sublib/routinerecord.h"

#include <QTest>

#include <cmath>

using namespace fieldformats;

namespace {
// A record's bytes put together by hand, field by field, from the byte values themselves.
QByteArray handBuiltRecord()
{
    QByteArray bytes;
    bytes += QByteArray::fromHex("0201");             // Version 258
    bytes += QByteArray::fromHex("0000000000509340"); // Amount 1236.0 (0x4093500000000000)
    bytes += QByteArray::fromHex("72b10000");         // LastRevised 45426 (14 May 2024)
    // Text fields are space-padded to 45 bytes and the code to 650, so a record is 2 + 8 + 4 + 3 *
    // 45 + 650 = 799 bytes; numbers are little-endian, so 258 (0x0102) is stored 02 01.
    bytes += QByteArray("trim").leftJustified(45, ' ');
    // \xe9 is é as one Latin-1 byte.
    bytes += QByteArray("Ann \xe9").leftJustified(45, ' ');
    bytes += QByteArray("Trim both ends").leftJustified(45, ' ');
    // Line breaks are stored as CR LF.
    bytes += QByteArray("sub trim {\r\n}").leftJustified(650, ' ');
    return bytes;
}
} // namespace

class TestRoutineRecord : public QObject {
    Q_OBJECT
private slots:
    void layoutIsByteExact()
    {
        RoutineRecord record;
        record.version = 258;
        record.amount = 1236.0;
        record.lastRevised = 45426;
        record.routineName = RoutineRecord::fixedText(QStringLiteral("trim"), 45);
        record.authorName = RoutineRecord::fixedText(QStringLiteral("Ann \u00e9"), 45);
        record.description = RoutineRecord::fixedText(QStringLiteral("Trim both ends"), 45);
        record.code = RoutineRecord::fixedText(QStringLiteral("sub trim {\r\n}"), 650);

        const QByteArray fixture = handBuiltRecord();
        QCOMPARE(fixture.size(), 799);
        QCOMPARE(record.toBytes(), fixture);
        // Reading the bytes and writing them again gives the same bytes, so no field is lost or
        // reformatted.
        QCOMPARE(RoutineRecord::fromBytes(fixture.constData()).toBytes(), fixture);
        QCOMPARE(RoutineRecord::fromBytes(fixture.constData()).lastRevised, 45426);
    }

    void negativeNumbersAndTheBlankRecord()
    {
        RoutineRecord record;
        record.version = -2;
        record.amount = -0.5;
        const QByteArray bytes = record.toBytes();
        // -2 is 0xfffe in two's complement, stored little-endian as fe ff.
        QCOMPARE(bytes.left(14).toHex(), QByteArray("feff" "000000000000e0bf" "482effff")); // -53688: no date
        // Text and code fields of a default record hold only spaces: 799 - 14 = 785 bytes.
        QCOMPARE(bytes.mid(14), QByteArray(785, ' '));
    }

    void fixedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("stored");
        // Shorter text is padded with spaces, longer text is cut at the width.
        QTest::newRow("padded") << "ab" << 5 << QByteArray("ab   ");
        QTest::newRow("cut") << "abcdefg" << 5 << QByteArray("abcde");
        QTest::newRow("latin-1 kept") << QStringLiteral("caf\u00e9") << 5 << QByteArray("caf\xe9 ");
        QTest::newRow("outside latin-1 as ?") << QStringLiteral("a\u20acb") << 5 << QByteArray("a?b  ");
        // A character outside the Basic Multilingual Plane is two QChars yet becomes one ?, so b
        // still fits in 4 bytes.
        QTest::newRow("astral character is one ?") << QStringLiteral("a\U0001F600b") << 4 << QByteArray("a?b ");
    }
    void fixedText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, stored);
        QCOMPARE(RoutineRecord::fixedText(text, width), stored);
    }

    void dayNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("day");
        QTest::newRow("day zero") << QDate(1899, 12, 30) << 0;
        QTest::newRow("1 Jan 1900") << QDate(1900, 1, 1) << 2;
        QTest::newRow("no-date day") << QDate(1753, 1, 1) << -53688;
        QTest::newRow("14 May 2024") << QDate(2024, 5, 14) << 45426;
    }
    void dayNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(int, day);
        // The conversion must work both ways, for the no-date day -53688 as well.
        QCOMPARE(dayNumberOf(date), day);
        QCOMPARE(dateOfDayNumber(day), date);
    }

    void datesRoundTripInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void datesRoundTripInEveryLocale()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        // The days reach both ends of the date range and go below day zero; each text read back in
        // the same locale must give the same day.
        for (qint32 day : {2, 45426, 2958465 /* 31 Dec 9999 */, -657434 /* 1 Jan 100 */, -1}) {
            const QString text = dateText(day, l);
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(day)));
            QCOMPARE(dayNumberOfText(text, l), day);
        }
        // The NoDate value shows as an empty box in every locale.
        QCOMPARE(dateText(RoutineRecord::NoDate, l), QString());
    }

    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("day");
        QTest::newRow("short format") << "5/14/2024" << 45426;
        // Only the date part counts.
        QTest::newRow("time of day dropped") << "5/14/2024 10:30" << 45426;
        // A two-digit year lands in the 2000s or the 1900s: 24 gives the 2000s, 53 the 1900s.
        QTest::newRow("two-digit year, 20xx") << "5/14/24" << 45426;
        QTest::newRow("two-digit year, 19xx") << "1/1/53" << dayNumberOf(QDate(1953, 1, 1));
        QTest::newRow("ISO") << "2024-05-14" << 45426;
        QTest::newRow("blanks around") << "  5/14/2024 " << 45426;
        QTest::newRow("not a date") << "soon" << int(RoutineRecord::NoDate);
        // A day the month does not have is refused, not rolled into the next month.
        QTest::newRow("no such day") << "2/30/2024" << int(RoutineRecord::NoDate);
        QTest::newRow("empty") << "" << int(RoutineRecord::NoDate);
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(int, day);
        // Typed dates are read in US English, so the month comes first.
        QCOMPARE(dayNumberOfText(typed, QLocale(QLocale::English, QLocale::UnitedStates)), day);
    }

    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("storedAgain");
        QTest::newRow("zero") << 0.0 << "" << 0.0;
        // Zero, negative amounts and NaN show an empty box, and an empty box stores 0.
        QTest::newRow("negative is not shown") << -5.0 << "" << 0.0;
        QTest::newRow("small") << 0.5 << "$0.50" << 0.5;
        QTest::newRow("thousands") << 1234.5 << "$1,234.50" << 1234.5;
        // The display rounds to cents, so reading the shown text back stores 1234567.89, not the
        // original value.
        QTest::newRow("millions, rounded to cents") << 1234567.891 << "$1,234,567.89" << 1234567.89;
        QTest::newRow("exactly a thousand") << 1000.0 << "$1,000.00" << 1000.0;
        QTest::newRow("not a number") << std::nan("") << "" << 0.0;
    }
    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(double, storedAgain);
        QCOMPARE(amountText(amount), shown);
        QCOMPARE(amountOfText(shown), storedAgain);
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::newRow("plain") << "12.5" << 12.5;
        // Typed amounts keep four decimal places: 1.23456 rounds to 1.2346.
        QTest::newRow("four decimals kept") << "1.23456" << 1.2346;
        QTest::newRow("parentheses are negative") << "(1,234.00)" << -1234.0;
        QTest::newRow("sign and dollar") << "-$3" << -3.0;
        QTest::newRow("text") << "a lot" << 0.0;
        // A comma that does not group thousands makes the whole text unreadable, so 0 is stored.
        QTest::newRow("misplaced comma") << "1,23" << 0.0;
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QCOMPARE(amountOfText(typed), amount);
    }

    void versions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("stored");
        // Values above the range get the less-than message; values below get the full range.
        const QString tooLarge = QStringLiteral("Enter a number less than 32,768");
        const QString range = QStringLiteral("Enter a number from -32,768 to 32,767");
        QTest::newRow("empty") << "" << "" << 0;
        QTest::newRow("number") << "12" << "" << 12;
        QTest::newRow("largest") << "32767" << "" << 32767;
        QTest::newRow("too large") << "32768" << tooLarge << 0;
        QTest::newRow("smallest") << "-32768" << "" << -32768;
        QTest::newRow("too small") << "-32769" << range << 0;
        // Rounding comes before the range check: -32768.6 rounds to -32769, below the smallest.
        QTest::newRow("rounds to too small") << "-32768.6" << range << 0;
        QTest::newRow("separators hide a large value") << "40,000" << tooLarge << 0;
        QTest::newRow("separators hide a small value") << "-40,000" << range << 0;
        // The refusal looks at the leading number even with text after it.
        QTest::newRow("leading number too large") << "99999 beta" << tooLarge << 0;
        // A small leading number with text after it is not refused, yet such a value is stored as
        // 0.
        QTest::newRow("text after a number") << "2 beta" << "" << 0;
        // Halves round to even, so 2.5 stores 2 and 3.5 stores 4.
        QTest::newRow("half to even, down") << "2.5" << "" << 2;
        QTest::newRow("half to even, up") << "3.5" << "" << 4;
    }
    void versions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(int, stored);
        QCOMPARE(versionRefusal(typed), refusal);
        // versionFits is true exactly when versionRefusal gives no message.
        QCOMPARE(versionFits(typed), refusal.isEmpty());
        QCOMPARE(int(versionOfText(typed)), stored);
    }

    void fieldsRoundTrip()
    {
        RoutineRecord record;
        record.version = 3;
        record.routineName = RoutineRecord::fixedText(QStringLiteral("  padded"), 45);
        record.code = RoutineRecord::fixedText(QStringLiteral("  sub a {\r\n  1;\r\n}\r\n"), 650);
        record.lastRevised = 45426;
        const QLocale us(QLocale::English, QLocale::UnitedStates);

        const RecordFields fields = fieldsOf(record, us);
        QCOMPARE(fields.routineName, QStringLiteral("padded")); // leading blanks are not shown
        // Stored CR LF breaks are shown as LF.
        QCOMPARE(fields.code, QStringLiteral("sub a {\n  1;\n}\n"));
        QCOMPARE(fields.version, QStringLiteral("3"));
        QCOMPARE(fields.lastRevised, QStringLiteral("5/14/2024"));
        // An amount of 0 shows as an empty box.
        QCOMPARE(fields.amount, QString());

        // Converting back restores CR LF breaks and the day number; the name goes back without its
        // leading blanks.
        const RoutineRecord again = recordOf(fields, us);
        QCOMPARE(RoutineRecord::textOf(again.routineName).trimmed(), QStringLiteral("padded"));
        // The stored name now starts at the first byte.
        QCOMPARE(again.routineName.left(6), QByteArray("padded"));
        QCOMPARE(again.code.left(16), QByteArray("sub a {\r\n  1;\r\n}"));
        QCOMPARE(again.lastRevised, 45426);
        QCOMPARE(again.version, qint16(3));
        QVERIFY(recordOf(RecordFields(), us) == RoutineRecord()); // empty boxes make the blank record
    }

    void codeIsCutAtTheFieldWidth()
    {
        RecordFields fields;
        // 700 characters, 50 past the code field.
        fields.code = QString(700, QLatin1Char('x'));
        const RoutineRecord record = recordOf(fields, QLocale::c());
        QCOMPARE(record.code, QByteArray(650, 'x'));
        // Each LF is stored as CR LF, so a\nb takes 4 bytes of the field.
        QCOMPARE(storedCodeLength(QStringLiteral("a\nb")), 4);
    }
};

QTEST_APPLESS_MAIN(TestRoutineRecord)
#include "tst_routinerecord.moc"
