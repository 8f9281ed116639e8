/*
 * Runs one tool program per start() through QProcess. start() resolves the program on the PATH of
 * the environment it will get, launches it in a session and group of its own through setsid,
 * writes its standard input and arms the single-shot time-out. readOutput() keeps each stream up
 * to its cap. endGroup() kills the group with SIGKILL and records why, so onFinished() can tell a
 * time-out or stop from a crash. A run's outcome goes through report(), which clears m_running
 * only from the event loop, so start() refuses a second run until finished() has been emitted.
 */
#include "toolprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Starts from the system environment, or an empty one when inherit is false, and sets each
// "NAME=value" entry over it. Only the first "=" splits, so "A=b=c" sets A to "b=c". An entry
// without "=" or starting with "=" is skipped, and a later entry for a name replaces an earlier
// one.
QProcessEnvironment environmentFor(const QStringList &entries, bool inherit)
{
    QProcessEnvironment environment = inherit ? QProcessEnvironment::systemEnvironment() : QProcessEnvironment();
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    return environment;
}

// Keeps as much of more as still fits under cap and sets *cut once anything is dropped: with cap
// 10, 8 bytes kept and 5 more, room is 2, so 2 bytes are kept and cut becomes true. qMax keeps
// room at 0 once kept has reached cap.
void append(QByteArray *kept, bool *cut, const QByteArray &more, qint64 cap)
{
    const qint64 room = qMax<qint64>(0, cap - kept->size());
    if (more.size() > room)
        *cut = true;
    kept->append(more.left(room));
}

} // namespace

ToolProcess::ToolProcess(QObject *parent)
    : QObject(parent)
{
    // Registered so that finished() can be delivered to receivers over queued connections.
    qRegisterMetaType<ToolResult>();
    m_timeout.setSingleShot(true);
    // The time-out only kills the group and marks the run TimedOut; the result still arrives
    // through onFinished().
    connect(&m_timeout, &QTimer::timeout, this, [this] { endGroup(ToolResult::End::TimedOut); });
}

ToolProcess::~ToolProcess()
{
    // m_process is set only while a run is going on. Disconnecting first keeps onFinished() and
    // report() from being called on an object being destroyed.
    if (m_process) {
        m_process->disconnect(this);
        endGroup(ToolResult::End::Stopped);
        // Reaps the killed program, which takes no longer than the kernel needs to end it.
        m_process->waitForFinished(1000);
    }
}

QString ToolProcess::resolveProgram(const QString &program, const QStringList &environment, bool inherit)
{
    const auto runnable = [](const QFileInfo &file) { return file.isFile() && file.isExecutable(); };
    if (program.isEmpty())
        return {};
    // A name holding a slash is used only as an absolute path to a runnable regular file, so
    // "bin/perl" gives an empty result.
    if (program.contains(u'/'))
        return QDir::isAbsolutePath(program) && runnable(QFileInfo(program)) ? QDir::cleanPath(program) : QString();
    const QString path = environmentFor(environment, inherit).value(QStringLiteral("PATH"));
    for (const QString &folder : path.split(u':')) {
        // An empty or relative entry would find programs in the current folder.
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo file(QDir(folder), program);
        // PATH order decides: the first folder holding a runnable file of that name wins.
        if (runnable(file))
            return file.absoluteFilePath();
    }
    return {};
}

bool ToolProcess::start(const ToolRequest &request)
{
    if (m_running)
        return false;
    m_running = true;
    m_request = request;
    m_result = ToolResult();
    // Exited here means "not ended from here" until endGroup() records a reason.
    m_endedHere = ToolResult::End::Exited;
    m_group = 0;

    const QString program = resolveProgram(request.program, request.environment, request.inheritEnvironment);
    // A missing program is reported with end left at NotStarted. start() still returns true,
    // because finished() follows from report().
    if (program.isEmpty()) {
        ToolResult result;
        result.failure = tr("%1 was not found").arg(request.program);
        if (!request.debianPackage.isEmpty())
            result.failure += tr("; it comes with the Debian package %1").arg(request.debianPackage);
        report(result);
        return true;
    }

    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(request.arguments);
    m_process->setWorkingDirectory(request.workingFolder);
    m_process->setProcessEnvironment(environmentFor(request.environment, request.inheritEnvironment));
    // A group of its own, so that ending it reaches the children the program starts.
    m_process->setChildProcessModifier([] { ::setsid(); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ToolProcess::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &ToolProcess::readOutput);
    // After setsid the child leads its own group, so its pid is also the group id.
    connect(m_process, &QProcess::started, this, [this] { m_group = m_process->processId(); });
    connect(m_process, &QProcess::finished, this, &ToolProcess::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &ToolProcess::onError);
    m_process->start();
    m_process->write(request.standardInput);
    m_process->closeWriteChannel();
    // A timeoutMs of 0 or less arms no timer.
    if (request.timeoutMs > 0)
        m_timeout.start(request.timeoutMs);
    return true;
}

void ToolProcess::stop()
{
    if (m_process)
        endGroup(ToolResult::End::Stopped);
}

void ToolProcess::readOutput()
{
    append(&m_result.standardOutput, &m_result.outputCut, m_process->readAllStandardOutput(), m_request.outputCap);
    append(&m_result.standardError, &m_result.errorCut, m_process->readAllStandardError(), m_request.errorCap);
}

void ToolProcess::endGroup(ToolResult::End why)
{
    // Only the first reason is kept, so a stop() after the time-out still reports TimedOut.
    if (m_endedHere == ToolResult::End::Exited)
        m_endedHere = why;
    // Before started() has set m_group, the pid from QProcess is used; with no pid yet, nothing is
    // killed.
    const qint64 pid = m_group > 0 ? m_group : m_process->processId();
    if (pid <= 0)
        return;
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    // Right after the fork the child may not lead its group yet.
    if (m_process->state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void ToolProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    // Drains what is still buffered before the result is taken.
    readOutput();
    m_timeout.stop();
    // What the program left running in its group ends with it.
    if (m_group > 0)
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);

    ToolResult result = m_result;
    const QString name = m_request.program;
    // An end caused here wins over CrashExit, which a SIGKILL from endGroup() would otherwise
    // produce.
    result.end = m_endedHere != ToolResult::End::Exited ? m_endedHere
        : status == QProcess::CrashExit                 ? ToolResult::End::Crashed
                                                        : ToolResult::End::Exited;
    switch (result.end) {
    case ToolResult::End::Exited:
        result.exitCode = exitCode;
        break;
    case ToolResult::End::Crashed:
        result.failure = tr("%1 ended abnormally (signal %2)").arg(name).arg(exitCode);
        break;
    case ToolResult::End::TimedOut:
        // The time-out is shown in seconds, so 30000 ms gives "30 s".
        result.failure = tr("%1 did not finish within %2 s and was ended").arg(name).arg(m_request.timeoutMs / 1000.0);
        break;
    case ToolResult::End::Stopped:
        result.failure = tr("%1 was stopped").arg(name);
        break;
    case ToolResult::End::NotStarted:
        break;
    }
    report(result);
}

void ToolProcess::onError(QProcess::ProcessError error)
{
    // Every other error is followed by finished().
    if (error != QProcess::FailedToStart)
        return;
    // A failed start leaves end at NotStarted; the failure text carries QProcess's reason.
    m_timeout.stop();
    ToolResult result;
    result.failure = tr("%1 could not be started: %2").arg(m_request.program, m_process->errorString());
    report(result);
}

void ToolProcess::report(ToolResult result)
{
    if (m_process) {
        m_process->disconnect(this);
        // deleteLater, because report() is reached from inside the QProcess's own signals.
        m_process->deleteLater();
        m_process = nullptr;
    }
    // Cleared so that a later endGroup() cannot kill a group that no longer belongs to a run.
    m_group = 0;
    // From the event loop, so that a receiver may start again or delete this object.
    QMetaObject::invokeMethod(this, [this, result] {
        m_running = false;
        emit finished(result);
    }, Qt::QueuedConnection);
}
