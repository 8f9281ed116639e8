/*
 * Fits a window's direct child controls to their captions and measures a title bar.
 * fitChildrenToContents first picks the controls in sight and measures how far right they reach.
 * It then widens each control from left to right and shifts later ones out of its way. Last, it
 * grows the window by how much further that reach now goes.
 */
#include "fitting.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {
// The most room kept between a widened control and the one it pushes.
constexpr int MaxKeptGap = 6;
// Window managers draw the window's icon and three buttons beside the title; this many line
// heights leave room for them.
constexpr int TitleBarButtonLines = 7;

QList<QWidget *> childControls(const QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            controls << child;
    }
    return controls;
}

// True when the vertical extents overlap; bottom() is y + height - 1, so a control at y 10 with
// height 20 ends at 29, and one at y 30 shares no row with it.
bool shareRows(const QWidget *a, const QWidget *b)
{
    return a->y() < b->geometry().bottom() + 1 && b->y() < a->geometry().bottom() + 1;
}
} // namespace

QSize fitChildrenToContents(QWidget *window, QSize intended)
{
    QList<QWidget *> controls = childControls(window);
    // The controls that show inside the window, chosen before any of them moves.
    QList<const QWidget *> inSight;
    for (const QWidget *control : controls) {
        if (control->isVisibleTo(window) && control->x() < intended.width() && control->y() < intended.height())
            inSight << control;
    }
    auto reach = [&inSight] {
        int right = 0;
        for (const QWidget *control : inSight)
            right = std::max(right, control->x() + control->width());
        return right;
    };
    const int reachBefore = reach();

    // Left to right, so a control pushed by an earlier one is handled at its new place.
    std::stable_sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (QWidget *control : controls) {
        const int wanted = control->minimumSizeHint().width();
        if (wanted <= control->width())
            continue;
        const int oldRight = control->x() + control->width();
        control->resize(wanted, control->height());
        const QWidget *nearest = nullptr;
        for (const QWidget *other : controls) {
            if (other != control && other->x() >= oldRight && shareRows(other, control)
                && (!nearest || other->x() < nearest->x()))
                nearest = other;
        }
        if (!nearest)
            continue;
        const int keptGap = std::min(nearest->x() - oldRight, MaxKeptGap);
        // E.g. x 100, width 50, wanted 80, nearest at 160: the old gap of 10 is kept as 6, the
        // overlap is 100+80+6-160 = 26, and every control from x 160 on moves 26 right.
        const int overlap = control->x() + wanted + keptGap - nearest->x();
        if (overlap <= 0)
            continue;
        const int boundary = nearest->x();
        for (QWidget *other : controls) {
            if (other->x() >= boundary)
                other->move(other->x() + overlap, other->y());
        }
    }
    // Only growth counts, so the window never comes out narrower than intended.
    return intended + QSize(std::max(reach() - reachBefore, 0), 0);
}

int titleBarWidth(const QWidget *window)
{
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(window->windowTitle()) + TitleBarButtonLines * metrics.height();
}
