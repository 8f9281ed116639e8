/*
 * Reads and writes one palette's left and top under its two keys, each coordinate with its own
 * default.
 */
#include "palettepositions.h"

QPointF loadPalettePlace(const Settings &settings, const PaletteKeys &keys)
{
    return {settings.palettePosition(keys.left, keys.defaultPlace.x()),
            settings.palettePosition(keys.top, keys.defaultPlace.y())};
}

void storePalettePlace(const Settings &settings, const PaletteKeys &keys, QPointF place)
{
    // Seven significant digits, so 1350 is written as "1350".
    settings.write(keys.left, QString::number(place.x(), 'g', 7));
    settings.write(keys.top, QString::number(place.y(), 'g', 7));
}

