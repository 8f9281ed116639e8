#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// How the record editor shows the numbers and the date of a record, and reads them back from
// what the user typed.
namespace fieldformats {

// Day numbers count whole days from 30 December 1899 (day 0).
qint32 dayNumberOf(const QDate &date);
QDate dateOfDayNumber(qint32 day);

// The day in the user's short date format, always with a four-digit year so that it reads back
// as the same day; "" for RoutineRecord::NoDate.
QString dateText(qint32 day, const QLocale &locale);
// The day number of a typed date (a time of day after it is dropped); NoDate when the text is
// not a date. Accepts the short format (two-digit years: 30-99 are 19xx, 00-29 are 20xx) and
// yyyy-MM-dd.
qint32 dayNumberOfText(const QString &text, const QLocale &locale);

// "$#,##0.00" for an amount above 0, "" otherwise.
QString amountText(double amount);
// The typed amount kept to four decimal places; 0 when the text is not a number.
double amountOfText(const QString &text);

// The value of a text that is a number as a whole: blanks around it, a sign or parentheses for a
// negative, a "$", thousands separators, decimals and an exponent are allowed.
std::optional<double> numberOf(const QString &text);
// The number the text starts with (blanks ignored), 0 when it starts with none.
double leadingNumberOf(const QString &text);

// Why a typed Version cannot be stored, as the message that refuses it; "" when it can. It can
// when its leading number is at most 32767 and, when the whole text is a number, that number
// rounds to a signed 16-bit value.
QString versionRefusal(const QString &text);
bool versionFits(const QString &text);
// The Version to store: the number rounded half to even; 0 when the text is not a number or
// the number does not fit.
qint16 versionOfText(const QString &text);
// What the Version box shows: "" for 0 and below.
QString versionText(qint16 version);

} // namespace fieldformats
