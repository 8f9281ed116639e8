/*
 * Joins the code fields of whole records into the routine text the module builder takes, each
 * trimmed, one after another.
 */
#include "librarymodule.h"

#include "recordfields.h"
#include "routinerecord.h"

namespace librarymodule {

QString routinesText(const QByteArray &records)
{
    QString text;
    text.reserve(records.size());
    // A tail shorter than one record is skipped, because the loop stops once fewer than Size bytes
    // remain.
    for (qsizetype at = 0; at + RoutineRecord::Size <= records.size(); at += RoutineRecord::Size) {
        const RoutineRecord record = RoutineRecord::fromBytes(records.constData() + at);
        text += trimBlanks(RoutineRecord::textOf(record.code));
    }
    return text;
}

} // namespace librarymodule
