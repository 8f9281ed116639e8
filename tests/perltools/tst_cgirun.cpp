/*
 * Runs real perl scripts through CgiRun and checks how a run ends. initTestCase makes one
 * temporary folder for the script and another as the current folder, where run files matching
 * VMR.*.TMP are created, so each test can require that folder to hold none afterwards. The tests
 * check that the script runs in its own folder with perl's messages pointing at its lines. They
 * also check that Stop, a time-out and deleting the runner end both the script and a child it
 * forked, and that endless output is read but cut at CgiRun::OutputCap. Process state is read from
 * /proc, so the tests need Linux.
 */
#include "perltools/cgirun.h"

#include "platform/userfolders.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Gone, or a zombie nobody has reaped yet: the process runs no more.
bool hasEnded(qint64 pid)
{
    // A missing /proc entry means the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state field follows the last ')' and a blank. Searching from the end copes with ')' or
    // blanks in the command name.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

QList<qint64> pidsIn(const QString &path)
{
    QFile file(path);
    QList<qint64> pids;
    if (file.open(QIODevice::ReadOnly)) {
        // Keeps every positive number. A file not written yet gives an empty list, so the polling
        // test keeps waiting.
        for (const QByteArray &word : file.readAll().split(' '))
            if (word.trimmed().toLongLong() > 0)
                pids << word.trimmed().toLongLong();
    }
    return pids;
}

QStringList runFilesIn(const QString &folder)
{
    // Hidden files count too.
    return QDir(folder).entryList({QStringLiteral("VMR.*.TMP")}, QDir::Files | QDir::Hidden);
}

// The script and a child it forks into the background, which keeps standard output open; both
// write their pids to the file named in PIDS once both run.
const QByteArray ForkingScript = "#!/usr/bin/perl\n"
                                 "$| = 1;\n"
                                 "print \"Content-Type: text/plain\\n\\nstarted\\n\";\n"
                                 "my $child = fork;\n"
                                 "if (!$child) { sleep 100 while 1 }\n"
                                 "open my $f, '>', \"$ENV{PIDS}.part\" or die; print $f \"$$ $child\"; close $f;\n"
                                 "rename \"$ENV{PIDS}.part\", $ENV{PIDS};\n"
                                 "sleep 100 while 1;\n";

} // namespace

// Lets ToolResult::End be a QTest data column.
Q_DECLARE_METATYPE(ToolResult::End)

class TestCgiRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runsInTheScriptsFolderAndMapsItsMessages();
    void stopAndTimeoutEndTheGroup_data();
    void stopAndTimeoutEndTheGroup();
    void closedDuringARun();
    void outputIsCapped();

private:
    CgiScript scriptOf(const QByteArray &bytes) const
    {
        return {bytes, m_script, int(bytes.count('\n')), false};
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_current; // the current folder, where run files go: no other test's files
    QString m_script;
    UserFolders m_folders = UserFolders::fromSystemEnvironment();
    QStringList m_environment{QStringLiteral("PATH=/usr/bin:/bin")};
};

void TestCgiRun::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_current.isValid());
    // Run files are created in the current folder, so it is moved to a folder of its own.
    QVERIFY(QDir::setCurrent(m_current.path()));
    m_script = QDir(m_folder.path()).filePath(QStringLiteral("form.pl"));
}

void TestCgiRun::runsInTheScriptsFolderAndMapsItsMessages()
{
    CgiRun runner(m_folders, m_environment);
    QSignalSpy finished(&runner, &CgiRun::finished);
    const QByteArray text = "#!/usr/bin/perl -w\n"
                            "use Cwd;\n"
                            "print \"Content-Type: text/plain\\n\\n\", getcwd(), \"\\n\";\n"
                            "my $x; my $y = $x + 1;\n"
                            "die \"gave up\\n\" if 0;\n"
                            "die \"stopped here\";\n";
    QString error;
    QVERIFY2(runner.start(scriptOf(text), {}, 20000, &error), qPrintable(error));
    QVERIFY(runner.isRunning());
    QVERIFY(finished.wait(20000));
    const auto result = finished.first().first().value<CgiResult>();
    QCOMPARE(result.run.end, ToolResult::End::Exited);
    QVERIFY(result.run.exitCode != 0);
    // getcwd returns the resolved path, so the expected folder is canonicalized too.
    QCOMPARE(result.response.body, QDir(m_folder.path()).canonicalPath().toUtf8() + '\n');
    // perl's messages name the script, not the run file, and map to its lines.
    QVERIFY2(result.errors.contains(QStringLiteral("stopped here at %1 line 6.").arg(m_script)), qPrintable(result.errors));
    QVERIFY(!result.errors.contains(QLatin1String("VMR.")));
    QVERIFY(result.map);
    QList<int> lines;
    for (const perlmessages::Message &message : result.messages)
        lines << *result.map->scriptLine(message.file, message.line);
    QCOMPARE(lines, (QList<int>{4, 6}));
    QCOMPARE(result.messages.last().severity, perlmessages::Severity::Error);
    // The run file is gone.
    QCOMPARE(runFilesIn(QDir::currentPath()), QStringList());
}

void TestCgiRun::stopAndTimeoutEndTheGroup_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<ToolResult::End>("end");
    QTest::newRow("Stop") << true << ToolResult::End::Stopped;
    QTest::newRow("time-out") << false << ToolResult::End::TimedOut;
}

void TestCgiRun::stopAndTimeoutEndTheGroup()
{
    QFETCH(bool, stop);
    QFETCH(ToolResult::End, end);
    // A pid file per row, so the second row cannot read the first row's pids.
    const QString pidFile = QDir(m_folder.path()).filePath(QStringLiteral("pids-%1").arg(stop));
    CgiRun runner(m_folders, m_environment);
    QSignalSpy finished(&runner, &CgiRun::finished);
    cgi::Request request;
    request.environment = {QStringLiteral("PIDS=") + pidFile};
    QString error;
    // Stop gets 60 seconds so that only stop can end it; the time-out row gets 1.5 seconds.
    QVERIFY(runner.start(scriptOf(ForkingScript), request, stop ? 60000 : 1500, &error));
    // Waits until both pids are written, so the child runs before the run is ended.
    QTRY_COMPARE_WITH_TIMEOUT(pidsIn(pidFile).size(), 2, 20000);
    const QList<qint64> pids = pidsIn(pidFile);
    if (stop)
        runner.stop();
    QVERIFY(finished.wait(20000));
    const auto result = finished.first().first().value<CgiResult>();
    QCOMPARE(result.run.end, end);
    // $| = 1 flushed the first print before the fork, so it arrives even though the run is killed.
    QCOMPARE(result.response.body, QByteArray("started\n"));
    for (const qint64 pid : pids)
        QTRY_VERIFY2_WITH_TIMEOUT(hasEnded(pid), qPrintable(QString::number(pid)), 5000);
    QCOMPARE(runFilesIn(QDir::currentPath()), QStringList());
}

// The window goes during a run: the script and its child end, its run file goes.
void TestCgiRun::closedDuringARun()
{
    const QString pidFile = QDir(m_folder.path()).filePath(QStringLiteral("pids-closed"));
    // On the heap, so it can be deleted while the run goes on, with no stop first.
    auto *runner = new CgiRun(m_folders, m_environment);
    cgi::Request request;
    request.environment = {QStringLiteral("PIDS=") + pidFile};
    QString error;
    QVERIFY(runner->start(scriptOf(ForkingScript), request, 60000, &error));
    QTRY_COMPARE_WITH_TIMEOUT(pidsIn(pidFile).size(), 2, 20000);
    delete runner;
    for (const qint64 pid : pidsIn(pidFile))
        QTRY_VERIFY2_WITH_TIMEOUT(hasEnded(pid), qPrintable(QString::number(pid)), 5000);
    QCOMPARE(runFilesIn(QDir::currentPath()), QStringList());
}

// A script that prints without end is read to its end (never held up by a full pipe), and only
// the cap is kept.
void TestCgiRun::outputIsCapped()
{
    CgiRun runner(m_folders, m_environment);
    QSignalSpy finished(&runner, &CgiRun::finished);
    // 80 prints of 1048576 bytes each follow the header, far more than the cap.
    const QByteArray text = "print \"Content-Type: text/plain\\n\\n\"; my $b = 'x' x 1048576; print $b for 1 .. 80;\n";
    QString error;
    QVERIFY(runner.start(scriptOf(text), {}, 60000, &error));
    QVERIFY(finished.wait(60000));
    const auto result = finished.first().first().value<CgiResult>();
    QCOMPARE(result.run.end, ToolResult::End::Exited);
    QVERIFY(result.run.outputCut);
    // Exactly OutputCap bytes are kept and outputCut is set, while the script still ends by
    // exiting.
    QCOMPARE(result.run.standardOutput.size(), CgiRun::OutputCap);
}

QTEST_GUILESS_MAIN(TestCgiRun)
#include "tst_cgirun.moc"
