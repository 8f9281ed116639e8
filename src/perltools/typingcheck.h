#pragma once

#include "perlmessages.h"
#include "runlinemap.h"
#include "toolprocess.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Checks the script's unsaved text with `perl -c` once the text has been quiet for a while, off
// the event thread, and reports perl's messages with the map to the script's lines. perl -c runs
// the script's BEGIN blocks and `use` statements, so the editor switches this on only when the
// user asked for it.
//
// The text goes to perl on standard input behind `#line 1 "PATH"`, so perl names the script's
// own path; perl gets the script's "#!" switches (-T and the like) on its command line and runs
// in the script's folder, where `use lib "."` and relative paths find what a run finds. A change
// of the text ends a check still running; a check that outlasts the time-out is ended and
// reported as failed.
class TypingCheck : public QObject {
    Q_OBJECT
public:
    struct Script {
        QByteArray bytes; // the text as perl reads a run file of it (see runfile::tempFileBytes)
        QString path;     // the script's file; empty for an untitled script
        int lineCount = 1;
    };
    using Snapshot = std::function<Script()>;

    static constexpr int QuietMs = 800;
    static constexpr int TimeoutMs = 10000;

    explicit TypingCheck(Snapshot snapshot, QObject *parent = nullptr);

    // Off also ends a check that is running and forgets a change not yet checked.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setTimings(int quietMs, int timeoutMs);

    // Called on every change of the text.
    void textChanged();

    // The request that checks script: program, arguments, folder and input. Public for tests.
    static ToolRequest request(const Script &script, int timeoutMs);
    // How perl names the script in its messages when checked through request().
    static QString nameFor(const QString &path);

signals:
    void checked(const QList<perlmessages::Message> &messages, const RunLineMap &map);
    void failed(const QString &why);

private:
    void startCheck();
    void onFinished(const ToolResult &result);

    Snapshot m_snapshot;
    ToolProcess m_process;
    QTimer m_quiet;
    int m_timeoutMs = TimeoutMs;
    bool m_enabled = false;
    bool m_startWhenEnded = false; // the quiet time ran out while a stopped check was ending
    Script m_checking;
};
