#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One routine of a subroutine library as it lies in the file: 799 bytes with no padding,
// integers little-endian, the amount an IEEE 754 double, the texts Latin-1 padded with blanks.
//   0 Version (int16)  2 Amount (double)  10 LastRevised (int32, days from 30 Dec 1899)
//  14 RoutineName (45)  59 AuthorName (45)  104 Description (45)  149 Code (650)
struct RoutineRecord {
    static constexpr int Size = 799;
    static constexpr int TextWidth = 45;
    static constexpr int CodeWidth = 650;
    // The day number of 1 January 1753, which stands for "no date".
    static constexpr qint32 NoDate = -53688;

    qint16 version = 0;
    double amount = 0;
    qint32 lastRevised = NoDate;
    // The fixed texts exactly as stored (see fixedText).
    QByteArray routineName = fixedText(QString(), TextWidth);
    QByteArray authorName = fixedText(QString(), TextWidth);
    QByteArray description = fixedText(QString(), TextWidth);
    QByteArray code = fixedText(QString(), CodeWidth);

    QByteArray toBytes() const;
    // Reads Size bytes.
    static RoutineRecord fromBytes(const char *bytes);
    // Byte for byte the same record.
    bool operator==(const RoutineRecord &other) const { return toBytes() == other.toBytes(); }
    bool operator!=(const RoutineRecord &other) const { return !(*this == other); }

    // A text as a fixed field: Latin-1 (a character outside it becomes '?'), cut to width or
    // padded on the right with blanks.
    static QByteArray fixedText(const QString &text, int width);
    // The characters of a fixed field, padding included.
    static QString textOf(const QByteArray &fixed) { return QString::fromLatin1(fixed); }
};

// Whether every character of the text can be stored as it is.
bool fitsLatin1(const QString &text);
