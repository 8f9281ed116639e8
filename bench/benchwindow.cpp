/*
 * Gives the editing benchmarks a shown main window and a count of paint events on its text
 * control's viewport. repaintAfter runs an action and spins the event loop until that count rises.
 * The members are built in declaration order: the fixture first, because the window is made from
 * its context, and the counter last, on the viewport it watches.
 */
#include "benchwindow.h"

#include "benchsupport.h"
#include "document/richtextcontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <cstdio>

class PaintedWindow::PaintCounter : public QObject {
public:
    // The counter is parented to the viewport, so it is deleted with it, and it lets every event
    // through.
    explicit PaintCounter(QObject *watched) : QObject(watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

PaintedWindow::PaintedWindow()
    : m_window(m_fixture.context), m_paints(new PaintCounter(m_window.textControl().viewport()))
{
    m_fixture.skipFirstRunTipsAndWelcome();
    // The colour words a later start reads: the ones the first start wrote.
    m_fixture.context.colours = ColourTable::factory();
    m_window.resize(1000, 700);
    m_window.show();
    // A window that is never exposed is only reported; construction goes on.
    if (!QTest::qWaitForWindowExposed(&m_window))
        std::fprintf(stderr, "bench: the main window was not exposed\n");
    text().setFocus();
    processUntilIdle();
}

PaintedWindow::~PaintedWindow() = default;

RichTextControl &PaintedWindow::text()
{
    return m_window.textControl();
}

bool PaintedWindow::repaintAfter(const std::function<void()> &action)
{
    const int before = m_paints->count;
    action();
    QElapsedTimer waited;
    waited.start();
    // Any later paint of the viewport counts, whatever caused it. The loop polls without blocking,
    // so the wait ends as soon as that paint has been handled.
    while (m_paints->count == before) {
        if (waited.elapsed() > 10000)
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return true;
}
