#include "platform/httpfetch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// A small HTTP server on 127.0.0.1: each path answers with a fixed raw response, after an
// optional delay; a path without a response is never answered.
class LocalServer : public QObject {
public:
    struct Answer {
        QByteArray response;
        int delayMs = 0;
    };
    QHash<QByteArray, Answer> answers;

    LocalServer()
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

    static QByteArray response(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
    {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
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
            target->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// Counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestHttpFetch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The server is local: no proxy of the machine may stand between.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");      // when ok
        QTest::addColumn<QString>("errorPart"); // when not ok

        const QString accented = QStringLiteral("<p>caf\u00e9 \u20ac</p>");
        QTest::newRow("200 UTF-8 declared")
            << LocalServer::response("200 OK", "Content-Type: text/html; charset=utf-8\r\n", accented.toUtf8()) << true
            << accented << "";
        QTest::newRow("200 no charset: UTF-8")
            << LocalServer::response("200 OK", "Content-Type: text/html\r\n", accented.toUtf8()) << true << accented << "";
        QTest::newRow("200 ISO-8859-1 quoted, upper case")
            << LocalServer::response("200 OK", "Content-Type: text/html; CHARSET=\"ISO-8859-1\"\r\n", "caf\xe9")
            << true << QStringLiteral("caf\u00e9") << "";
        QTest::newRow("200 windows-1252")
            << LocalServer::response("200 OK", "Content-Type: text/html; charset=windows-1252\r\n", "\x80 caf\xe9")
            << true << QStringLiteral("\u20ac caf\u00e9") << "";
        const QByteArray metaPage = "<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>";
        QTest::newRow("200 charset in <meta>")
            << LocalServer::response("200 OK", "Content-Type: text/html\r\n", metaPage) << true
            << QString::fromLatin1(metaPage) << "";
        QTest::newRow("200 unknown charset: UTF-8")
            << LocalServer::response("200 OK", "Content-Type: text/html; charset=x-nonsense\r\n", accented.toUtf8())
            << true << accented << "";
        QTest::newRow("200 empty body") << LocalServer::response("200 OK", "", "") << true << "" << "";
        QTest::newRow("404") << LocalServer::response("404 Not Found", "", "<h1>gone</h1>") << false << ""
                             << "HTTP status 404 (Not Found)";
        QTest::newRow("500") << LocalServer::response("500 Internal Server Error", "", "oops") << false << ""
                             << "HTTP status 500";
    }
    void answers()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(QString, errorPart);
        LocalServer server;
        server.answers.insert("/page", {response});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/page"), 10000);
        QCOMPARE(result.ok, ok);
        if (ok) {
            QCOMPARE(result.text, text);
        } else {
            QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
            QVERIFY(result.text.isEmpty());
        }
    }

    void followsRedirects()
    {
        LocalServer server;
        server.answers.insert("/old", {LocalServer::response("301 Moved Permanently", "Location: /middle\r\n", "")});
        server.answers.insert("/middle", {LocalServer::response("302 Found", "Location: " + server.url("/new").toLatin1() + "\r\n", "")});
        server.answers.insert("/new", {LocalServer::response("200 OK", "", "arrived")});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/old"), 10000);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.text, QStringLiteral("arrived"));
    }

    void refusedConnection()
    {
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(QStringLiteral("http://127.0.0.1:%1/").arg(port), 10000);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("refused")), qPrintable(result.error));
    }

    // A server that never answers ends in the time-out; meanwhile windows go on painting.
    void timeOutKeepsPainting()
    {
        LocalServer server; // "/silent" has no answer
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        window.paints = 0;
        QTimer::singleShot(50, &window, [&window] { window.update(); });

        NetworkHttpFetch fetch;
        QElapsedTimer clock;
        clock.start();
        const HttpFetch::Result result = fetch.get(server.url("/silent"), 400);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("no complete answer within 0.4 s")), qPrintable(result.error));
        QVERIFY2(clock.elapsed() >= 380 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(window.paints > 0, "the window did not paint while the fetch waited");
    }

    // The program ending meanwhile ends every event loop, also the one that waits.
    void interruptedWaitIsNoAnswer()
    {
        LocalServer server;
        NetworkHttpFetch fetch;
        HttpFetch::Result result{true, {}, {}};
        QTimer::singleShot(0, [&] { result = fetch.get(server.url("/silent"), 10000); });
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("The fetch was interrupted."));
    }

    void slowAnswerWithinTimeOut()
    {
        LocalServer server;
        server.answers.insert("/slow", {LocalServer::response("200 OK", "", "late but here"), 300});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/slow"), 10000);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.text, QStringLiteral("late but here"));
    }

    void badAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no host") << "http://";
        QTest::newRow("scheme only") << "http:";
        QTest::newRow("not http") << "ftp://127.0.0.1/";
    }
    void badAddresses()
    {
        QFETCH(QString, address);
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(address, 1000);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("It is not a valid web address."));
    }
};

QTEST_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
