// A real CGI round trip: the delivered cgi-server (lighttpd with mod_cgi) serves a folder on a
// free loopback port, a Perl CGI script in it prints a marker, and Program > Run as CGI opens its
// address in the editor's browser window on a real X server. The marker is read from the page's
// text through the web view.

#include "app/editorwindow.h"
#include "webpagetext.h"
#include "browser/browserwindow.h"
#include "browser/cgidialog.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Listening on port 0 lets the system pick a free loopback port; the probe is destroyed on return,
// so the port is released again before cgi-server is told to bind it.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestCgiRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scriptOutputAppearsInTheBrowser();

private:
    QTemporaryDir m_site;
    QProcess m_server;
    quint16 m_port = 0;
};

void TestCgiRoundTrip::initTestCase()
{
    // Only /usr/sbin and /usr/bin are searched; without lighttpd the whole test case is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("lighttpd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
            .isEmpty())
        QSKIP("lighttpd is not installed");
    QFile script(m_site.filePath(QStringLiteral("marker.cgi")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The marker is computed as 6 * 7 at run time, so "cgi-marker-42" can appear only if Perl ran
    // the script, not if the file were served as plain text.
    script.write("#!/usr/bin/perl\nuse strict;\nprint \"Content-type: text/html\\n\\n\";\n"
                 "print \"<html><head><title>CGI round trip</title></head><body>\";\n"
                 "print 'cgi-marker-', 6 * 7, \"</body></html>\\n\";\n");
    script.close();

    m_port = freePort();
    // The server's output goes straight to the test's own stdout and stderr, where startup errors
    // can be seen.
    m_server.setProcessChannelMode(QProcess::ForwardedChannels);
    m_server.start(QStringLiteral(VELMORA_PROGRAM_DIR "/cgi-server"),
                   {QStringLiteral("--port"), QString::number(m_port), m_site.path()});
    QVERIFY2(m_server.waitForStarted(), "cgi-server did not start");
    // Up once it takes a connection.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            // Each attempt waits at most 200 ms; QTRY_VERIFY_WITH_TIMEOUT repeats it until a
            // connection is accepted or 10 seconds pass.
            return probe.waitForConnected(200);
        }(),
        10000);
}

void TestCgiRoundTrip::cleanupTestCase()
{
    // The server is not running if the case was skipped or failed to start, so it is stopped only
    // when running.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        QVERIFY2(m_server.waitForFinished(5000), "cgi-server did not end on SIGTERM");
    }
}

void TestCgiRoundTrip::scriptOutputAppearsInTheBrowser()
{
    EditorFixture fixture;
    EditorWindow window(fixture.context);
    window.show();
    const QString address = QStringLiteral("http://127.0.0.1:%1/marker.cgi").arg(m_port);

    qint64 firstMs = 0;
    // The command runs twice, and each run opens one more browser window; the load times of both
    // windows are logged together after the second run.
    for (int run = 0; run < 2; ++run) {
        window.action(QStringLiteral("mnuRunCGI"))->trigger();
        auto *dialog = window.findChild<CgiDialog *>(QStringLiteral("cgip"));
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<QLineEdit *>(QStringLiteral("urlloc"))->setText(address);
        QElapsedTimer timer;
        timer.start();
        dialog->findChild<QPushButton *>(QStringLiteral("Command9"))->click();
        const QList<BrowserWindow *> browsers = window.findChildren<BrowserWindow *>();
        // Each click must add exactly one BrowserWindow child, so after run n there are n + 1.
        QCOMPARE(browsers.size(), run + 1);
        BrowserWindow *browser = browsers.last();
        // The title comes from the script's HTML, so this waits for the CGI page to finish
        // loading, for up to 15 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), QStringLiteral("CGI round trip"), 15000);
        const qint64 elapsed = timer.elapsed();
        QVERIFY(pageText(browser->view()).contains(QStringLiteral("cgi-marker-42")));
        if (run == 0)
            firstMs = elapsed;
        else
            qInfo("first browser window loaded in %lld ms, second in %lld ms", firstMs, elapsed);
    }
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has to be set before
    // QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestCgiRoundTrip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cgi_e2e.moc"
