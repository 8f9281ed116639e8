#pragma once

#include <QApplication>
#include <QWidget>

// Closes every top-level window a test left behind and deletes those that go on close, so the
// next test starts without them.
inline void closeTopLevelWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
