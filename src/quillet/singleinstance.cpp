#include "singleinstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A later start only looks whether this one runs, unless it sends "show".
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == "show\n")
                        emit showRequested();
                }
            });
        }
    });
}

QString SingleInstance::sessionSocketPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("velmora-quillet"));
}

bool SingleInstance::claim(bool showRunning)
{
    // Two starts at the same moment must not both decide they are first: the look and the
    // listen happen under a lock.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.tryLock(3000);
    if (reachRunningInstance(showRunning))
        return false;
    // A socket left behind by a process that crashed would block the listen.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath))
        qWarning("quillet: cannot listen on %s: %s", qPrintable(m_socketPath), qPrintable(m_server.errorString()));
    return true;
}

bool SingleInstance::reachRunningInstance(bool show)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000))
        return false;
    if (show) {
        socket.write("show\n");
        socket.waitForBytesWritten(1000);
    }
    socket.disconnectFromServer();
    return true;
}
