#include "app/editorwindow.h"
#include "webpagetext.h"
#include "browser/browsersize.h"
#include "browser/browserwindow.h"
#include "browser/cgidialog.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Serves /one and /two as small pages and never answers /slow, on a free loopback port.
class PageServer : public QTcpServer {
public:
    PageServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
        });
    }
    QString address(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(QLatin1String(path));
    }

private:
    static void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        if (path == "/slow")
            return;
        const QByteArray name = path.mid(1);
        const QByteArray body = "<html><head><title>Page " + name + "</title></head><body>marker-" + name + "</body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
};

struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    CgiDialog *dialog() const { return window.findChild<CgiDialog *>(QStringLiteral("cgip")); }
    QLineEdit *urlloc() const { return dialog()->findChild<QLineEdit *>(QStringLiteral("urlloc")); }
    QList<BrowserWindow *> browsers() const { return window.findChildren<BrowserWindow *>(); }
    BrowserWindow *run(const QString &address)
    {
        const auto before = browsers();
        window.action(QStringLiteral("mnuRunCGI"))->trigger();
        urlloc()->setText(address);
        dialog()->findChild<QPushButton *>(QStringLiteral("Command9"))->click();
        for (BrowserWindow *browser : browsers()) {
            if (!before.contains(browser))
                return browser;
        }
        return nullptr;
    }
};

void waitLoaded(BrowserWindow *browser, const QString &caption)
{
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), caption, 10000);
    QVERIFY(!browser->isBusy());
}

void trigger(BrowserWindow *browser, const char *name)
{
    browser->findChild<QAction *>(QLatin1String(name))->trigger();
}

} // namespace

class TestBrowserWindow : public QObject {
    Q_OBJECT
private slots:
    void addressDialogKeepsTheLastAddress();
    void opensThePageAndNavigates();
    void backOnTheFirstPageDoesNothing_data();
    void backOnTheFirstPageDoesNothing();
    void windowsAreIndependent();
    void stopEndsTheWorkingCaption();
    void emptyAddressLeavesTheViewBlank();
    void unreachableAddressShowsAnErrorPage();
    void openingSize_data();
    void openingSize();
    void opensAtAReadableSize();

private:
    PageServer m_server;
};

void TestBrowserWindow::addressDialogKeepsTheLastAddress()
{
    Editor editor;
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    QVERIFY(editor.dialog()->isVisible());
    QCOMPARE(editor.dialog()->windowTitle(), QStringLiteral("Run As CGI"));
    QCOMPARE(editor.urlloc()->text(), QStringLiteral("http://localhost/"));
    editor.urlloc()->setText(QStringLiteral("http://127.0.0.1:9/x.cgi"));
    editor.dialog()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(!editor.dialog()->isVisible());
    QVERIFY(editor.browsers().isEmpty());
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    QCOMPARE(editor.urlloc()->text(), QStringLiteral("http://127.0.0.1:9/x.cgi"));
    QTest::keyClick(editor.dialog(), Qt::Key_Escape);
    QVERIFY(!editor.dialog()->isVisible());
}

void TestBrowserWindow::opensThePageAndNavigates()
{
    Editor editor;
    BrowserWindow *browser = editor.run(m_server.address("one"));
    QVERIFY(browser);
    QVERIFY(!editor.dialog()->isVisible());
    QVERIFY(browser->isMaximized());
    waitLoaded(browser, QStringLiteral("Page one"));
    QVERIFY(pageText(browser->view()).contains(QStringLiteral("marker-one")));

    auto *box = browser->findChild<QComboBox *>(QStringLiteral("cboAddress"));
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), m_server.address("one"));
    box->setEditText(m_server.address("two"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    waitLoaded(browser, QStringLiteral("Page two"));

    trigger(browser, "Back");
    waitLoaded(browser, QStringLiteral("Page one"));
    trigger(browser, "mnufor");
    waitLoaded(browser, QStringLiteral("Page two"));
}

void TestBrowserWindow::backOnTheFirstPageDoesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("toolbar") << QStringLiteral("Back");
    QTest::newRow("menu") << QStringLiteral("mnuBack");
}

void TestBrowserWindow::backOnTheFirstPageDoesNothing()
{
    QFETCH(QString, entry);
    Editor editor;
    BrowserWindow *browser = editor.run(m_server.address("one"));
    waitLoaded(browser, QStringLiteral("Page one"));
    trigger(browser, qPrintable(entry));
    QTest::qWait(300);
    QCOMPARE(browser->windowTitle(), QStringLiteral("Page one"));
    QCOMPARE(browser->view()->url().toString(), m_server.address("one"));
}

void TestBrowserWindow::windowsAreIndependent()
{
    Editor editor;
    BrowserWindow *first = editor.run(m_server.address("one"));
    BrowserWindow *second = editor.run(m_server.address("two"));
    QVERIFY(first && second && first != second);
    waitLoaded(first, QStringLiteral("Page one"));
    waitLoaded(second, QStringLiteral("Page two"));
    QCOMPARE(first->view()->history()->count(), 1);
    QCOMPARE(second->view()->history()->count(), 1);
    QCOMPARE(first->findChild<QComboBox *>(QStringLiteral("cboAddress"))->count(), 1);
    trigger(second, "MnuExit");
    QTRY_COMPARE(editor.browsers().size(), 1);
    QCOMPARE(editor.browsers().first(), first);
}

void TestBrowserWindow::stopEndsTheWorkingCaption()
{
    Editor editor;
    BrowserWindow *browser = editor.run(m_server.address("slow"));
    QCOMPARE(browser->windowTitle(), BrowserWindow::WorkingCaption);
    QVERIFY(browser->isBusy());
    trigger(browser, "Stop");
    QVERIFY(!browser->isBusy());
    QVERIFY(browser->windowTitle() != BrowserWindow::WorkingCaption);
}

void TestBrowserWindow::emptyAddressLeavesTheViewBlank()
{
    Editor editor;
    BrowserWindow *browser = editor.run(QString());
    QVERIFY(browser);
    QCOMPARE(browser->findChild<QComboBox *>(QStringLiteral("cboAddress"))->currentText(), QStringLiteral("Location"));
    QVERIFY(browser->view()->url().isEmpty());
}

void TestBrowserWindow::unreachableAddressShowsAnErrorPage()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    Editor editor;
    BrowserWindow *browser = editor.run(QStringLiteral("http://127.0.0.1:%1/script.cgi").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(!browser->isBusy(), 10000);
    QVERIFY(browser->windowTitle() != BrowserWindow::WorkingCaption);
    QVERIFY(!pageText(browser->view()).trimmed().isEmpty());
}

void TestBrowserWindow::openingSize_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    const QRect screen(0, 30, 1920, 1050);
    QTest::newRow("never stored") << "1" << "1" << screen << QSize(1536, 840);
    QTest::newRow("stored") << "700" << "500" << screen << QSize(700, 500);
    QTest::newRow("stored, blanks") << " 700 " << "500\n" << screen << QSize(700, 500);
    QTest::newRow("not a number") << "wide" << "500" << screen << QSize(1536, 840);
    QTest::newRow("below the smallest") << "200" << "104" << screen << QSize(1536, 840);
    QTest::newRow("larger than the screen") << "4000" << "3000" << screen << QSize(1920, 1050);
    QTest::newRow("tiny screen") << "1" << "1" << QRect(0, 0, 400, 300) << QSize(400, 300);
}

void TestBrowserWindow::openingSize()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QCOMPARE(browsersize::opening(width, height, available), size);
}

// Shown normal (a window manager that does not maximise, or the user restoring it), a browser
// window has most of the screen at first, then the size it was last closed with, and never less
// than a page can be read in.
void TestBrowserWindow::opensAtAReadableSize()
{
    Editor editor;
    const QRect available = editor.window.screen()->availableGeometry();
    BrowserWindow *first = editor.run(m_server.address("one"));
    waitLoaded(first, QStringLiteral("Page one"));
    first->showNormal();
    QTRY_VERIFY(!first->isMaximized());
    QVERIFY2(first->width() >= available.width() * 3 / 4 && first->height() >= available.height() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(first->width()).arg(first->height())));
    QVERIFY(first->width() <= available.width() && first->height() <= available.height());
    QVERIFY2(first->view()->height() >= first->height() / 2, qPrintable(QString::number(first->view()->height())));

    first->resize(100, 80); // below what a page can be read in
    QVERIFY(first->width() >= 480 && first->height() >= 360);
    first->resize(700, 500);
    first->close();
    QTRY_COMPARE(editor.browsers().size(), 0);

    BrowserWindow *second = editor.run(QString());
    second->showNormal();
    QTRY_VERIFY(!second->isMaximized());
    QCOMPARE(second->size(), QSize(700, 500));
    QCOMPARE(editor.fixture.store.read("Locations", "Browser Width"), QStringLiteral("700"));
    QCOMPARE(editor.fixture.store.read("Locations", "Browser Height"), QStringLiteral("500"));
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBrowserWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserwindow.moc"
