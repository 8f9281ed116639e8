#pragma once

#include "cgirequest.h"
#include "cgiresponse.h"
#include "perlmessages.h"
#include "runlinemap.h"
#include "toolprocess.h"

#include <QElapsedTimer>
#include <QObject>

#include <optional>

class UserFolders;

// One run of the CGI workbench: the script's unsaved text goes to a run file of its own (the
// same rules as Program > Run, see execution/runfile.h), and perl runs it off the event thread
// in the script's folder with the "#!" line's switches, the request's meta-variables as its only
// environment and the body on standard input. When perl ends its output is read as a server
// reads it, with the checks a server makes, and its messages are mapped to the script's lines.
struct CgiScript {
    QByteArray bytes;         // the text as a run file holds it (runfile::tempFileBytes)
    QString path;             // the script's file; empty when untitled
    int lineCount = 1;
    bool savedWithCrLf = false;
};

struct CgiResult {
    ToolResult run;
    cgi::Response response;
    QStringList checks;
    qint64 elapsedMs = 0;
    // perl's standard error as text, the run file's path replaced by the script's.
    QString errors;
    QList<perlmessages::Message> messages;
    std::optional<RunLineMap> map;
};

class CgiRun : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 OutputCap = qint64(64) << 20;
    static constexpr int DefaultTimeoutMs = 30000;

    // editorEnvironment: "NAME=value" entries of the editor's environment (of it, only what a
    // server passes on reaches the script).
    CgiRun(const UserFolders &folders, QStringList editorEnvironment, QObject *parent = nullptr);
    ~CgiRun() override;

    // Starts the run; false, with the reason, when nothing was started (the request cannot be
    // built, the run file cannot be written, the folder cannot be entered, a run is going on).
    bool start(const CgiScript &script, const cgi::Request &request, int timeoutMs, QString *error);
    void stop();
    bool isRunning() const { return m_process.isRunning(); }

    // Where a script runs and how the server names it.
    static cgi::ScriptPlace placeOf(const QString &scriptPath);
    // The file of a file field, read as the run reads it.
    static cgi::FileRead readFieldFile(const QString &path);

signals:
    void finished(const CgiResult &result);

private:
    void onFinished(const ToolResult &result);
    void removeRunFile();

    const UserFolders &m_folders;
    QStringList m_editorEnvironment;
    ToolProcess m_process;
    QElapsedTimer m_clock;
    CgiScript m_script;
    QString m_runFile;
};

Q_DECLARE_METATYPE(CgiResult)
