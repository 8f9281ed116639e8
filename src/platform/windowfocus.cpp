/*
 * Brings a window to the front. showInFront does it at once, while focusWhenShown does it on each
 * Show event through a filter owned by the window.
 */
#include "windowfocus.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
class ShowFocus : public QObject {
public:
    ShowFocus(QWidget *window, QWidget *firstField) : QObject(window), m_firstField(firstField) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        window->raise();
        window->activateWindow();
        // The QPointer goes null if the field was deleted, so no focus is set then.
        if (m_firstField)
            m_firstField->setFocus(Qt::ActiveWindowFocusReason);
        // Returning false lets the window still handle its own Show event.
        return false;
    }

private:
    QPointer<QWidget> m_firstField;
};
} // namespace

void focusWhenShown(QWidget *window, QWidget *firstField)
{
    window->installEventFilter(new ShowFocus(window, firstField));
}

void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
