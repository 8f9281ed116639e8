// The editor's end of the browser program, with a stand-in program in its place: a shell script
// that notes each start, answers with settings as closing windows do, keeps what the editor
// sends, and ends when the editor closes its input.

#include "browser/browserchannel.h"
#include "browser/browserprocess.h"
#include "recordingstore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes an executable script to the folder and returns its path.
QString writeProgram(const QTemporaryDir &folder, const QByteArray &script)
{
    const QString path = folder.filePath(BrowserProcess::ProgramName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return {};
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QList<QStringList> messages(const QByteArray &bytes)
{
    browserchannel::Reader reader;
    reader.feed(bytes);
    QList<QStringList> list;
    while (const auto message = reader.next())
        list << (message->error.isEmpty() ? message->fields : QStringList{message->error});
    return list;
}

struct StandIn {
    QTemporaryDir folder;
    RecordingStore store;
    QString program;
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // A stand-in that sends a window's width at once (and a key no window writes), keeps what
    // it gets, and sends the height once its input ends, as a window closed then would.
    StandIn()
    {
        program = writeProgram(folder, "#!/bin/sh\n"
                                       "cd \"$(dirname \"$0\")\"\n"
                                       "echo $$ >>starts\n"
                                       "printf 'set\\tLocations\\tBrowser Width\\t640\\n'\n"
                                       "printf 'set\\tOptions\\tFirst Run\\t1\\n'\n"
                                       "cat >>input\n"
                                       "printf 'set\\tLocations\\tBrowser Height\\t480\\n'\n"
                                       "echo ended >ended\n");
    }
};

} // namespace

class TestBrowserProcess : public QObject {
    Q_OBJECT
private slots:
    void windowsShareOneProgramThatEndsWithTheEditor();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void programThatFailsSaysWhy();
};

void TestBrowserProcess::windowsShareOneProgramThatEndsWithTheEditor()
{
    StandIn standIn;
    QVERIFY(!standIn.program.isEmpty());
    standIn.store.write("Locations", "Browser Width", "700");
    standIn.store.write("Locations", "Browser Height", "500");
    standIn.store.write("Options", "First Run", "0");
    const QString awkward = QStringLiteral("http://127.0.0.1/a b.cgi?x=1\nopen\thttp://evil/\\n");
    {
        BrowserProcess browsers(standIn.program, standIn.store);
        QCOMPARE(browsers.processId(), 0);
        QString error;
        QVERIFY2(browsers.open(QStringLiteral("http://127.0.0.1/one.cgi"), QPoint(300, 200), error), qPrintable(error));
        const qint64 pid = browsers.processId();
        QVERIFY(pid > 0);
        // The width the program sends reaches the store; a key no window writes does not.
        QTRY_COMPARE(standIn.store.read("Locations", "Browser Width"), QStringLiteral("640"));
        QVERIFY2(browsers.open(awkward, QPoint(-10, 5), error), qPrintable(error));
        QCOMPARE(browsers.processId(), pid);
        QTRY_COMPARE(messages(readAll(standIn.file("input"))).size(), 6);
    }
    // Ending the editor's side closed the program's input: the program has ended, and what it
    // sent on the way (the closing windows' size) is in the store.
    QCOMPARE(readAll(standIn.file("ended")), QByteArray("ended\n"));
    QCOMPARE(readAll(standIn.file("starts")).count('\n'), 1);
    QCOMPARE(standIn.store.read("Locations", "Browser Height"), QStringLiteral("480"));
    QCOMPARE(standIn.store.read("Options", "First Run"), QStringLiteral("0"));

    // Each window gets the settings as they are when it opens, then its address whole.
    const QList<QStringList> expected{
        {"set", "Locations", "Browser Width", "700"}, {"set", "Locations", "Browser Height", "500"},
        {"open", "http://127.0.0.1/one.cgi", "300", "200"},
        {"set", "Locations", "Browser Width", "640"}, {"set", "Locations", "Browser Height", "500"},
        {"open", awkward, "-10", "5"}};
    QCOMPARE(messages(readAll(standIn.file("input"))), expected);
}

void TestBrowserProcess::programThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << "is missing or cannot be run";
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false << "is missing or cannot be run";
    QTest::newRow("no interpreter") << QByteArray("#!/nonexistent/interpreter\n") << true << "could not be started";
}

void TestBrowserProcess::programThatCannotStart()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, executable);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    RecordingStore store;
    const QString path = folder.filePath(BrowserProcess::ProgramName);
    if (!script.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(script) == script.size());
        file.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner);
    }
    BrowserProcess browsers(path, store);
    QString error;
    QVERIFY(!browsers.open(QStringLiteral("http://127.0.0.1/"), {}, error));
    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
    QCOMPARE(browsers.processId(), 0);
}

// A program that ends with an error (one that cannot reach the display, say) is reported with
// its exit code and its last words; the next window starts it again.
void TestBrowserProcess::programThatFailsSaysWhy()
{
    QTemporaryDir folder;
    RecordingStore store;
    const QString program = writeProgram(folder, "#!/bin/sh\n"
                                                 "echo $$ >>\"$(dirname \"$0\")/starts\"\n"
                                                 "echo 'first words' >&2\n"
                                                 "echo 'could not connect to display :99' >&2\n"
                                                 "exit 3\n");
    BrowserProcess browsers(program, store);
    QSignalSpy ended(&browsers, &BrowserProcess::ended);
    QString error;
    QVERIFY(browsers.open(QStringLiteral("http://127.0.0.1/"), {}, error));
    QTRY_COMPARE(ended.size(), 1);
    const QString failure = ended.first().first().toString();
    QVERIFY2(failure.contains(program) && failure.contains(QStringLiteral("exit code 3"))
                 && failure.contains(QStringLiteral("could not connect to display :99")) && !failure.contains("first"),
             qPrintable(failure));
    QCOMPARE(browsers.processId(), 0);
    QVERIFY(browsers.open(QStringLiteral("http://127.0.0.1/"), {}, error));
    QTRY_COMPARE(ended.size(), 2);
    QCOMPARE(readAll(folder.filePath("starts")).count('\n'), 2);
}

QTEST_GUILESS_MAIN(TestBrowserProcess)
#include "tst_browserprocess.moc"
