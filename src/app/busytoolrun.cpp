/*
 * Wraps a single ToolProcess run. start clears the text-changed flag, sets the busy pointer and
 * the hint, and filters the whole application for Esc. Any change signal from the text during the
 * run sets the flag. finished reverses the busy state and passes the result, together with that
 * flag, to the callback that start stored.
 */
#include "busytoolrun.h"

#include "document/richtextcontrol.h"

#include <QApplication>
#include <QKeyEvent>

BusyToolRun::BusyToolRun(RichTextControl &text, std::function<void(const QString &)> setHint, QObject *parent)
    : QObject(parent), m_text(text), m_setHint(std::move(setHint)), m_process(this)
{
    connect(&m_process, &ToolProcess::finished, this, &BusyToolRun::finished);
    // Only edits after start count, because start clears the flag before the program begins.
    connect(&m_text, &RichTextControl::change, this, [this] { m_textChanged = true; });
}

bool BusyToolRun::start(const ToolRequest &request, const QString &busyHint, Done done)
{
    // A refused start leaves the stored callback, the pointer and the event filter as they were.
    if (m_process.isRunning()) {
        m_setHint(QStringLiteral("Still waiting for %1 (Esc stops it)").arg(request.program));
        return false;
    }
    m_done = std::move(done);
    m_textChanged = false;
    m_text.setBusyPointer(true);
    m_setHint(busyHint);
    // Esc anywhere in the editor stops the program while the hourglass shows.
    qApp->installEventFilter(this);
    m_process.start(request);
    return true;
}

bool BusyToolRun::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Taken before any shortcut of Esc can have it.
        event->accept();
        m_process.stop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BusyToolRun::finished(const ToolResult &result)
{
    // The filter comes off first, so Esc acts normally again once the run has ended.
    qApp->removeEventFilter(this);
    m_text.setBusyPointer(false);
    // The callback is taken out and cleared before it is called, so a done() that starts the next
    // run can store its own callback without this line wiping it.
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result, m_textChanged);
}
