#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// Runs one program for a tool (perl -c, perltidy, perlcritic, perldoc, ...) without blocking
// the event thread: the program is started in a process group of its own, its standard input is
// written and its output read through QProcess's signals, and finished() reports how it ended.
// At the time-out, at stop() and when the object is destroyed the whole group is ended
// (SIGKILL), so children the program started end with it; the destructor waits only for the
// killed program to be reaped. When the program ends by itself, what is left of its group is
// ended as well.
struct ToolRequest {
    // A name looked up on PATH (of the environment the program gets) or an absolute path. Never
    // looked up in the current folder: a relative path, or a PATH entry that is empty or
    // relative, is not used.
    QString program;
    QStringList arguments;
    QString workingFolder;       // empty: the current folder
    QStringList environment;     // "NAME=value" entries over the environment of this process
    bool inheritEnvironment = true; // false: the program gets only the entries of environment
    QByteArray standardInput;    // written, then the channel is closed
    int timeoutMs = 30000;       // 0: no time-out
    qint64 outputCap = 1 << 20;  // bytes kept of standard output
    qint64 errorCap = 1 << 20;   // bytes kept of standard error
    QString debianPackage;       // named when the program is missing ("perltidy")
};

struct ToolResult {
    enum class End {
        Exited,     // the program ended by itself with exitCode
        Crashed,    // ended by a signal it did not get from here
        TimedOut,   // ended here at the time-out
        Stopped,    // ended here by stop()
        NotStarted, // missing, not executable, or could not be started
    };
    End end = End::NotStarted;
    int exitCode = -1;           // when Exited
    QByteArray standardOutput;
    QByteArray standardError;
    bool outputCut = false;      // standard output went past the cap; the rest was dropped
    bool errorCut = false;       // standard error went past its cap
    QString failure;             // why it did not end by itself; empty when Exited
    bool exited() const { return end == End::Exited; }
};

class ToolProcess : public QObject {
    Q_OBJECT
public:
    explicit ToolProcess(QObject *parent = nullptr);
    ~ToolProcess() override;

    // Starts the program; finished() follows, always from the event loop, also when it could
    // not start. False, with nothing started, while a run is still going on.
    bool start(const ToolRequest &request);
    // Ends the program and its group; finished() reports End::Stopped.
    void stop();
    bool isRunning() const { return m_running; }

    // The absolute path of program as start() would run it; empty when there is none.
    static QString resolveProgram(const QString &program, const QStringList &environment, bool inherit = true);

signals:
    void finished(const ToolResult &result);

private:
    void readOutput();
    void endGroup(ToolResult::End why);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void report(ToolResult result);

    QProcess *m_process = nullptr;
    QTimer m_timeout;
    ToolRequest m_request;
    ToolResult m_result;
    qint64 m_group = 0;
    ToolResult::End m_endedHere = ToolResult::End::Exited;
    bool m_running = false;
};

Q_DECLARE_METATYPE(ToolResult)
