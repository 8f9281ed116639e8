#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Keeps one clipboard enhancer per user session: the first process listens on a per-user local
// socket; a later one only asks it to show its window and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // socketPath: a path in a folder only this user can reach (the session's runtime folder).
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    // True when this process is the first and now listens; false when another one runs and
    // has been asked to show its window.
    bool claim();

    // The runtime folder's socket path of this user's session.
    static QString sessionSocketPath();

signals:
    void showRequested();

private:
    bool askRunningInstance();

    QString m_socketPath;
    QLocalServer m_server;
};
