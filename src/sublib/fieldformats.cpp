/*
 * Converts record fields between stored values and the text the record editor shows: dates as day
 * numbers from a fixed day zero, amounts as dollars, and the Version as a signed 16-bit number.
 * numberOf is the strict parser that amounts and versions share. versionRefusal adds a looser
 * leading-number check, and versionOfText goes through it too, so a text is refused or stored by
 * the same rule. Date reading tries the locale's formats and then ISO, and can drop a trailing
 * time of day.
 */
#include "fieldformats.h"

#include "routinerecord.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace fieldformats {
namespace {
const QDate DayZero(1899, 12, 30);

// The locale's short date format with the year widened to four digits.
QString fullYearFormat(const QLocale &locale)
{
    // For example, a short format "M/d/yy" becomes "M/d/yyyy"; a format that already has "yyyy" is
    // kept.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDate dateOf(const QString &text, const QLocale &locale)
{
    // The four-digit form is tried first, so a typed four-digit year is taken as it is.
    QDate date = locale.toDate(text, fullYearFormat(locale));
    if (date.isValid())
        return date;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    date = locale.toDate(text, shortFormat);
    if (date.isValid()) {
        // Only when the format itself has two-digit years is a year before 1930 moved forward a
        // century.
        if (!shortFormat.contains(QLatin1String("yyyy")) && date.year() < 1930)
            date = date.addYears(100);
        return date;
    }
    // Falls back to ISO yyyy-MM-dd, whatever the locale.
    return QDate::fromString(text, Qt::ISODate);
}

bool isTime(const QString &text, const QLocale &locale)
{
    // Besides the locale's own time formats, plain 24-hour H:mm and H:mm:ss are accepted.
    return locale.toTime(text, QLocale::ShortFormat).isValid() || locale.toTime(text, QLocale::LongFormat).isValid()
           || QTime::fromString(text, QStringLiteral("H:mm")).isValid()
           || QTime::fromString(text, QStringLiteral("H:mm:ss")).isValid();
}
} // namespace

qint32 dayNumberOf(const QDate &date)
{
    // daysTo from day zero gives negative numbers for earlier days.
    return qint32(DayZero.daysTo(date));
}

QDate dateOfDayNumber(qint32 day)
{
    return DayZero.addDays(day);
}

QString dateText(qint32 day, const QLocale &locale)
{
    if (day == RoutineRecord::NoDate)
        return QString();
    // The four-digit year lets the text read back through dayNumberOfText as the same day.
    return locale.toString(dateOfDayNumber(day), fullYearFormat(locale));
}

qint32 dayNumberOfText(const QString &text, const QLocale &locale)
{
    const QString typed = text.trimmed();
    QDate date = dateOf(typed, locale);
    if (!date.isValid()) {
        const int blank = typed.indexOf(QLatin1Char(' '));
        // The text is split at its first blank and the rest must be a time, so a date followed by
        // "14:30" keeps the date, while a date followed by other words stays invalid.
        if (blank > 0 && isTime(typed.mid(blank + 1).trimmed(), locale))
            date = dateOf(typed.left(blank), locale);
    }
    // Years outside 100 to 9999 give NoDate.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return RoutineRecord::NoDate;
    return dayNumberOf(date);
}

QString amountText(double amount)
{
    // Zero, negatives and NaN show as "".
    if (!(amount > 0) || !std::isfinite(amount))
        return QString();
    QString digits = QString::number(amount, 'f', 2);
    // Commas go in from the right, every three digits before the decimals: 1234567.5 gives
    // "1234567.50", then "1234,567.50", then "$1,234,567.50".
    for (qsizetype at = digits.size() - 6; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QLatin1Char('$') + digits;
}

double amountOfText(const QString &text)
{
    const std::optional<double> value = numberOf(text);
    if (!value || !std::isfinite(*value))
        return 0;
    // For example, 1.23456 becomes 1.2346.
    return std::round(*value * 10000) / 10000;
}

std::optional<double> numberOf(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(
        R"(^\s*(\()?\s*([+-])?\s*\$?\s*(\d{1,3}(?:,\d{3})+|\d*)(\.\d*)?(?:[eE]([+-]?\d+))?\s*(\))?\s*$)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(3).remove(QLatin1Char(','));
    const QString fraction = match.captured(4);
    // A lone "." or an empty text has no digits and is not a number.
    if (whole.isEmpty() && fraction.size() < 2)
        return std::nullopt;
    const bool parenthesised = match.hasCaptured(1);
    // Parentheses must come in pairs and rule out a sign, so "(1,234.5)" is -1234.5 but "(-5)" and
    // "(5" are refused.
    if (parenthesised != match.hasCaptured(6) || (parenthesised && match.hasCaptured(2)))
        return std::nullopt;
    // A bare fraction gets a leading zero, so ".5" parses as 0.5.
    QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction;
    if (match.hasCaptured(5))
        plain += QLatin1Char('e') + match.captured(5);
    bool ok = false;
    double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (parenthesised || match.captured(2) == QLatin1String("-"))
        value = -value;
    return value;
}

double leadingNumberOf(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    QString compact = text;
    // Every blank goes first, so "3 2 768" starts with 32768.
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    const QRegularExpressionMatch match = leading.match(compact);
    return match.hasMatch() ? match.captured(0).toDouble() : 0;
}

QString versionRefusal(const QString &text)
{
    const QString tooLarge = QStringLiteral("Enter a number less than 32,768");
    // This check reads only the leading number, so "40000 units" is refused even though numberOf
    // rejects the whole text.
    if (leadingNumberOf(text) > 32767)
        return tooLarge;
    const std::optional<double> value = numberOf(text);
    if (!value)
        return QString();
    // nearbyint rounds half to even in the default rounding mode: "32767.5" becomes 32768 and is
    // refused, while "-32768.5" becomes -32768 and fits.
    const double rounded = std::nearbyint(*value);
    if (rounded > 32767)
        return tooLarge;
    if (rounded < -32768)
        return QStringLiteral("Enter a number from -32,768 to 32,767");
    return QString();
}

bool versionFits(const QString &text)
{
    return versionRefusal(text).isEmpty();
}

qint16 versionOfText(const QString &text)
{
    const std::optional<double> value = numberOf(text);
    // Non-numbers and values out of range both store 0.
    if (!value || !versionFits(text))
        return 0;
    return qint16(std::nearbyint(*value));
}

QString versionText(qint16 version)
{
    // 0 and negatives show blank, so a stored negative Version is not displayed.
    return version > 0 ? QString::number(version) : QString();
}

} // namespace fieldformats
