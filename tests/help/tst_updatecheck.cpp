/*
 * Tests the help menu's update check: version comparison, the message and hint each fetched answer
 * leads to, disabling the editor only during the fetch, where the address comes from, and how
 * failed fetches are reported. Editor-level tests put a ProbingFetch into a full EditorWindow in
 * place of the network, so answers are fixed and a callback can inspect the window while the fetch
 * is waiting. Check instead runs UpdateCheck alone over NetworkHttpFetch against a LocalHttpServer
 * or an unreachable address and keeps the hint its callback sets. Messages are read from
 * ScriptedPrompts, or from a real QMessageBox caught by answerNextMessageBox.
 */
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "help/updatecheck.h"
#include "help/versioncompare.h"
#include "localhttpserver.h"
#include "messageboxanswer.h"
#include "platform/dialogprompts.h"
#include "platform/usertexts.h"
#include "scriptedprompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

namespace {

// The build's own version stands for the installed one in every fetched-text row.
const QString Installed = QStringLiteral(VELMORA_VERSION);

// Answers with a fixed result and notes what the editor looked like while it waited.
struct ProbingFetch : HttpFetch {
    // By default the fetch reports success with an empty body and no reason.
    Result answer{true, {}, {}, {}};
    // Every requested address in call order, so a test can read which address each check used.
    QStringList addresses;
    // Runs inside get(), while the check is still waiting for its answer, so a test can look at
    // the editor at that moment.
    std::function<void()> whileWaiting;
    Result get(const QString &address, int, qint64) override
    {
        addresses << address;
        if (whileWaiting)
            whileWaiting();
        return answer;
    }
};

struct Editor {
    EditorFixture fixture;
    ProbingFetch fetch;
    // The same services as the fixture's own context except the fetch, which is replaced by the
    // probing one.
    EditorContext context{Services{fixture.store, fixture.launcher, fixture.prompts, fixture.clipboard,
                                   fixture.lockKeys, fetch, fixture.programFolder.path(),
                                   fixture.context.services.userFolders, fixture.printer}};
    // Declared after context, so it is constructed after it, since members are built in
    // declaration order.
    EditorWindow window{context};

    // The help menu's action, whose enabled state tells whether the menu can be used.
    QAction *helpMenu() const { return window.findChild<QMenu *>(QStringLiteral("mnuHelp"))->menuAction(); }
    // Triggers the update check through its menu action, found by object name.
    void check() { window.action(QStringLiteral("mnuChkUpdate"))->trigger(); }
};

// The update check on its own, fetching for real, with the hint line it would set.
struct Check {
    NetworkHttpFetch fetch;
    QString hint;
    void run(Prompts &prompts, const QString &address)
    {
        // Only the hint callback records anything; the bool callback is left empty.
        UpdateCheck check(fetch, prompts, {[this](const QString &text) { hint = text; }, [](bool) {}});
        check.run(address, Installed);
    }
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void compareVersions_data();
    void compareVersions();
    void fetchedTextDecidesTheOutcome_data();
    void fetchedTextDecidesTheOutcome();
    void editorIsLockedOnlyWhileFetching_data();
    void editorIsLockedOnlyWhileFetching();
    void addressComesFromTheSettings();
    void failureNamesItsReason_data();
    void failureNamesItsReason();
    void replyIsShownAsPlainTextCutShort();
};

void TestUpdateCheck::compareVersions_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<int>("order");
    QTest::newRow("same") << "1.1.6" << int(VersionOrder::Same);
    // Blanks and line ends around the published text are ignored, so these compare equal to 1.1.6.
    QTest::newRow("same, CR LF") << "1.1.6\r\n" << int(VersionOrder::Same);
    QTest::newRow("same, blanks") << "  1.1.6 \t" << int(VersionOrder::Same);
    QTest::newRow("trailing zero part") << "1.1.6.0" << int(VersionOrder::Same);
    QTest::newRow("newer revision") << "1.1.7" << int(VersionOrder::Newer);
    // Parts compare as numbers, so 10 beats 6, although as text "10" sorts before "6".
    QTest::newRow("numbers, not text") << "1.1.10" << int(VersionOrder::Newer);
    QTest::newRow("newer major") << "2.0" << int(VersionOrder::Newer);
    QTest::newRow("older") << "1.1.5" << int(VersionOrder::Older);
    // The first differing part decides: minor 0 is below 1, whatever the longer third part holds.
    QTest::newRow("older minor, longer") << "1.0.99" << int(VersionOrder::Older);
    // Anything other than dot-separated digits, including words, an empty part or a sign, is
    // Unreadable rather than older or newer.
    QTest::newRow("words") << "Version 1.1.7" << int(VersionOrder::Unreadable);
    QTest::newRow("empty part") << "1..7" << int(VersionOrder::Unreadable);
    QTest::newRow("sign") << "1.+1.7" << int(VersionOrder::Unreadable);
    QTest::newRow("html page") << "<html>Not found</html>" << int(VersionOrder::Unreadable);
}

void TestUpdateCheck::compareVersions()
{
    QFETCH(QString, published);
    QFETCH(int, order);
    // The installed side is always 1.1.6; each row supplies the published side.
    QCOMPARE(int(::compareVersions(QStringLiteral("1.1.6"), published)), order);
}

void TestUpdateCheck::fetchedTextDecidesTheOutcome_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message"); // "" for none
    QTest::addColumn<QString>("hint");
    // Any fetch that brings back text leaves the Downloading hint, even when the text cannot be
    // read.
    const QString downloading = UpdateCheck::Downloading;
    QTest::newRow("same") << true << Installed << UpdateCheck::sameMessage() << downloading;
    QTest::newRow("same plus CR LF") << true << Installed + "\r\n" << UpdateCheck::sameMessage() << downloading;
    QTest::newRow("newer") << true << "99.0.0\n" << UpdateCheck::newerMessage(Installed, "99.0.0") << downloading;
    // An older published version gets the same unexpected-text message as garbage, quoting what
    // was fetched.
    QTest::newRow("older") << true << "0.9" << UpdateCheck::unexpectedMessage("0.9") << downloading;
    QTest::newRow("garbage") << true << "<h1>502</h1>" << UpdateCheck::unexpectedMessage("<h1>502</h1>") << downloading;
    // A body that is empty, or only a line break, shows no message and sets the NoAnswer hint
    // instead.
    QTest::newRow("empty") << true << "" << "" << UpdateCheck::NoAnswer;
    QTest::newRow("only a line break") << true << "\r\n" << "" << UpdateCheck::NoAnswer;
    QTest::newRow("time-out") << false << ""
                              << usertexts::withReason(UpdateCheck::TimeOutMessage,
                                                       QStringLiteral("The server did not answer in time."))
                              << UpdateCheck::TimeOutHint;
}

void TestUpdateCheck::fetchedTextDecidesTheOutcome()
{
    QFETCH(bool, ok);
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, hint);
    Editor editor;
    // Successful rows carry no reason; the failed row carries the time-out reason that its
    // expected message ends with.
    editor.fetch.answer = {ok, body.toUtf8(), ok ? QString() : QStringLiteral("The server did not answer in time."), {}};
    editor.check();
    QCOMPARE(editor.window.hint(), hint);
    // Rows with an empty message expect that no prompt was shown at all.
    if (message.isEmpty()) {
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        return;
    }
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    const Prompts::Message shown = editor.fixture.prompts.messages.first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, usertexts::ProgramTitle);
    // Each shown message has the program title and a single OK button.
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestUpdateCheck::editorIsLockedOnlyWhileFetching_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("answered") << true;
    QTest::newRow("failed") << false;
}

void TestUpdateCheck::editorIsLockedOnlyWhileFetching()
{
    QFETCH(bool, ok);
    Editor editor;
    // The window is shown so that the enabled states and the visible caption window are checked on
    // a real display.
    editor.window.show();
    editor.fetch.answer = {ok, Installed.toUtf8(), {}, {}};
    bool lockedWhileWaiting = false;
    QString workingCaption;
    editor.fetch.whileWaiting = [&] {
        // During the fetch, both the help menu and the text control must be disabled.
        lockedWhileWaiting = !editor.helpMenu()->isEnabled() && !editor.window.textControl().isEnabled();
        // Records the caption only if a visible top-level window carries it while the fetch runs.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == UpdateCheck::WorkingCaption)
                workingCaption = widget->windowTitle();
        }
    };
    editor.check();
    QVERIFY(lockedWhileWaiting);
    QCOMPARE(workingCaption, UpdateCheck::WorkingCaption);
    // After the fetch, whether it succeeded or failed, both controls are enabled again and no
    // caption window is visible.
    QVERIFY(editor.helpMenu()->isEnabled());
    QVERIFY(editor.window.textControl().isEnabled());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!(widget->isVisible() && widget->windowTitle() == UpdateCheck::WorkingCaption));
}

void TestUpdateCheck::addressComesFromTheSettings()
{
    // With nothing stored, the first check uses the built-in default address.
    Editor editor;
    editor.check();
    QCOMPARE(editor.fetch.addresses, QStringList{QStringLiteral("https://velmora.example/products/vmr/version.txt")});
    // A value written to Options / Update URL is read by the next check, with the same window
    // still open.
    editor.fixture.store.write("Options", "Update URL", "http://127.0.0.1:9/v.txt");
    editor.check();
    QCOMPARE(editor.fetch.addresses.last(), QStringLiteral("http://127.0.0.1:9/v.txt"));
}

// Whatever went wrong, the message keeps its words and adds the reason the fetch gave.
void TestUpdateCheck::failureNamesItsReason_data()
{
    QTest::addColumn<QString>("address"); // %1: the local server's port, or one nobody listens on
    QTest::addColumn<QString>("reason");
    // The address is a path on the local server, the word refused, or a full address whose host
    // cannot be resolved.
    QTest::newRow("404") << "/missing" << "The server answered with HTTP status 404 (Not Found).";
    QTest::newRow("refused") << "refused" << "The server refused the connection.";
    QTest::newRow("unknown host") << "http://no-such-host.invalid/version.txt" << "The server was not found.";
}

void TestUpdateCheck::failureNamesItsReason()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    LocalHttpServer server;
    server.answers.insert("/missing", {LocalHttpServer::response("404 Not Found", "", "<h1>Not Found</h1>")});
    // The listener only reserves a free port; it is destroyed when the block ends, so nothing
    // listens there during the check and the connection is refused.
    if (address == QLatin1String("refused")) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/version.txt").arg(closed.serverPort());
    } else if (address.startsWith(QLatin1Char('/'))) {
        // A path that starts with a slash becomes an address on the local server.
        address = server.url(qPrintable(address));
    }
    ScriptedPrompts prompts;
    Check check;
    check.run(prompts, address);
    // Every kind of failure, not only a time-out, sets the time-out hint and uses the time-out
    // message with the fetch's reason added.
    QCOMPARE(check.hint, UpdateCheck::TimeOutHint);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages.at(0).text, usertexts::withReason(UpdateCheck::TimeOutMessage, reason));
}

// A server that answers with a large web page: the message box shows its markup as it is, cut
// short, and comes up at once.
void TestUpdateCheck::replyIsShownAsPlainTextCutShort()
{
    // Markup and a link, then more than 300 KiB of padding, so both rendering as rich text and
    // showing the whole body would be visible in the result.
    const QByteArray page = "<h1>Big</h1><a href=\"http://elsewhere.example/\">link</a>" + QByteArray(300 * 1024, 'x');
    LocalHttpServer server;
    server.answers.insert("/version.txt", {LocalHttpServer::response("200 OK", "Content-Type: text/html\r\n", page)});
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // When the next message box comes up, this handler records its text format and text.
    answerNextMessageBox(this, [&](QMessageBox &box) {
        format = box.textFormat();
        shown = box.text();
    });
    // Real dialog prompts, so an actual QMessageBox is built and caught by the handler.
    DialogPrompts prompts;
    Check check;
    QElapsedTimer clock;
    clock.start();
    check.run(prompts, server.url("/version.txt"));
    // Plain text makes the markup appear as characters instead of being rendered.
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(shown.startsWith(UpdateCheck::unexpectedMessage(QStringLiteral("<h1>Big</h1><a href="))), qPrintable(shown.left(300)));
    // Fewer than 1000 characters shows the body was cut short; under 2000 ms shows that fetching
    // and showing did not stall.
    QVERIFY2(shown.size() < 1000, qPrintable(QString::number(shown.size())));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
