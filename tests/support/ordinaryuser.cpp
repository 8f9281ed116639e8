/*
 * Reruns the test case that is running now in a new child copy of this test program, started
 * through a wrapper command: setpriv to switch to nobody:nogroup, or unshare for a user and mount
 * namespace of its own. The child gets this process's environment plus the given NAME=value
 * entries, and its standard output and error are captured together. The returned Run records
 * whether the wrapper started, the exit code, the output and any skip line the child printed.
 * VERIFY_RERUN turns that Run into a skip, a pass or a failure.
 */
#include "ordinaryuser.h"

#include <QCoreApplication>
#include <QProcess>

namespace OrdinaryUser {

namespace {

// Runs the current test function (and data row) of this test program in a copy of it, under
// the command given before it.
Run rerunCurrentTest(const QString &program, QStringList arguments, const QStringList &environment)
{
    // QtTest runs a single case when it is given "function:tag" as an argument. For example,
    // function save with data row read-only becomes "save:read-only". With no tag, or an empty
    // one, the bare function name is used.
    QString testCase = QString::fromUtf8(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        testCase += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // section(0, 0) is the text before the first '=' and section(1) is everything after it, so
    // "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The wrapper's own arguments come first, then the path of this program and the case, so the
    // wrapper starts the copy. arguments is taken by value, so appending here leaves the caller's
    // list alone.
    child.start(program, arguments << QCoreApplication::applicationFilePath() << testCase);
    Run run;
    // When the wrapper cannot start, started stays false, and VERIFY_RERUN reports that as a skip.
    if (!child.waitForStarted())
        return run;
    run.started = true;
    // A child that hangs is killed and waited for. started is true and exitCode stays -1, so the
    // case fails with this text as its output.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("the case did not finish within 60 s under ") + program;
        return run;
    }
    // A child that did not exit normally reports -1 instead of whatever exitCode() holds, so it
    // can never pass as 0.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromLocal8Bit(child.readAll());
    // QtTest's plain-text log begins a skipped case's line with "SKIP   : ". The text after those
    // 9 characters is kept, and when several such lines appear the last one wins.
    for (const QString &line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("SKIP   : ")))
            run.skipped = line.mid(9);
    }
    return run;
}

} // namespace

Run rerunCurrentTestAsNobody(const QStringList &environment)
{
    return rerunCurrentTest(QStringLiteral("setpriv"),
                            {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                             QStringLiteral("--clear-groups")},
                            environment);
}

// A trial run of unshare on true shows whether user namespaces are allowed. If they are not, an
// empty Run with started false is returned, so the case is skipped instead of failed.
Run rerunCurrentTestAsNamespaceRoot()
{
    // unshare itself ends with 1 when the system allows no user namespaces: try it first.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                                      QStringLiteral("--mount"), QStringLiteral("true")})
        != 0)
        return {};
    return rerunCurrentTest(QStringLiteral("unshare"),
                            {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")},
                            {});
}

} // namespace OrdinaryUser
