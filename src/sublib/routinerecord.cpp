/*
 * Encodes and decodes the fixed routine record. The offsets lay the fields end to end, and the
 * static_assert ties their total to Size. toBytes writes the integers and the double's bits
 * little-endian and copies the text fields in place. fromBytes reads them back the same way, so a
 * record survives a round trip byte for byte, which operator== relies on.
 */
#include "routinerecord.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr int VersionAt = 0;
constexpr int AmountAt = 2;
constexpr int RevisedAt = 10;
constexpr int NameAt = 14;
constexpr int AuthorAt = NameAt + RoutineRecord::TextWidth;
constexpr int DescriptionAt = AuthorAt + RoutineRecord::TextWidth;
constexpr int CodeAt = DescriptionAt + RoutineRecord::TextWidth;
// A changed width or offset stops compiling unless the fields still add up to exactly Size.
static_assert(CodeAt + RoutineRecord::CodeWidth == RoutineRecord::Size);
} // namespace

bool fitsLatin1(const QString &text)
{
    for (const QChar c : text) {
        // Latin-1 is exactly the code points up to 0xFF.
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray RoutineRecord::fixedText(const QString &text, int width)
{
    QByteArray bytes;
    bytes.reserve(width);
    // The loop stops once width bytes are filled, so longer text is cut.
    for (qsizetype i = 0; i < text.size() && bytes.size() < width; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF) {
            bytes.append(char(c.unicode()));
            continue;
        }
        bytes.append('?');
        // A character outside the BMP is one character, one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    // The loop never goes past width, so this count is never negative.
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

QByteArray RoutineRecord::toBytes() const
{
    // The buffer starts as blanks, so a text field shorter than its width comes out padded.
    QByteArray bytes(Size, ' ');
    char *p = bytes.data();
    qToLittleEndian<qint16>(version, p + VersionAt);
    quint64 amountBits;
    // memcpy copies the double's bits without conversion, so the stored form is its raw bit
    // pattern in little-endian order.
    std::memcpy(&amountBits, &amount, sizeof amountBits);
    qToLittleEndian<quint64>(amountBits, p + AmountAt);
    qToLittleEndian<qint32>(lastRevised, p + RevisedAt);
    struct Field {
        const QByteArray &text;
        int at;
        int width;
    };
    const Field texts[] = {{routineName, NameAt, TextWidth},
                           {authorName, AuthorAt, TextWidth},
                           {description, DescriptionAt, TextWidth},
                           {code, CodeAt, CodeWidth}};
    for (const Field &field : texts)
        std::memcpy(p + field.at, field.text.constData(), qMin<qsizetype>(field.text.size(), field.width));
    return bytes;
}

RoutineRecord RoutineRecord::fromBytes(const char *bytes)
{
    RoutineRecord record;
    record.version = qFromLittleEndian<qint16>(bytes + VersionAt);
    const quint64 amountBits = qFromLittleEndian<quint64>(bytes + AmountAt);
    std::memcpy(&record.amount, &amountBits, sizeof amountBits);
    record.lastRevised = qFromLittleEndian<qint32>(bytes + RevisedAt);
    // Text fields are taken whole, padding included; the callers trim them.
    record.routineName = QByteArray(bytes + NameAt, TextWidth);
    record.authorName = QByteArray(bytes + AuthorAt, TextWidth);
    record.description = QByteArray(bytes + DescriptionAt, TextWidth);
    record.code = QByteArray(bytes + CodeAt, CodeWidth);
    return record;
}
