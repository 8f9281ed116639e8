/*
 * Checks ToolProcess, which runs one ToolRequest at a time as a child process and reports a
 * ToolResult through its finished signal. runToEnd starts a request and waits on a QSignalSpy, and
 * perl builds a request that runs a perl one-liner. hasEnded and pidIn let the group tests read a
 * grandchild's pid and see that process end. The tests cover input and output, working folder and
 * environment, program lookup, per-channel caps, crashes and refusing a start while busy. They
 * also cover starting again or deleting from the finished slot, and ending the grandchild each way
 * a run can end.
 */
#include "perltools/toolprocess.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

// Lets End be used as a QTest data column.
Q_DECLARE_METATYPE(ToolResult::End)

namespace {

// Runs the request to its end; the result, or NotStarted with "no finished signal".
ToolResult runToEnd(ToolProcess &tool, const ToolRequest &request, int deadlineMs = 30000)
{
    // The spy exists before start, so a signal sent from the event loop is not missed.
    QSignalSpy finished(&tool, &ToolProcess::finished);
    // A refused start and a missing signal within the deadline both give a default result with the
    // failure text set, so the caller's compares fail there.
    if (!tool.start(request) || !finished.wait(deadlineMs)) {
        ToolResult none;
        none.failure = QStringLiteral("no finished signal");
        return none;
    }
    // The first signal's first argument holds the result.
    return finished.first().first().value<ToolResult>();
}

ToolRequest perl(const QString &code)
{
    ToolRequest request;
    // A bare name, looked up through PATH.
    request.program = QStringLiteral("perl");
    request.arguments = {QStringLiteral("-e"), code};
    return request;
}

// Gone, or a zombie nobody has reaped yet: the process runs no more.
bool hasEnded(pid_t pid)
{
    // /proc/<pid>/stat reads "pid (name) state ..."; if it cannot be opened, the pid no longer
    // exists.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself hold ")" or blanks, so the state is found after the last
    // ")", two characters on, past the blank.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

pid_t pidIn(const QString &path)
{
    QFile file(path);
    // Gives 0 when the file cannot be read; the caller rejects that with grandchild > 0.
    return file.open(QIODevice::ReadOnly) ? static_cast<pid_t>(file.readAll().trimmed().toInt()) : 0;
}

} // namespace

class TestToolProcess : public QObject {
    Q_OBJECT
private slots:
    void inputOutputAndExitCode();
    void folderAndEnvironment();
    void missingProgram_data();
    void missingProgram();
    void neverFromTheCurrentFolder();
    void outputCap();
    void crash();
    void busyWhileRunning();
    void receiverStartsAgainThenDeletes();
    void groupEnds_data();
    void groupEnds();
};

void TestToolProcess::inputOutputAndExitCode()
{
    ToolProcess tool;
    // Reads all its input at once, echoes it in upper case, writes its length to standard error
    // and exits with 3, so every channel and the exit code are checked in one run.
    ToolRequest request = perl(QStringLiteral("local $/; my $in = <STDIN>; print uc $in; print STDERR length $in; exit 3"));
    // More than a pipe holds, so the write goes on while the program reads.
    request.standardInput = QByteArray(200000, 'a') + "\n";
    const ToolResult result = runToEnd(tool, request);
    QCOMPARE(result.end, ToolResult::End::Exited);
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.standardOutput, QByteArray(200000, 'A') + "\n");
    // 200000 letters plus the line end make 200001.
    QCOMPARE(result.standardError, QByteArray("200001"));
    QVERIFY(!result.outputCut && !result.errorCut);
    QVERIFY(result.failure.isEmpty());
    QVERIFY(!tool.isRunning());
}

void TestToolProcess::folderAndEnvironment()
{
    QTemporaryDir folder;
    ToolProcess tool;
    ToolRequest request = perl(QStringLiteral("use Cwd; print getcwd(), '|', $ENV{VELMORA_TOOL}, '|', $ENV{HOME}"));
    request.workingFolder = folder.path();
    // An entry is "NAME=value", and the value keeps its "=" and blank; HOME is expected to equal
    // the test's own, so the listed entry comes on top of the inherited environment.
    request.environment = {QStringLiteral("VELMORA_TOOL=a=b c")};
    const ToolResult result = runToEnd(tool, request);
    // getcwd gives the resolved path, so the folder is compared in canonical form.
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QDir(folder.path()).canonicalPath() + QStringLiteral("|a=b c|") + QDir::homePath());
}

void TestToolProcess::missingProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("failure");

    // The failure text names the program and, when a package is given, the package it comes with.
    QTest::newRow("with its package") << "velmora-no-such-tool" << "perltidy"
                                      << "velmora-no-such-tool was not found; it comes with the Debian package perltidy";
    QTest::newRow("no package") << "velmora-no-such-tool" << "" << "velmora-no-such-tool was not found";
    QTest::newRow("absolute path") << "/nonexistent/perltidy" << "" << "/nonexistent/perltidy was not found";
    // A folder, or a file that is not executable, is reported the same as a missing program.
    QTest::newRow("a folder") << "/tmp" << "" << "/tmp was not found";
    QTest::newRow("not executable") << "/etc/passwd" << "" << "/etc/passwd was not found";
}

void TestToolProcess::missingProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, package);
    QFETCH(QString, failure);
    ToolProcess tool;
    ToolRequest request;
    request.program = program;
    request.debianPackage = package;
    QSignalSpy finished(&tool, &ToolProcess::finished);
    // start returns true even for a missing program; the failure arrives as a NotStarted result.
    QVERIFY(tool.start(request));
    // Reported from the event loop, never inside start().
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(5000));
    const auto result = finished.first().first().value<ToolResult>();
    QCOMPARE(result.end, ToolResult::End::NotStarted);
    QCOMPARE(result.failure, failure);
}

// A program in the current folder is found neither by a relative path nor through an empty or
// relative PATH entry.
void TestToolProcess::neverFromTheCurrentFolder()
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("velmora-planted-tool");
    QFile planted(QDir(folder.path()).filePath(name));
    QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write("#!/bin/sh\necho planted\n") > 0);
    planted.close();
    // Executable by its owner, so only the lookup rules keep it from being found.
    QVERIFY(planted.setPermissions(planted.permissions() | QFile::ExeOwner));
    const QString previous = QDir::currentPath();
    // The current folder becomes the planted tool's, so any entry that means "here" would find it.
    QDir::setCurrent(folder.path());
    // An empty first entry, ".", and an empty middle entry each mean the current folder, and each
    // must be skipped.
    const QStringList paths{QStringLiteral("PATH=:/usr/bin"), QStringLiteral("PATH=.:/usr/bin"),
                            QStringLiteral("PATH=/usr/bin::/bin")};
    for (const QString &path : paths)
        QVERIFY2(ToolProcess::resolveProgram(name, {path}).isEmpty(), qPrintable(path));
    // An explicit "./" path is refused too.
    QVERIFY(ToolProcess::resolveProgram(QStringLiteral("./") + name, {}).isEmpty());
    // The same folder given as an absolute PATH entry is found, so the refusals above come from
    // the relative entries and not from the file.
    QCOMPARE(ToolProcess::resolveProgram(name, {QStringLiteral("PATH=/usr/bin:") + folder.path()}),
             QDir(folder.path()).filePath(name));
    // Restores the current folder for the tests that follow.
    QDir::setCurrent(previous);
}

void TestToolProcess::outputCap()
{
    ToolProcess tool;
    // Each channel has its own cap: a whole tidied script on standard output, megabytes of
    // noise on standard error cut short.
    ToolRequest request = perl(QStringLiteral("print 'x' x 3000000; print STDERR 'y' x 3000000; exit 0"));
    // A 2 MiB cap on output and a 1 KiB cap on errors, both below the 3,000,000 bytes written to
    // each.
    request.outputCap = 2 << 20;
    request.errorCap = 1 << 10;
    const ToolResult result = runToEnd(tool, request);
    // Read to the end, so the program was not held up by a full pipe.
    QCOMPARE(result.end, ToolResult::End::Exited);
    // Output is kept up to exactly the cap and flagged as cut.
    QCOMPARE(result.standardOutput.size(), 2 << 20);
    QVERIFY(result.outputCut);
    QCOMPARE(result.standardError, QByteArray(1 << 10, 'y'));
    QVERIFY(result.errorCut);
}

void TestToolProcess::crash()
{
    ToolProcess tool;
    // Perl sends itself SIGSEGV; the sleep keeps it from exiting normally in the meantime.
    const ToolResult result = runToEnd(tool, perl(QStringLiteral("kill 'SEGV', $$; sleep 10")));
    QCOMPARE(result.end, ToolResult::End::Crashed);
    // The failure text starts with the program's name.
    QVERIFY2(result.failure.startsWith(QStringLiteral("perl ended abnormally")), qPrintable(result.failure));
}

void TestToolProcess::busyWhileRunning()
{
    ToolProcess tool;
    QSignalSpy finished(&tool, &ToolProcess::finished);
    QVERIFY(tool.start(perl(QStringLiteral("sleep 30"))));
    QVERIFY(tool.isRunning());
    // A second start while running is refused and leaves the first run going.
    QVERIFY(!tool.start(perl(QStringLiteral("1"))));
    tool.stop();
    QVERIFY(finished.wait(10000));
    // Stopping gives exactly one finished signal.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tool.isRunning());
    // Ready for the next run once reported.
    QCOMPARE(runToEnd(tool, perl(QStringLiteral("exit 4"))).exitCode, 4);
}

// A receiver of finished() may start the next run from its slot, and delete the object from
// the slot of the last one.
void TestToolProcess::receiverStartsAgainThenDeletes()
{
    auto *tool = new ToolProcess;
    QList<int> codes;
    // The pointer is captured by reference, so setting it to null is seen by the wait below; each
    // result's exit code is recorded, and the next run exits with the count so far, giving 0, 1
    // and 2.
    connect(tool, &ToolProcess::finished, this, [&tool, &codes](const ToolResult &result) {
        codes << result.exitCode;
        if (codes.size() < 3) {
            QVERIFY(tool->start(perl(QStringLiteral("exit %1").arg(codes.size()))));
        } else {
            // The third result deletes the object from inside its own finished slot.
            delete tool;
            tool = nullptr;
        }
    });
    QVERIFY(tool->start(perl(QStringLiteral("exit 0"))));
    // Runs the event loop until the slot has deleted the object.
    QTRY_VERIFY_WITH_TIMEOUT(tool == nullptr, 30000);
    QCOMPARE(codes, QList<int>({0, 1, 2}));
}

// The program starts a child that would outlive it; stop, the time-out, the program's own
// end and destroying the object each end that child too.
void TestToolProcess::groupEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ToolResult::End>("end");

    QTest::newRow("stop") << "stop" << ToolResult::End::Stopped;
    QTest::newRow("time-out") << "timeout" << ToolResult::End::TimedOut;
    QTest::newRow("program ends") << "exit" << ToolResult::End::Exited;
    // Destroying the object is checked only by the grandchild ending; no result is read.
    QTest::newRow("object destroyed") << "destroy" << ToolResult::End::Stopped;
}

void TestToolProcess::groupEnds()
{
    QFETCH(QString, how);
    QFETCH(ToolResult::End, end);

    QTemporaryDir folder;
    const QString pidFile = QDir(folder.path()).filePath(QStringLiteral("grandchild"));
    auto tool = std::make_unique<ToolProcess>();
    ToolRequest request;
    request.program = QStringLiteral("sh");
    // "wait" keeps the shell running until its background sleep ends, while "exit 0" ends the
    // shell at once and leaves the sleep behind.
    const QString wait = how == u"exit" ? QStringLiteral("exit 0") : QStringLiteral("wait");
    // The shell starts sleep 300 in the background and writes its pid to a ".part" file, then
    // renames it, so the pid file appears only once it is complete; "sh" is $0 and the pid file is
    // $1.
    request.arguments = {QStringLiteral("-c"),
                         QStringLiteral("sleep 300 & echo $! > \"$1.part\"; mv \"$1.part\" \"$1\"; ") + wait,
                         QStringLiteral("sh"), pidFile};
    // A 500 ms limit for the time-out row, 60 s otherwise, so only the chosen way ends the run.
    request.timeoutMs = how == u"timeout" ? 500 : 60000;
    QSignalSpy finished(tool.get(), &ToolProcess::finished);
    QVERIFY(tool->start(request));
    // Waits for the pid file, so the grandchild exists before anything ends it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
    const pid_t grandchild = pidIn(pidFile);
    QVERIFY(grandchild > 0);

    if (how == u"destroy") {
        // Destroys the object while the run is still going.
        tool.reset();
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(grandchild), 10000);
        return;
    }
    if (how == u"stop")
        tool->stop();
    // finished may already have come (time-out or exit) before the wait starts, hence the count
    // check first.
    QVERIFY(finished.count() > 0 || finished.wait(10000));
    const auto result = finished.first().first().value<ToolResult>();
    QCOMPARE(result.end, end);
    // The grandchild's sleep 300 must also end, well before its own time.
    QTRY_VERIFY_WITH_TIMEOUT(hasEnded(grandchild), 10000);
}

QTEST_GUILESS_MAIN(TestToolProcess)
#include "tst_toolprocess.moc"
