#pragma once

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

// A small HTTP server on 127.0.0.1: each path answers with a fixed raw response, after an
// optional delay; a path without an answer is never answered. An answer can go on with filler
// bytes sent as the client takes them, and can leave the connection open afterwards (a server
// that stalls).
class LocalHttpServer : public QObject {
public:
    struct Answer {
        QByteArray response;
        int delayMs = 0;
        qint64 fillerBytes = 0; // sent after the response
        bool close = true;      // close the connection once everything is sent
    };
    QHash<QByteArray, Answer> answers;

    LocalHttpServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }

    // A complete response with its Content-Length.
    static QByteArray response(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
    {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }
    // Only the status line and the headers, as they are; the body is to follow.
    static QByteArray head(const QByteArray &status, const QByteArray &headers)
    {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n";
    }

private:
    void answer(QTcpSocket *socket)
    {
        m_requests[socket] += socket->readAll();
        const QByteArray &request = m_requests[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        if (!answers.contains(path))
            return; // never answered
        const Answer reply = answers.value(path);
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(reply.delayMs, this, [target, reply] {
            if (!target)
                return;
            target->write(reply.response);
            auto left = std::make_shared<qint64>(reply.fillerBytes);
            auto sendMore = [target, left, close = reply.close] {
                if (!target)
                    return;
                constexpr qint64 Chunk = 64 * 1024;
                while (*left > 0 && target->bytesToWrite() < 4 * Chunk) {
                    const qint64 n = std::min(*left, Chunk);
                    target->write(QByteArray(n, 'x'));
                    *left -= n;
                }
                if (*left == 0 && close)
                    target->disconnectFromHost();
            };
            connect(target, &QTcpSocket::bytesWritten, target, sendMore);
            sendMore();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};
