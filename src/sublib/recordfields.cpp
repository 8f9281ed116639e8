/*
 * Converts between a stored RoutineRecord and the texts the editor's boxes show. fieldsOf decodes
 * the fixed Latin-1 fields, trims their padding and turns CR LF into "\n". recordOf does the
 * reverse and pads each text again to its field width. Numbers and dates go through fieldformats
 * in both directions with the given locale.
 */
#include "recordfields.h"

#include "fieldformats.h"

bool RecordFields::operator==(const RecordFields &other) const
{
    // Every field takes part, the hidden amount included.
    return routineName == other.routineName && authorName == other.authorName && version == other.version
           && description == other.description && amount == other.amount && lastRevised == other.lastRevised
           && code == other.code;
}

QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Only the space character is trimmed; tabs and line breaks stay.
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

int storedCodeLength(const QString &boxCode)
{
    // Example: "a\nb" is 3 characters in the box but 3 + 1 = 4 in the record.
    return int(boxCode.size() + boxCode.count(QLatin1Char('\n')));
}

QString storedCode(const QString &boxCode)
{
    QString code = boxCode;
    return code.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString boxCode(const QString &storedCode)
{
    QString code = storedCode;
    // CR LF pairs are replaced first, so each pair becomes one "\n" rather than two.
    code.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return code.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

RecordFields fieldsOf(const RoutineRecord &record, const QLocale &locale)
{
    using namespace fieldformats;
    RecordFields fields;
    fields.routineName = trimBlanks(RoutineRecord::textOf(record.routineName));
    fields.authorName = trimBlanks(RoutineRecord::textOf(record.authorName));
    fields.version = versionText(record.version);
    fields.description = trimBlanks(RoutineRecord::textOf(record.description));
    fields.amount = amountText(record.amount);
    fields.lastRevised = dateText(record.lastRevised, locale);
    // Trimming comes before the line-break conversion, so only blanks at the ends, including the
    // stored padding, are removed.
    fields.code = boxCode(trimBlanks(RoutineRecord::textOf(record.code)));
    return fields;
}

RoutineRecord recordOf(const RecordFields &fields, const QLocale &locale)
{
    using namespace fieldformats;
    RoutineRecord record;
    record.routineName = RoutineRecord::fixedText(fields.routineName, RoutineRecord::TextWidth);
    record.authorName = RoutineRecord::fixedText(fields.authorName, RoutineRecord::TextWidth);
    record.version = versionOfText(fields.version);
    record.description = RoutineRecord::fixedText(fields.description, RoutineRecord::TextWidth);
    record.amount = amountOfText(fields.amount);
    record.lastRevised = dayNumberOfText(fields.lastRevised, locale);
    // Line breaks are widened to CR LF before fixedText cuts the text, so the cut to CodeWidth
    // counts stored bytes.
    record.code = RoutineRecord::fixedText(storedCode(fields.code), RoutineRecord::CodeWidth);
    return record;
}
