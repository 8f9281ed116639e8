#include "creatorplace.h"

#include <algorithm>

namespace creatorplace {

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 squaredDistance(const QPoint &point, const QRect &area)
{
    const qint64 dx = point.x() - std::clamp(point.x(), area.left(), area.right());
    const qint64 dy = point.y() - std::clamp(point.y(), area.top(), area.bottom());
    return dx * dx + dy * dy;
}

// The first coordinate of a span of the given length inside [areaStart, areaStart + areaLength),
// as near to start as it can be; the area's start when the span is longer.
int inside(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QPoint onScreen(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return frame.topLeft();
    const QRect *best = &screens.first();
    for (const QRect &screen : screens) {
        if (overlap(frame, screen) > overlap(frame, *best))
            best = &screen;
    }
    if (overlap(frame, *best) == 0) {
        for (const QRect &screen : screens) {
            if (squaredDistance(frame.center(), screen) < squaredDistance(frame.center(), *best))
                best = &screen;
        }
    }
    return {inside(frame.x(), frame.width(), best->x(), best->width()),
            inside(frame.y(), frame.height(), best->y(), best->height())};
}

QPoint bottomRight(const QSize &frame, const QRect &area)
{
    return {inside(area.x() + area.width(), frame.width(), area.x(), area.width()),
            inside(area.y() + area.height(), frame.height(), area.y(), area.height())};
}

} // namespace creatorplace
