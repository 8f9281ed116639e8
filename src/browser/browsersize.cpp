/*
 * Works out a browser window's smallest size and its opening size from the screen's available area
 * and the width and height texts kept in the settings.
 */
#include "browsersize.h"

namespace browsersize {

QSize smallest(const QRect &available)
{
    return Smallest.boundedTo(available.size());
}

QSize opening(const QString &storedWidth, const QString &storedHeight, const QRect &available)
{
    bool widthOk = false;
    bool heightOk = false;
    const int width = storedWidth.trimmed().toInt(&widthOk);
    const int height = storedHeight.trimmed().toInt(&heightOk);
    const bool stored = widthOk && heightOk && width >= Smallest.width() && height >= Smallest.height();
    const QSize size = stored ? QSize(width, height) : available.size() * 4 / 5;
    // For example, a stored 2000 by 900 on a 1920 by 1040 area gives 1920 by 900; with nothing
    // stored the same area gives four fifths of it, 1536 by 832.
    return size.expandedTo(smallest(available)).boundedTo(available.size());
}

} // namespace browsersize
