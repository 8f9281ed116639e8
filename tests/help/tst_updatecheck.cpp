#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "help/updatecheck.h"
#include "help/versioncompare.h"
#include "platform/usertexts.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

const QString Installed = QStringLiteral(VELMORA_VERSION);

// Answers with a fixed result and notes what the editor looked like while it waited.
struct ProbingFetch : HttpFetch {
    Result answer{true, {}, {}};
    QStringList addresses;
    std::function<void()> whileWaiting;
    Result get(const QString &address, int) override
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
    EditorContext context{Services{fixture.store, fixture.launcher, fixture.prompts, fixture.clipboard,
                                   fixture.lockKeys, fetch, fixture.programFolder.path(),
                                   fixture.context.services.userFolders, fixture.printer}};
    EditorWindow window{context};

    QAction *helpMenu() const { return window.findChild<QMenu *>(QStringLiteral("mnuHelp"))->menuAction(); }
    void check() { window.action(QStringLiteral("mnuChkUpdate"))->trigger(); }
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
};

void TestUpdateCheck::compareVersions_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<int>("order");
    QTest::newRow("same") << "1.1.6" << int(VersionOrder::Same);
    QTest::newRow("same, CR LF") << "1.1.6\r\n" << int(VersionOrder::Same);
    QTest::newRow("same, blanks") << "  1.1.6 \t" << int(VersionOrder::Same);
    QTest::newRow("trailing zero part") << "1.1.6.0" << int(VersionOrder::Same);
    QTest::newRow("newer revision") << "1.1.7" << int(VersionOrder::Newer);
    QTest::newRow("numbers, not text") << "1.1.10" << int(VersionOrder::Newer);
    QTest::newRow("newer major") << "2.0" << int(VersionOrder::Newer);
    QTest::newRow("older") << "1.1.5" << int(VersionOrder::Older);
    QTest::newRow("older minor, longer") << "1.0.99" << int(VersionOrder::Older);
    QTest::newRow("words") << "Version 1.1.7" << int(VersionOrder::Unreadable);
    QTest::newRow("empty part") << "1..7" << int(VersionOrder::Unreadable);
    QTest::newRow("sign") << "1.+1.7" << int(VersionOrder::Unreadable);
    QTest::newRow("html page") << "<html>Not found</html>" << int(VersionOrder::Unreadable);
}

void TestUpdateCheck::compareVersions()
{
    QFETCH(QString, published);
    QFETCH(int, order);
    QCOMPARE(int(::compareVersions(QStringLiteral("1.1.6"), published)), order);
}

void TestUpdateCheck::fetchedTextDecidesTheOutcome_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message"); // "" for none
    QTest::addColumn<QString>("hint");
    const QString downloading = UpdateCheck::Downloading;
    QTest::newRow("same") << true << Installed << UpdateCheck::sameMessage() << downloading;
    QTest::newRow("same plus CR LF") << true << Installed + "\r\n" << UpdateCheck::sameMessage() << downloading;
    QTest::newRow("newer") << true << "99.0.0\n" << UpdateCheck::newerMessage(Installed, "99.0.0") << downloading;
    QTest::newRow("older") << true << "0.9" << UpdateCheck::unexpectedMessage("0.9") << downloading;
    QTest::newRow("garbage") << true << "<h1>502</h1>" << UpdateCheck::unexpectedMessage("<h1>502</h1>") << downloading;
    QTest::newRow("empty") << true << "" << "" << UpdateCheck::NoAnswer;
    QTest::newRow("only a line break") << true << "\r\n" << "" << UpdateCheck::NoAnswer;
    QTest::newRow("time-out") << false << "" << UpdateCheck::TimeOutMessage << UpdateCheck::TimeOutHint;
}

void TestUpdateCheck::fetchedTextDecidesTheOutcome()
{
    QFETCH(bool, ok);
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, hint);
    Editor editor;
    editor.fetch.answer = {ok, body, ok ? QString() : QStringLiteral("The server did not answer in time.")};
    editor.check();
    QCOMPARE(editor.window.hint(), hint);
    if (message.isEmpty()) {
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        return;
    }
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    const Prompts::Message shown = editor.fixture.prompts.messages.first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, usertexts::ProgramTitle);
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
    editor.window.show();
    editor.fetch.answer = {ok, Installed, {}};
    bool lockedWhileWaiting = false;
    QString workingCaption;
    editor.fetch.whileWaiting = [&] {
        lockedWhileWaiting = !editor.helpMenu()->isEnabled() && !editor.window.textControl().isEnabled();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == UpdateCheck::WorkingCaption)
                workingCaption = widget->windowTitle();
        }
    };
    editor.check();
    QVERIFY(lockedWhileWaiting);
    QCOMPARE(workingCaption, UpdateCheck::WorkingCaption);
    QVERIFY(editor.helpMenu()->isEnabled());
    QVERIFY(editor.window.textControl().isEnabled());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!(widget->isVisible() && widget->windowTitle() == UpdateCheck::WorkingCaption));
}

void TestUpdateCheck::addressComesFromTheSettings()
{
    Editor editor;
    editor.check();
    QCOMPARE(editor.fetch.addresses, QStringList{QStringLiteral("https://velmora.example/products/vmr/version.txt")});
    editor.fixture.store.write("Options", "Update URL", "http://127.0.0.1:9/v.txt");
    editor.check();
    QCOMPARE(editor.fetch.addresses.last(), QStringLiteral("http://127.0.0.1:9/v.txt"));
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
