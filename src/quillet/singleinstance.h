#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Keeps one clipboard enhancer per user session: the first process listens on a per-user local
// socket; a later one ends, having asked the first to show its window only when told to.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // socketPath: a path in a folder only this user can reach (the session's runtime folder).
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    // True when this process is the first and now listens; false when another one runs. That
    // one is asked to show its window when showRunning is set, and otherwise left alone: the
    // editor starts the program at each of its starts.
    bool claim(bool showRunning);

    // The runtime folder's socket path of this user's session.
    static QString sessionSocketPath();

signals:
    void showRequested();

private:
    bool reachRunningInstance(bool show);

    QString m_socketPath;
    QLocalServer m_server;
};
