/*
 * textChanged() restarts the quiet timer, and its time-out starts startCheck(), which snapshots
 * the script and runs perl -c through one ToolProcess. onFinished() turns the result into
 * checked() or failed(). stop() only asks for the end and finished() comes later, so a check
 * falling due while the old run is still ending is deferred through m_startWhenEnded and started
 * from onFinished().
 */
#include "typingcheck.h"

#include "shebangswitches.h"

#include <QDir>
#include <QFileInfo>

TypingCheck::TypingCheck(Snapshot snapshot, QObject *parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_process(this)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &TypingCheck::startCheck);
    connect(&m_process, &ToolProcess::finished, this, &TypingCheck::onFinished);
}

void TypingCheck::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        m_quiet.stop();
        m_startWhenEnded = false;
        m_process.stop();
    }
}

void TypingCheck::setTimings(int quietMs, int timeoutMs)
{
    m_quiet.setInterval(quietMs);
    m_timeoutMs = timeoutMs;
}

void TypingCheck::textChanged()
{
    if (!m_enabled)
        return;
    m_process.stop(); // its messages describe a text that is gone
    m_quiet.start();
}

QString TypingCheck::nameFor(const QString &path)
{
    // A `#line` name cannot hold a double quote or a line end; perl then names standard input.
    if (path.isEmpty() || path.contains(QLatin1Char('"')) || path.contains(QLatin1Char('\n')))
        return QStringLiteral("-");
    return path;
}

ToolRequest TypingCheck::request(const Script &script, int timeoutMs)
{
    ToolRequest request;
    request.program = QStringLiteral("perl");
    request.debianPackage = QStringLiteral("perl");
    const int firstLineEnd = script.bytes.indexOf('\n');
    const QString firstLine = QString::fromUtf8(script.bytes.left(firstLineEnd < 0 ? script.bytes.size() : firstLineEnd));
    // The "#!" switches go before -c, so "#!/usr/bin/perl -wT" gives -w, -T, -c, -; the final "-"
    // makes perl read the script from standard input.
    request.arguments = shebang::commandLineSwitches(firstLine);
    request.arguments << QStringLiteral("-c") << QStringLiteral("-");
    const QString name = nameFor(script.path);
    if (name != QLatin1String("-"))
        request.standardInput = "#line 1 \"" + name.toUtf8() + "\"\n";
    request.standardInput += script.bytes;
    const QFileInfo file(script.path);
    // An untitled script, or one whose folder no longer exists, is checked from the home folder.
    request.workingFolder = !script.path.isEmpty() && file.absoluteDir().exists() ? file.absolutePath() : QDir::homePath();
    request.timeoutMs = timeoutMs;
    return request;
}

void TypingCheck::startCheck()
{
    if (!m_enabled)
        return;
    if (m_process.isRunning()) {
        m_startWhenEnded = true;
        return;
    }
    // Kept so that onFinished() names and maps the text actually checked, not the current one.
    m_checking = m_snapshot();
    m_process.start(request(m_checking, m_timeoutMs));
}

void TypingCheck::onFinished(const ToolResult &result)
{
    // A pending start drops this result, which comes from a stopped run over an older text.
    if (m_startWhenEnded) {
        m_startWhenEnded = false;
        startCheck();
        return;
    }
    switch (result.end) {
    // Stopped runs come from a change of the text or from switching off, so they are not reported.
    case ToolResult::End::Stopped:
        return;
    case ToolResult::End::TimedOut:
        // Whole seconds: 10000 ms gives "10 s".
        emit failed(tr("Syntax check while typing stopped: perl took longer than %1 s").arg(m_timeoutMs / 1000));
        return;
    case ToolResult::End::Exited: {
        const QString name = nameFor(m_checking.path);
        const RunLineMap map(runfile::Scope::WholeScript, 1, m_checking.lineCount, {name});
        emit checked(perlmessages::parse(QString::fromUtf8(result.standardError), result.exitCode, map.names()), map);
        return;
    }
    default:
        // Crashed or NotStarted runs report ToolProcess's failure text.
        emit failed(tr("Syntax check while typing failed: %1").arg(result.failure));
        return;
    }
}
