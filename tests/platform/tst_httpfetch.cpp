/*
 * Tests NetworkHttpFetch::get against a LocalHttpServer on loopback, and also the free function
 * decodeBody. get takes an address, a time-out in milliseconds and a byte limit, and returns a
 * Result whose ok, body, contentType and error the tests check. Bodies come back byte for byte,
 * and failures carry a readable reason. Rows cover status codes, over-large bodies, redirects,
 * refused and unknown hosts, the time-out, an interrupted wait and malformed addresses. The wait
 * runs an event loop, so windows keep painting and quitting the application ends it.
 */
#include "localhttpserver.h"
#include "platform/httpfetch.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Counts its paints.
class PaintCounter : public QWidget {
public:
    // Counts paint events, so a test can tell whether the event loop ran during a blocking call.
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
        QTest::addColumn<QByteArray>("body");        // when ok
        QTest::addColumn<QByteArray>("contentType"); // when ok
        QTest::addColumn<QString>("errorPart");      // when not ok

        QTest::newRow("200 with a type")
            << LocalHttpServer::response("200 OK", "Content-Type: text/html; charset=utf-8\r\n", "caf\xc3\xa9") << true
            << QByteArray("caf\xc3\xa9") << QByteArray("text/html; charset=utf-8") << "";
        // Invalid UTF-8, a bare 0x80 and a CR LF pair come back unchanged: get does no decoding or
        // line-end conversion.
        QTest::newRow("200 bytes as they came")
            << LocalHttpServer::response("200 OK", "Content-Type: text/html\r\n", "caf\xe9\r\n\x80") << true
            << QByteArray("caf\xe9\r\n\x80") << QByteArray("text/html") << "";
        // With no Content-Type header, the content type is empty rather than a default.
        QTest::newRow("200 empty body") << LocalHttpServer::response("200 OK", "", "") << true << QByteArray()
                                        << QByteArray() << "";
        // The error names the status code and, here, its reason phrase; the 500 row checks only
        // the code.
        QTest::newRow("404") << LocalHttpServer::response("404 Not Found", "", "<h1>gone</h1>") << false << QByteArray()
                             << QByteArray() << "HTTP status 404 (Not Found)";
        QTest::newRow("500") << LocalHttpServer::response("500 Internal Server Error", "", "oops") << false
                             << QByteArray() << QByteArray() << "HTTP status 500";
        // The status is the reason, also when the error page is larger than what may be fetched.
        QTest::newRow("404 with a huge page") << LocalHttpServer::head("404 Not Found", "Content-Length: 10000000000\r\n")
                                              << false << QByteArray() << QByteArray() << "HTTP status 404";
    }
    void answers()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, ok);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, errorPart);
        LocalHttpServer server;
        // Each path maps to one Answer; here only its response bytes are given.
        server.answers.insert("/page", {response});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/page"), 10000, 1024 * 1024);
        QCOMPARE(result.ok, ok);
        if (ok) {
            QCOMPARE(result.body, body);
            QCOMPARE(result.contentType, contentType);
        } else {
            QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
            // A failed fetch hands over no body, even when the server sent one.
            QVERIFY(result.body.isEmpty());
        }
    }

    // A body without a usable declaration goes to the caller's rule, here one that marks it.
    void decodeBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        const QString accented = QStringLiteral("<p>caf\u00e9 \u20ac</p>");
        QTest::newRow("UTF-8 declared") << accented.toUtf8() << QByteArray("text/html; charset=utf-8") << accented;
        // A UTF-8 sequence cut short at the end becomes one U+FFFD instead of being dropped.
        QTest::newRow("UTF-8 declared, last character cut off")
            << QByteArray("caf\xc3") << QByteArray("text/plain; charset=utf-8") << QStringLiteral("caf\ufffd");
        // The charset parameter is matched without regard to case, and its quotes are removed.
        QTest::newRow("ISO-8859-1 quoted, upper case")
            << QByteArray("caf\xe9") << QByteArray("text/html; CHARSET=\"ISO-8859-1\"") << QStringLiteral("caf\u00e9");
        // Windows-1252 maps 0x80 to the euro sign, which ISO-8859-1 does not, so the two charsets
        // are not treated as one.
        QTest::newRow("windows-1252") << QByteArray("\x80 caf\xe9") << QByteArray("text/html; charset=windows-1252")
                                      << QStringLiteral("\u20ac caf\u00e9");
        const QByteArray metaPage = "<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>";
        // Without a charset in the header, the one in a meta tag applies, and the whole page, tags
        // included, is decoded as Latin-1.
        QTest::newRow("charset in <meta>") << metaPage << QByteArray("text/html") << QString::fromLatin1(metaPage);
        QTest::newRow("header wins over <meta>")
            << QByteArray("<meta charset=\"iso-8859-1\">caf\xc3\xa9") << QByteArray("text/html; charset=utf-8")
            << QStringLiteral("<meta charset=\"iso-8859-1\">caf\u00e9");
        QTest::newRow("none declared") << QByteArray("caf\xe9") << QByteArray("text/html")
                                       << QStringLiteral("undeclared:caf\xe9");
        QTest::newRow("no type at all") << QByteArray("abc") << QByteArray() << QStringLiteral("undeclared:abc");
        // A charset name no codec knows counts as undeclared and goes to the fallback.
        QTest::newRow("unknown charset") << QByteArray("abc") << QByteArray("text/html; charset=x-nonsense")
                                         << QStringLiteral("undeclared:abc");
    }
    void decodeBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        // The fallback prefixes its result, so a row can tell whether decoding fell through to it.
        const auto marked = [](const QByteArray &bytes) { return QStringLiteral("undeclared:") + QString::fromLatin1(bytes); };
        QCOMPARE(::decodeBody(body, contentType, marked), text);
    }

    // A body larger than the limit fails as soon as that is known: a declared length before
    // anything of the body comes, any other body once it has grown past the limit. The server
    // then stalls, so only the limit can end the fetch before the time-out.
    void bodyLargerThanTheLimit_data()
    {
        QTest::addColumn<LocalHttpServer::Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorPart");
        constexpr qint64 Limit = 1024 * 1024;
        // The declared length alone exceeds the limit, so no body byte is needed to fail. 1.00 MiB
        // is the 1024 * 1024 limit shown with two decimals.
        QTest::newRow("declared 10 GB") << LocalHttpServer::Answer{LocalHttpServer::head("200 OK", "Content-Length: 10000000000\r\n"), 0, 0, false}
                                        << false << "answers up to 1.00 MiB can be fetched";
        QTest::newRow("no length, without end")
            << LocalHttpServer::Answer{LocalHttpServer::head("200 OK", ""), 0, 64 * Limit, false} << false
            << "larger than 1.00 MiB, the most that can be fetched";
        // The chunk header declares one chunk of hexadecimal 4000000 bytes, that is 64 MiB, so
        // only counting the received bytes can stop the fetch.
        QTest::newRow("chunked, without end")
            << LocalHttpServer::Answer{LocalHttpServer::head("200 OK", "Transfer-Encoding: chunked\r\n") + "4000000\r\n", 0,
                                       64 * Limit, false}
            << false << "larger than 1.00 MiB";
        // The limit is inclusive: a body of exactly 1 MiB is fetched, and one byte more fails.
        QTest::newRow("exactly the limit") << LocalHttpServer::Answer{LocalHttpServer::head("200 OK", ""), 0, Limit, true}
                                           << true << "";
        QTest::newRow("one byte more") << LocalHttpServer::Answer{LocalHttpServer::head("200 OK", ""), 0, Limit + 1, true}
                                       << false << "larger than 1.00 MiB";
    }
    void bodyLargerThanTheLimit()
    {
        QFETCH(LocalHttpServer::Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, errorPart);
        LocalHttpServer server;
        server.answers.insert("/big", answer);
        NetworkHttpFetch fetch;
        QElapsedTimer clock;
        clock.start();
        // The 3000 ms time-out lies above the 2500 ms checked below, so a failure caused by the
        // time-out would fail the elapsed check.
        const HttpFetch::Result result = fetch.get(server.url("/big"), 3000, 1024 * 1024);
        QCOMPARE(result.ok, ok);
        if (ok) {
            QCOMPARE(result.body.size(), 1024 * 1024);
            return;
        }
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
        QVERIFY(result.body.isEmpty());
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    }

    void followsRedirects()
    {
        LocalHttpServer server;
        // One relative and one absolute Location, so both forms are followed in a chain of
        // redirects.
        server.answers.insert("/old", {LocalHttpServer::response("301 Moved Permanently", "Location: /middle\r\n", "")});
        server.answers.insert("/middle", {LocalHttpServer::response("302 Found", "Location: " + server.url("/new").toLatin1() + "\r\n", "")});
        server.answers.insert("/new", {LocalHttpServer::response("200 OK", "", "arrived")});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/old"), 10000, 1024);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.body, QByteArray("arrived"));
    }

    void noConnection_data()
    {
        QTest::addColumn<QString>("address"); // %1: a loopback port nobody listens on
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << "http://127.0.0.1:%1/" << "The server refused the connection.";
        // The .invalid top-level domain is reserved and never resolves.
        QTest::newRow("unknown host") << "http://no-such-host.invalid/" << "The server was not found.";
    }
    void noConnection()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        quint16 port = 0;
        {
            // The server closes at the end of this block, leaving a port that was just free and
            // now has no listener.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        NetworkHttpFetch fetch;
        // Only the refused row has a %1 to fill.
        const HttpFetch::Result result = fetch.get(address.contains(QLatin1String("%1")) ? address.arg(port) : address, 10000, 1024);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, reason);
    }

    // A server that never answers ends in the time-out; meanwhile windows go on painting.
    void timeOutKeepsPainting()
    {
        LocalHttpServer server; // "/silent" has no answer
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Paints from the first showing are discarded. The update scheduled 50 ms into the fetch
        // can only be painted if the wait runs the event loop.
        window.paints = 0;
        QTimer::singleShot(50, &window, [&window] { window.update(); });

        NetworkHttpFetch fetch;
        QElapsedTimer clock;
        clock.start();
        const HttpFetch::Result result = fetch.get(server.url("/silent"), 400, 1024);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("no complete answer within 0.4 s")), qPrintable(result.error));
        // The lower bound allows a little timer slack below 400 ms; the upper bound shows the wait
        // did not hang.
        QVERIFY2(clock.elapsed() >= 380 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(window.paints > 0, "the window did not paint while the fetch waited");
    }

    // The program ending meanwhile ends every event loop, also the one that waits.
    void interruptedWaitIsNoAnswer()
    {
        LocalHttpServer server;
        NetworkHttpFetch fetch;
        // Starts as success, so the check below proves get overwrote it.
        HttpFetch::Result result{true, {}, {}, {}};
        // The fetch runs inside the application's event loop. The exit at 100 ms ends that loop
        // and the fetch's own wait, long before the 10 s time-out.
        QTimer::singleShot(0, [&] { result = fetch.get(server.url("/silent"), 10000, 1024); });
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("The fetch was interrupted."));
    }

    void slowAnswerWithinTimeOut()
    {
        LocalHttpServer server;
        // The 300 holds the answer back, well inside the 10000 ms time-out, so a slow answer is
        // still waited for.
        server.answers.insert("/slow", {LocalHttpServer::response("200 OK", "", "late but here"), 300});
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(server.url("/slow"), 10000, 1024);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.body, QByteArray("late but here"));
    }

    void badAddresses_data()
    {
        QTest::addColumn<QString>("address");
        // Each of these, with or without a host, gets the same message.
        QTest::newRow("no host") << "http://";
        QTest::newRow("scheme only") << "http:";
        QTest::newRow("not http") << "ftp://127.0.0.1/";
    }
    void badAddresses()
    {
        QFETCH(QString, address);
        NetworkHttpFetch fetch;
        const HttpFetch::Result result = fetch.get(address, 1000, 1024);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("It is not a valid web address."));
    }
};

QTEST_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
