#include "htmlconversion.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace htmlconv {

namespace {
// Characters between two looks at the clock: small enough for a steady progress bar, large
// enough that the clock costs nothing.
constexpr qsizetype ChunkLength = 1 << 16;

int progressValue(qsizetype value)
{
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}
} // namespace

QString escapeStatus(QChar c, qsizetype position)
{
    // The double quote is named by two apostrophes.
    const QString what = c == QLatin1Char('"') ? QStringLiteral("''") : QString(c);
    return QStringLiteral("Working.. Escaping %1 At %2").arg(what).arg(position);
}

void convertHtmlText(const QString &source, const ConversionOptions &options, ConversionDisplay &display,
                     int intervalMs)
{
    const qsizetype length = source.size();
    display.setProgressMaximum(progressValue(length));
    display.showProgress(0, ConvertingStatus);

    // Which characters up to '@' get a backslash; every escapable character is one of them.
    std::array<bool, u'@' + 1> escaped{};
    escaped[u'"'] = true;
    escaped[u'@'] = options.escapeAt;
    escaped[u'$'] = options.escapeDollar;

    const qsizetype opening = options.addPrint ? OpeningText.size() : 0;
    const qsizetype closing = options.addClosing ? ClosingText.size() : 0;
    // Room for the worst case, every character escaped; the part never written is never touched.
    QString result;
    result.resize(opening + 2 * length + closing);
    char16_t *const begin = reinterpret_cast<char16_t *>(result.data());
    std::copy_n(OpeningText.utf16(), opening, begin);
    char16_t *const body = begin + opening;
    char16_t *out = body;

    const char16_t *in = reinterpret_cast<const char16_t *>(source.utf16());
    QElapsedTimer sinceShown;
    sinceShown.start();
    const char16_t *lastEscape = nullptr; // the latest escaped character not yet shown
    for (qsizetype start = 0; start < length; start += ChunkLength) {
        const qsizetype end = std::min(length, start + ChunkLength);
        for (qsizetype i = start; i < end; ++i) {
            const char16_t c = in[i];
            if (c <= u'@' && escaped[c]) {
                *out++ = u'\\';
                lastEscape = out;
            }
            *out++ = c;
        }
        if (end < length && sinceShown.elapsed() >= intervalMs) {
            display.showProgress(progressValue(end), lastEscape ? escapeStatus(QChar(*lastEscape), lastEscape + 1 - body)
                                                                : ConvertingStatus);
            lastEscape = nullptr;
            sinceShown.restart();
        }
    }
    display.showProgress(progressValue(length), ConvertingStatus);

    display.showProgress(0, AddingPrintStatus);
    display.showProgress(0, AddingCrStatus);
    std::copy_n(ClosingText.utf16(), closing, out);
    result.resize(out + closing - begin);
    display.showResult(result);
    display.showProgress(0, CompleteStatus);
}

} // namespace htmlconv
