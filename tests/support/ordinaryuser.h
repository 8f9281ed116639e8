#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

#include <unistd.h>

// Permission cases mean nothing to root, who may read and write anything. Under root such a
// case runs again in a copy of the test program as the user nobody.
namespace OrdinaryUser {

struct Run {
    bool started = false; // false: setpriv is missing
    int exitCode = -1;
    QString output;
};
// Runs the current test function (and data row) of this test program as nobody:nogroup, with
// extra environment entries ("NAME=value").
Run rerunCurrentTestAsNobody(const QStringList &environment = {});

// A case that prepares a folder as root and checks it afterwards hands it to the run as nobody
// with this entry: {SharedFolderVariable + path}.
inline const QString SharedFolderVariable = QStringLiteral("VELMORA_SHARED_DIR=");
// The folder handed in when this is the run as nobody; "" otherwise.
inline QString sharedFolder()
{
    return qEnvironmentVariable("VELMORA_SHARED_DIR");
}

} // namespace OrdinaryUser

// In a test function: under root, runs this same case as nobody, reports its outcome and
// returns; otherwise the case goes on as the current user.
#define RUN_AS_ORDINARY_USER()                                                                    \
    do {                                                                                          \
        if (::geteuid() == 0) {                                                                   \
            const OrdinaryUser::Run run_ = OrdinaryUser::rerunCurrentTestAsNobody();             \
            if (!run_.started)                                                                    \
                QSKIP("setpriv is needed to run this case as an ordinary user");                  \
            QVERIFY2(run_.exitCode == 0, qPrintable(run_.output));                                \
            return;                                                                               \
        }                                                                                         \
    } while (false)
