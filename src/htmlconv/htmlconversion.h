#pragma once

#include <QString>

// Turns HTML (or any text) into text that can stand between the double quotes of a Perl print
// statement: a backslash goes before every double quote, and before every "@" and "$" unless
// the options say otherwise. Nothing else changes: backslashes, "%", apostrophes and line breaks
// stay as they are. Optionally the opening `print "` goes before and `\n";` after the result.
namespace htmlconv {

inline const QString OpeningText = QStringLiteral("print \"");
inline const QString ClosingText = QStringLiteral("\\n\";");

inline const QString ConvertingStatus = QStringLiteral("Working.. Converting HTML");
inline const QString AddingPrintStatus = QStringLiteral("Working.. Adding Print Statement");
inline const QString AddingCrStatus = QStringLiteral("Working.. Adding CR");
inline const QString CompleteStatus = QStringLiteral("Conversion Complete...");

struct ConversionOptions {
    bool escapeAt = true;     // "Treat @ As Special Char."
    bool escapeDollar = true; // "Treat $ As Special Char"
    bool addPrint = false;    // the opening text before the result
    bool addClosing = false;  // the closing text after it
};

// Where a conversion shows its progress and its result (the import window, or a test).
class ConversionDisplay {
public:
    virtual ~ConversionDisplay() = default;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void showProgress(int value, const QString &status) = 0;
    virtual void showResult(const QString &text) = 0;
};

// The status shown after escaping the character c, where position is the place just after the
// escaped character in the escaped text.
QString escapeStatus(QChar c, qsizetype position);

// Converts source in one pass and shows it on display. The progress maximum is the source's
// length; while escaping, the value is the number of source characters done, shown at most
// every intervalMs (with the status of the latest escape in that time), and at the end of the
// scan it is the maximum. Then value 0 with "Adding Print Statement", "Adding CR" and
// "Conversion Complete...", the result being shown between the last two.
void convertHtmlText(const QString &source, const ConversionOptions &options, ConversionDisplay &display,
                     int intervalMs = 15);

} // namespace htmlconv
