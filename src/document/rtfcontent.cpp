/*
 * Skips empty runs and black runs (alpha is ignored for that test), and extends the previous kept
 * run when the colour matches and the run starts exactly where that one ends.
 */
#include "rtfcontent.h"

QVector<RtfContent::ColourRun> normalisedColours(const QVector<RtfContent::ColourRun> &runs)
{
    QVector<RtfContent::ColourRun> result;
    for (const RtfContent::ColourRun &run : runs) {
        if (run.length <= 0 || qRgb(qRed(run.colour), qGreen(run.colour), qBlue(run.colour)) == qRgb(0, 0, 0))
            continue;
        if (!result.isEmpty() && result.last().colour == run.colour
            && result.last().start + result.last().length == run.start) {
            result.last().length += run.length;
            continue;
        }
        result.append(run);
    }
    return result;
}
