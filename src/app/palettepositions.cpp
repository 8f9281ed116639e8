#include "palettepositions.h"

QPointF loadPalettePlace(const Settings &settings, const PaletteKeys &keys)
{
    return {settings.palettePosition(keys.left, keys.defaultPlace.x()),
            settings.palettePosition(keys.top, keys.defaultPlace.y())};
}

void storePalettePlace(const Settings &settings, const PaletteKeys &keys, QPointF place)
{
    settings.write(keys.left, QString::number(place.x(), 'g', 7));
    settings.write(keys.top, QString::number(place.y(), 'g', 7));
}

bool isReachable(const QRect &frame, const QList<QRect> &screens)
{
    // The strip along the top edge where the caption is; enough of it must show to drag it.
    constexpr int StripHeight = 16;
    const QRect strip(frame.topLeft(), QSize(frame.width(), StripHeight));
    const int neededWidth = qMin(frame.width(), 32);
    for (const QRect &screen : screens) {
        const QRect visible = strip.intersected(screen);
        if (visible.width() >= neededWidth && visible.height() >= StripHeight / 2)
            return true;
    }
    return false;
}
