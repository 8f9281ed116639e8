#include "windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {
// A maximised, full-screen or minimised window is placed by the window manager, not by us.
bool isPlacedFreely(const QWidget *window)
{
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The frame a window will have on screen. Before a window manager has framed it the first time,
// its decorations are not known; a title bar of the usual height is assumed then, so that the
// title bar, not only the client area, ends up on the screen.
QRect expectedFrame(const QWidget *window)
{
    constexpr int AssumedTitleHeight = 32;
    QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.isNull() && QGuiApplication::platformName() == QLatin1String("xcb"))
        margins.setTop(AssumedTitleHeight);
    return window->geometry().marginsAdded(margins);
}

// Watches for the window's first show event, centres it, and goes away.
class FirstShowCentring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (isPlacedFreely(window))
            centreOverOwner(window);
        window->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

class ScreenKeeping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            if (!isPlacedFreely(window))
                return false;
            const QRect frame = expectedFrame(window);
            const QPoint place = placeOnScreens(frame, availableScreenAreas());
            if (place != frame.topLeft())
                window->move(window->pos() + (place - frame.topLeft()));
        }
        return false;
    }
};

qint64 squaredDistance(const QPoint &point, const QRect &area)
{
    const qint64 dx = point.x() - std::clamp(point.x(), area.left(), area.right());
    const qint64 dy = point.y() - std::clamp(point.y(), area.top(), area.bottom());
    return dx * dx + dy * dy;
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}
} // namespace

void centreOverOwner(QWidget *window)
{
    QRect area;
    if (const QWidget *owner = window->parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    const QRect frame = expectedFrame(window);
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(area.center());
    const QPoint place = placeOnScreens(centred, availableScreenAreas());
    window->move(window->pos() + (place - frame.topLeft()));
}

void centreWhenFirstShown(QWidget *window)
{
    window->installEventFilter(new FirstShowCentring(window));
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

QPoint placeOnScreens(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return frame.topLeft();
    QRect target = screens.constFirst();
    qint64 bestOverlap = 0;
    for (const QRect &screen : screens) {
        if (screen.contains(frame))
            return frame.topLeft();
        const QRect overlap = screen.intersected(frame);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            target = screen;
        }
    }
    if (bestOverlap == 0) {
        // On no screen at all: the one nearest to the frame's centre.
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (const QRect &screen : screens) {
            const qint64 distance = squaredDistance(frame.center(), screen);
            if (distance < nearest) {
                nearest = distance;
                target = screen;
            }
        }
    }
    return {clampedStart(frame.left(), frame.width(), target.left(), target.width()),
            clampedStart(frame.top(), frame.height(), target.top(), target.height())};
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

void keepOnScreen(QWidget *window)
{
    window->installEventFilter(new ScreenKeeping(window));
}

void keepAboveOwner(QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget();
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
}
