#pragma once

#include "routinerecord.h"

#include <QLocale>
#include <QString>

// The texts of the record editor's seven field boxes (FieldBoxes(0) to (6)). The code box
// holds line breaks as "\n"; the record holds them as CR LF.
struct RecordFields {
    QString routineName; // 0
    QString authorName;  // 1
    QString version;     // 2
    QString description; // 3
    QString amount;      // 4, never shown
    QString lastRevised; // 5
    QString code;        // 6

    bool operator==(const RecordFields &other) const;
};

// What the boxes show of a record: the texts with blanks trimmed at both ends, Version only
// above 0, Amount only above 0, the date only when there is one.
RecordFields fieldsOf(const RoutineRecord &record, const QLocale &locale);
// The record built from the boxes. The Version text must fit (fieldformats::versionFits).
RoutineRecord recordOf(const RecordFields &fields, const QLocale &locale);

// The text with blanks (not other white space) removed from both ends.
QString trimBlanks(const QString &text);
// How many characters the code box's text takes in the record: a line break takes two.
int storedCodeLength(const QString &boxCode);
// The code box's text as stored (CR LF) and back ("\n"; a lone CR is a line break too).
QString storedCode(const QString &boxCode);
QString boxCode(const QString &storedCode);
