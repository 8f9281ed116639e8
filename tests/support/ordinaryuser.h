#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

#include <unistd.h>

// Permission cases mean nothing to root, who may read and write anything. Under root such a
// case runs again in a copy of the test program as the user nobody.
namespace OrdinaryUser {

struct Run {
    bool started = false; // false: setpriv (or unshare) is missing or not allowed
    int exitCode = -1;
    QString output;
    QString skipped; // the case's skip line when it did not run there ("" when it ran)
};
// Runs the current test function (and data row) of this test program as nobody:nogroup, with
// extra environment entries ("NAME=value").
Run rerunCurrentTestAsNobody(const QStringList &environment = {});
// Runs it as root of a user namespace of its own, with a mount namespace of its own: where an
// ordinary user may mount a small file system (not give files to other users, whose ids are
// not mapped there).
Run rerunCurrentTestAsNamespaceRoot();

// A case that prepares a folder as root and checks it afterwards hands it to the run as nobody
// with this entry: {SharedFolderVariable + path}.
inline const QString SharedFolderVariable = QStringLiteral("VELMORA_SHARED_DIR=");
// The folder handed in when this is the run as nobody; "" otherwise.
inline QString sharedFolder()
{
    return qEnvironmentVariable("VELMORA_SHARED_DIR");
}

} // namespace OrdinaryUser

// In a test function, after a case was run again (run): skips it when that run could not start
// (missing says why) or skipped the case itself, fails it when that run failed.
#define VERIFY_RERUN(run, missing)                                                                \
    do {                                                                                          \
        if (!(run).started)                                                                       \
            QSKIP(missing);                                                                       \
        if (!(run).skipped.isEmpty())                                                             \
            QSKIP(qPrintable(QStringLiteral("in the run again: ") + (run).skipped));              \
        QVERIFY2((run).exitCode == 0, qPrintable((run).output));                                  \
    } while (false)

// In a test function: under root, runs this same case as nobody, reports its outcome and
// returns; otherwise the case goes on as the current user.
#define RUN_AS_ORDINARY_USER()                                                                    \
    do {                                                                                          \
        if (::geteuid() == 0) {                                                                   \
            const OrdinaryUser::Run run_ = OrdinaryUser::rerunCurrentTestAsNobody();             \
            VERIFY_RERUN(run_, "setpriv is needed to run this case as an ordinary user");        \
            return;                                                                               \
        }                                                                                         \
    } while (false)
