#pragma once

#include <QProcess>

// A pid no process has: that of a child that has been waited for; 0 when none could start.
inline qint64 endedPid()
{
    QProcess child;
    child.start(QStringLiteral("true"), {});
    if (!child.waitForStarted())
        return 0;
    const qint64 pid = child.processId();
    child.waitForFinished();
    return pid;
}
