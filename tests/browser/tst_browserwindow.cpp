/*
 * Tests the editor's Run As CGI dialog and the browser program's windows, which a BrowserDesk
 * opens from Open messages. PageServer answers real HTTP on loopback, so pages load, navigate and
 * stall on demand. Browsers drives the desk, records every message it sends back and deletes the
 * browser windows when it goes. waitLoaded ties the end of a load to the caption reaching the page
 * title, and trigger fires a window's actions by object name. Opening sizes are checked twice: on
 * browsersize::opening directly, and end to end by closing and reopening windows.
 */
#include "app/editorwindow.h"
#include "webpagetext.h"
#include "browser/browserdesk.h"
#include "browser/browserprocess.h"
#include "browser/browsersize.h"
#include "browser/browserwindow.h"
#include "browser/cgidialog.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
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
    // Each accepted socket gets its own readyRead connection, with the socket as context, so the
    // connection ends with the socket.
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
        // The path is the second space-separated field of the request line, so "GET /one HTTP/1.1"
        // gives "/one"; a request with no space yields an empty path.
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        // A /slow request gets no answer and its socket stays open, so that page keeps loading
        // until stopped.
        if (path == "/slow")
            return;
        // "/one" becomes "one": the caption is then "Page one" and the body text "marker-one",
        // which the tests wait for and search.
        const QByteArray name = path.mid(1);
        const QByteArray body = "<html><head><title>Page " + name + "</title></head><body>marker-" + name + "</body></html>";
        // Content-Length and Connection: close mark the end of the page for the browser;
        // disconnecting after the write ends the exchange.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
};

// The address dialog of an editor.
struct Editor {
    // fixture is declared before window, so it is built first; the window is made from its
    // context.
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    // Looked up by object name on every call rather than kept.
    CgiDialog *dialog() const { return window.findChild<CgiDialog *>(QStringLiteral("cgip")); }
    QLineEdit *urlloc() const { return dialog()->findChild<QLineEdit *>(QStringLiteral("urlloc")); }
};

// The browser program's windows, opened here as the editor's requests open them there.
struct Browsers {
    BrowserDesk desk;
    // Every message the desk emits through send, in order; opensAtAReadableSize compares it with
    // the size messages sent on close.
    QList<QStringList> sent;

    Browsers()
    {
        QObject::connect(&desk, &BrowserDesk::send, &desk, [this](const QStringList &message) { sent << message; });
    }
    // Deletes every browser window among the top-level widgets, whoever opened it, so none
    // outlives the case.
    ~Browsers() { qDeleteAll(list()); }

    // Tests use the size of this list to see windows close.
    static QList<BrowserWindow *> list()
    {
        QList<BrowserWindow *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<BrowserWindow *>(widget))
                windows << window;
        }
        return windows;
    }
    BrowserWindow *run(const QString &address)
    {
        // The Open message carries the address and the primary screen's centre as x and y; for a
        // 1920x1080 screen at the origin QRect::center gives 959 and 539, sent as "959" and "539".
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        return desk.receive({{browserchannel::Open, address, QString::number(centre.x()), QString::number(centre.y())}, {}});
    }
};

void waitLoaded(BrowserWindow *browser, const QString &caption)
{
    // Waits up to 10 s for the caption to become the page title, then requires the window to be
    // idle, so a caption set before the load ends would fail.
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), caption, 10000);
    QVERIFY(!browser->isBusy());
}

void trigger(BrowserWindow *browser, const char *name)
{
    // Toolbar and menu entries are reached by their object names.
    browser->findChild<QAction *>(QLatin1String(name))->trigger();
}

} // namespace

class TestBrowserWindow : public QObject {
    Q_OBJECT
private slots:
    void addressDialogKeepsTheLastAddress();
    void runWithoutTheBrowserProgramSaysWhy();
    void browserProgramThatFailsIsReported();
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
    // The action shows the dialog with its default address.
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    QVERIFY(editor.dialog()->isVisible());
    QCOMPARE(editor.dialog()->windowTitle(), QStringLiteral("Run As CGI"));
    QCOMPARE(editor.urlloc()->text(), QStringLiteral("http://localhost/"));
    editor.urlloc()->setText(QStringLiteral("http://127.0.0.1:9/x.cgi"));
    editor.dialog()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(!editor.dialog()->isVisible());
    // After Command1 the browser process has no process id (0), and the typed address is kept for
    // the next opening.
    QCOMPARE(editor.window.findChild<BrowserProcess *>(QStringLiteral("browserProcess"))->processId(), 0);
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    QCOMPARE(editor.urlloc()->text(), QStringLiteral("http://127.0.0.1:9/x.cgi"));
    // Escape hides the dialog as well, and nothing was reported to the user.
    QTest::keyClick(editor.dialog(), Qt::Key_Escape);
    QVERIFY(!editor.dialog()->isVisible());
    QVERIFY(editor.fixture.prompts.messages.isEmpty());
}

// The fixture's program folder has no browser program: the message names it.
void TestBrowserWindow::runWithoutTheBrowserProgramSaysWhy()
{
    Editor editor;
    editor.fixture.prompts.expectMessage(QStringLiteral("The browser window could not be opened."));
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    // With no browser program, the message is already there when the click returns, so it is
    // counted without waiting.
    editor.dialog()->findChild<QPushButton *>(QStringLiteral("Command9"))->click();
    QVERIFY(!editor.dialog()->isVisible());
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    const QString text = editor.fixture.prompts.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The browser window could not be opened."))
                 && text.contains(editor.fixture.programFolder.filePath(QStringLiteral("ondrel-browser"))),
             qPrintable(text));
}

// A browser program that ends with an error (one that cannot reach the display, say): the editor
// shows why.
void TestBrowserWindow::browserProgramThatFailsIsReported()
{
    Editor editor;
    QFile program(editor.fixture.programFolder.filePath(QStringLiteral("ondrel-browser")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // The script writes its reason to stderr and exits with 1; the owner-execute bit lets it run.
    program.write("#!/bin/sh\necho 'could not connect to display :99' >&2\nexit 1\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    editor.fixture.prompts.expectMessage(QStringLiteral("The browser program has ended"));
    editor.window.action(QStringLiteral("mnuRunCGI"))->trigger();
    editor.dialog()->findChild<QPushButton *>(QStringLiteral("Command9"))->click();
    // The program ends after the click has returned, so the message is waited for.
    QTRY_COMPARE(editor.fixture.prompts.messages.size(), 1);
    const QString text = editor.fixture.prompts.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The browser program has ended"))
                 && text.contains(QStringLiteral("exit code 1")) && text.contains(QStringLiteral("could not connect to display :99")),
             qPrintable(text));
}

void TestBrowserWindow::opensThePageAndNavigates()
{
    Browsers browsers;
    BrowserWindow *browser = browsers.run(m_server.address("one"));
    QVERIFY(browser);
    // run returns the window at once, already maximised, before the page has loaded.
    QVERIFY(browser->isMaximized());
    waitLoaded(browser, QStringLiteral("Page one"));
    QVERIFY(pageText(browser->view()).contains(QStringLiteral("marker-one")));

    auto *box = browser->findChild<QComboBox *>(QStringLiteral("cboAddress"));
    // The address box holds one entry, the address opened; Return in its line edit loads the text
    // typed there.
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), m_server.address("one"));
    box->setEditText(m_server.address("two"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    waitLoaded(browser, QStringLiteral("Page two"));

    // Back returns to the first page and mnufor goes forward again, each checked by its caption.
    trigger(browser, "Back");
    waitLoaded(browser, QStringLiteral("Page one"));
    trigger(browser, "mnufor");
    waitLoaded(browser, QStringLiteral("Page two"));
}

void TestBrowserWindow::backOnTheFirstPageDoesNothing_data()
{
    QTest::addColumn<QString>("entry");
    // The toolbar's "Back" and the menu's "mnuBack" are separate actions, so both are checked.
    QTest::newRow("toolbar") << QStringLiteral("Back");
    QTest::newRow("menu") << QStringLiteral("mnuBack");
}

// Back, then Refresh: the view takes its requests in order, so once the refresh has loaded, a
// step back would have shown itself (a second load, another address) had there been one.
void TestBrowserWindow::backOnTheFirstPageDoesNothing()
{
    QFETCH(QString, entry);
    Browsers browsers;
    BrowserWindow *browser = browsers.run(m_server.address("one"));
    waitLoaded(browser, QStringLiteral("Page one"));
    // The spies are made after the first load, so they count only what Back and Refresh start.
    QSignalSpy started(browser->view(), &QWebEngineView::loadStarted);
    QSignalSpy finished(browser->view(), &QWebEngineView::loadFinished);
    QSignalSpy moved(browser->view(), &QWebEngineView::urlChanged);
    trigger(browser, qPrintable(entry));
    trigger(browser, "Refresh");
    // One load started and one finished, with no address change, means only the refresh loaded;
    // the history still holds the single page.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(started.size(), 1);
    QVERIFY(moved.isEmpty());
    QCOMPARE(browser->windowTitle(), QStringLiteral("Page one"));
    QCOMPARE(browser->view()->url().toString(), m_server.address("one"));
    QCOMPARE(browser->view()->history()->count(), 1);
}

void TestBrowserWindow::windowsAreIndependent()
{
    Browsers browsers;
    BrowserWindow *first = browsers.run(m_server.address("one"));
    BrowserWindow *second = browsers.run(m_server.address("two"));
    // Each Open message gets a window of its own.
    QVERIFY(first && second && first != second);
    waitLoaded(first, QStringLiteral("Page one"));
    waitLoaded(second, QStringLiteral("Page two"));
    QCOMPARE(first->view()->history()->count(), 1);
    QCOMPARE(second->view()->history()->count(), 1);
    // The second address did not reach the first window's address box.
    QCOMPARE(first->findChild<QComboBox *>(QStringLiteral("cboAddress"))->count(), 1);
    trigger(second, "MnuExit");
    // Closing is waited for, and only the second window goes.
    QTRY_COMPARE(Browsers::list().size(), 1);
    QCOMPARE(Browsers::list().first(), first);
}

void TestBrowserWindow::stopEndsTheWorkingCaption()
{
    Browsers browsers;
    BrowserWindow *browser = browsers.run(m_server.address("slow"));
    // Nothing answers /slow, so straight after run the window is busy under the working caption.
    QCOMPARE(browser->windowTitle(), BrowserWindow::WorkingCaption);
    QVERIFY(browser->isBusy());
    trigger(browser, "Stop");
    // Stop has taken effect by the time trigger returns.
    QVERIFY(!browser->isBusy());
    QVERIFY(browser->windowTitle() != BrowserWindow::WorkingCaption);
}

void TestBrowserWindow::emptyAddressLeavesTheViewBlank()
{
    Browsers browsers;
    BrowserWindow *browser = browsers.run(QString());
    QVERIFY(browser);
    // Without an address the box shows "Location" and the view is never given a URL.
    QCOMPARE(browser->findChild<QComboBox *>(QStringLiteral("cboAddress"))->currentText(), QStringLiteral("Location"));
    QVERIFY(browser->view()->url().isEmpty());
}

void TestBrowserWindow::unreachableAddressShowsAnErrorPage()
{
    QTcpServer closed;
    // Listening and then closing yields a loopback port that nothing listens on, so the connection
    // is refused and the load fails.
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    Browsers browsers;
    BrowserWindow *browser = browsers.run(QStringLiteral("http://127.0.0.1:%1/script.cgi").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(!browser->isBusy(), 10000);
    QVERIFY(browser->windowTitle() != BrowserWindow::WorkingCaption);
    // The failed load ends the busy state and still leaves an error page with text in the view.
    QVERIFY(!pageText(browser->view()).trimmed().isEmpty());
}

void TestBrowserWindow::openingSize_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    // The available area is 1920x1050, starting 30 pixels down.
    const QRect screen(0, 30, 1920, 1050);
    // With nothing usable stored, each side is 80% of the area: 1920 × 0.8 = 1536 and 1050 × 0.8 =
    // 840.
    QTest::newRow("never stored") << "1" << "1" << screen << QSize(1536, 840);
    QTest::newRow("stored") << "700" << "500" << screen << QSize(700, 500);
    QTest::newRow("stored, blanks") << " 700 " << "500\n" << screen << QSize(700, 500);
    QTest::newRow("not a number") << "wide" << "500" << screen << QSize(1536, 840);
    // 200x104 is refused as a whole and the default taken, not raised to some minimum.
    QTest::newRow("below the smallest") << "200" << "104" << screen << QSize(1536, 840);
    // A stored size larger than the area is cut to the area.
    QTest::newRow("larger than the screen") << "4000" << "3000" << screen << QSize(1920, 1050);
    // On a 400x300 area the expected size is the whole area, not 80% of it (320x240).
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
// than a page can be read in. The size goes to the editor when the window closes; the editor
// sends it back with the next window, as with a size stored at an earlier run.
void TestBrowserWindow::opensAtAReadableSize()
{
    Browsers browsers;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    BrowserWindow *first = browsers.run(m_server.address("one"));
    waitLoaded(first, QStringLiteral("Page one"));
    first->showNormal();
    QTRY_VERIFY(!first->isMaximized());
    // At least three quarters of the area each way; with 1920x1050 available that is at least
    // 1440x787.
    QVERIFY2(first->width() >= available.width() * 3 / 4 && first->height() >= available.height() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(first->width()).arg(first->height())));
    QVERIFY(first->width() <= available.width() && first->height() <= available.height());
    // The page view keeps at least half the window height, so the bars around it cannot crowd it
    // out.
    QVERIFY2(first->view()->height() >= first->height() / 2, qPrintable(QString::number(first->view()->height())));

    first->resize(100, 80); // below what a page can be read in
    // However small the resize asked, the window keeps at least 480x360.
    QVERIFY(first->width() >= 480 && first->height() >= 360);
    first->resize(700, 500);
    first->close();
    // Closing is waited for until no browser window is left; the desk has then sent the last size
    // as two set messages.
    QTRY_COMPARE(Browsers::list().size(), 0);
    const QList<QStringList> closing{{"set", "Locations", "Browser Width", "700"},
                                     {"set", "Locations", "Browser Height", "500"}};
    QCOMPARE(browsers.sent, closing);

    BrowserWindow *second = browsers.run(QString());
    second->showNormal();
    QTRY_VERIFY(!second->isMaximized());
    // The second window, shown normal, takes the size the first was closed at.
    QCOMPARE(second->size(), QSize(700, 500));

    for (const QStringList &stored : {QStringList{"set", "Locations", "Browser Width", "640"},
                                      QStringList{"set", "Locations", "Browser Height", "480"}})
        browsers.desk.receive({stored, {}});
    BrowserWindow *third = browsers.run(QString());
    third->showNormal();
    QTRY_VERIFY(!third->isMaximized());
    QCOMPARE(third->size(), QSize(640, 480));
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs OpenGL context sharing set before the application object exists, so main
    // is written out here instead of using QTEST_MAIN.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBrowserWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserwindow.moc"
