/*
 * Tests TypingCheck, which checks unsaved perl text with "perl -c" and reports what it finds
 * through the checked signal or a reason through failed. The static request() builder is tested on
 * its own for the program, switches, standard input, working folder and timeout. The other tests
 * build a TypingCheck around a lambda that hands over the current text, then call setTimings and
 * setEnabled, call textChanged and wait on signal spies. One temporary folder, kept for the whole
 * test object, holds the script paths and marker files.
 */
#include "perltools/typingcheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Builds the snapshot a TypingCheck asks for; the line count is the number of newlines plus one,
// so "print 1;\n" counts 2.
TypingCheck::Script script(const QByteArray &bytes, const QString &path)
{
    return TypingCheck::Script{bytes, path, int(bytes.count('\n')) + 1};
}

} // namespace

class TestTypingCheck : public QObject {
    Q_OBJECT
private slots:
    void requestCarriesSwitchesNameAndFolder_data();
    void requestCarriesSwitchesNameAndFolder();
    void marksTheLinePerlNames();
    void changeEndsTheRunningCheck();
    void checkPastTheTimeoutIsEndedAndSaidSo();
    void switchedOffChecksNothing();

private:
    // Lives as long as the test object, so paths made in a _data function still exist when the
    // matching test function runs.
    QTemporaryDir m_folder;
};

// Switches on the #! line ("-wT") come before "-c -". Named text is sent after a #line directive
// carrying its path, so perl reports the script's own name and lines. Untitled text is sent as is
// and runs from the home folder. A path holding a quote gets no #line directive.
void TestTypingCheck::requestCarriesSwitchesNameAndFolder_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("inputStart");
    QTest::addColumn<QString>("folder");
    const QString path = m_folder.filePath(QStringLiteral("my script.pl"));
    QTest::newRow("taint switch from the #! line")
        << QByteArray("#!/usr/bin/perl -wT\nprint 1;\n") << path << QStringList{"-w", "-T", "-c", "-"}
        << QByteArray("#line 1 \"" + path.toUtf8() + "\"\n#!/usr/bin/perl -wT") << m_folder.path();
    QTest::newRow("no #! line") << QByteArray("print 1;\n") << path << QStringList{"-c", "-"}
                                << QByteArray("#line 1 \"" + path.toUtf8() + "\"\nprint") << m_folder.path();
    QTest::newRow("untitled: standard input, home folder")
        << QByteArray("print 1;\n") << QString() << QStringList{"-c", "-"} << QByteArray("print 1;") << QDir::homePath();
    QTest::newRow("a quote in the path cannot be a #line name")
        << QByteArray("print 1;\n") << m_folder.filePath(QStringLiteral("a\"b.pl")) << QStringList{"-c", "-"}
        << QByteArray("print 1;") << m_folder.path();
}

void TestTypingCheck::requestCarriesSwitchesNameAndFolder()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, path);
    // 5000 ms must come back unchanged as the request's timeoutMs.
    const ToolRequest request = TypingCheck::request(script(text, path), 5000);
    QCOMPARE(request.program, QStringLiteral("perl"));
    QTEST(request.arguments, "arguments");
    QFETCH(QByteArray, inputStart);
    // Only the start of standard input is compared, because the script text follows it; on failure
    // the whole input is printed.
    QVERIFY2(request.standardInput.startsWith(inputStart), request.standardInput.constData());
    QTEST(request.workingFolder, "folder");
    QCOMPARE(request.timeoutMs, 5000);
}

// The unsaved text is checked, not the file; perl's line is the script's line, also for a
// taint-mode script, which perl would refuse without -T on its command line.
void TestTypingCheck::marksTheLinePerlNames()
{
    const QString path = m_folder.filePath(QStringLiteral("tainted.pl"));
    TypingCheck check([&] {
        return script("#!/usr/bin/perl -T\nuse strict;\n\n\n\n\nmy $x = 1 +;\nprint $x;\n", path);
    });
    // Zero quiet time, so the check starts at once, and a 10 s limit for perl.
    check.setTimings(0, 10000);
    check.setEnabled(true);
    QList<perlmessages::Message> messages;
    std::optional<RunLineMap> map;
    // Connected before the spies and copies the arguments, so the last emission's messages and
    // line map stay readable after the wait.
    connect(&check, &TypingCheck::checked, this, [&](const QList<perlmessages::Message> &found, const RunLineMap &lines) {
        messages = found;
        map = lines;
    });
    QSignalSpy checked(&check, &TypingCheck::checked);
    QSignalSpy failed(&check, &TypingCheck::failed);
    check.textChanged();
    QVERIFY(checked.wait(20000));
    QVERIFY(failed.isEmpty());
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first().file, path);
    QCOMPARE(messages.first().severity, perlmessages::Severity::Error);
    QCOMPARE(map->scriptLine(messages.first().file, messages.first().line), std::optional<int>(7));
    // A taint script run without -T on the command line makes perl complain about the #! line, and
    // no message may say so.
    for (const perlmessages::Message &message : messages)
        QVERIFY2(!message.text.contains(QStringLiteral("#! line")), qPrintable(message.text));
}

// A check whose text changed is ended at once, and the text as it is then is checked.
void TestTypingCheck::changeEndsTheRunningCheck()
{
    const QString started = m_folder.filePath(QStringLiteral("started"));
    // "-c" still runs BEGIN blocks, so perl writes the "started" file in the script's folder and
    // then sleeps 20 s.
    QByteArray text = "BEGIN { open my $f, '>', 'started' or die; close $f; sleep 20 }\n";
    const QString path = m_folder.filePath(QStringLiteral("slow.pl"));
    TypingCheck check([&] { return script(text, path); });
    check.setTimings(0, 60000);
    check.setEnabled(true);
    QList<perlmessages::Message> messages;
    connect(&check, &TypingCheck::checked, this,
            [&](const QList<perlmessages::Message> &found, const RunLineMap &) { messages = found; });
    QSignalSpy checked(&check, &TypingCheck::checked);
    QSignalSpy failed(&check, &TypingCheck::failed);
    check.textChanged();
    // Once the file exists, perl is certainly in the middle of the check.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000); // perl sits in its BEGIN block
    // The lambda captures text by reference, so the next snapshot sees this new text.
    text = "warn 'late';\nprint 1 +;\n";
    QElapsedTimer clock;
    clock.start();
    check.textChanged();
    QVERIFY(checked.wait(15000));
    // 20 s of sleep outlasts this 10 s bound, so passing shows the sleeping perl was ended and not
    // waited out.
    QVERIFY2(clock.elapsed() < 10000, "the sleeping check was not ended");
    // The ended run emits nothing; only the check of the new text reports.
    QCOMPARE(checked.size(), 1);
    QVERIFY(failed.isEmpty());
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first().line, 2);
    QCOMPARE(messages.first().file, path);
}

void TestTypingCheck::checkPastTheTimeoutIsEndedAndSaidSo()
{
    // Untitled text, so no file is written; the 20 s sleep is well past the 1000 ms limit.
    TypingCheck check([] { return script("BEGIN { sleep 20 }\n", QString()); });
    check.setTimings(0, 1000);
    check.setEnabled(true);
    QSignalSpy checked(&check, &TypingCheck::checked);
    QSignalSpy failed(&check, &TypingCheck::failed);
    check.textChanged();
    QVERIFY(failed.wait(10000));
    // The reason gives the limit in seconds: 1000 ms shows as "1 s".
    QVERIFY2(failed.first().first().toString().contains(QStringLiteral("longer than 1 s")),
             qPrintable(failed.first().first().toString()));
    QVERIFY(checked.isEmpty());
}

void TestTypingCheck::switchedOffChecksNothing()
{
    int snapshots = 0;
    TypingCheck check([&] {
        ++snapshots;
        return script("print 1;\n", QString());
    });
    check.setTimings(0, 1000);
    QSignalSpy checked(&check, &TypingCheck::checked);
    // Disabled, textChanged must do nothing.
    check.textChanged();
    check.setEnabled(true);
    check.textChanged();
    // The event loop has not run since textChanged, so even a zero quiet time has not started the
    // check.
    check.setEnabled(false); // before the quiet time ran out
    // A second check with the same quiet time has run to its end: the first one's would have too.
    TypingCheck witness([] { return script("print 1;\n", QString()); });
    witness.setTimings(0, 10000);
    witness.setEnabled(true);
    QSignalSpy witnessed(&witness, &TypingCheck::checked);
    witness.textChanged();
    QVERIFY(witnessed.wait(20000));
    QVERIFY(checked.isEmpty());
    // The snapshot lambda was never called, so the disabled check never even read the text.
    QCOMPARE(snapshots, 0);
}

QTEST_GUILESS_MAIN(TestTypingCheck)
#include "tst_typingcheck.moc"
