#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The object names (or texts) of the shown labels and buttons of window whose caption is cut:
// narrower than their contents need, or running past the window's edge. Controls placed
// beyond the window on purpose are not counted.
inline QStringList cutCaptions(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QAbstractButton *>(control))
            continue;
        if (!control->isVisibleTo(window) || control->parentWidget() != window)
            continue;
        if (control->x() >= window->width() || control->y() >= window->height())
            continue;
        if (control->width() < control->minimumSizeHint().width() || control->geometry().right() >= window->width())
            cut << (control->objectName().isEmpty() ? control->property("text").toString() : control->objectName());
    }
    return cut;
}
