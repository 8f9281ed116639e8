#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <unistd.h>

// For cases where file permissions matter: root passes every permission check, so a test
// running as root runs one of its functions again as the user nobody, handing it a folder
// through VELMORA_SHARED_DIR. The folder and the program must be reachable by nobody.
namespace asnobody {

inline const char SharedDirVariable[] = "VELMORA_SHARED_DIR";

// The folder handed in when this is the run as nobody; "" otherwise.
inline QString sharedDir()
{
    return qEnvironmentVariable(SharedDirVariable);
}

// Whether the calling test must hand its case on through rerun() instead of running it.
inline bool mustRerun()
{
    return ::geteuid() == 0 && sharedDir().isEmpty();
}

// Runs testFunction of this program as nobody; its exit code is 0 when the function passed.
// output receives what it printed.
inline int rerun(const QString &testFunction, const QString &sharedDir, QString *output)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(SharedDirVariable), sharedDir);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                            testFunction});
    if (!child.waitForFinished(120000)) {
        *output = QStringLiteral("could not run setpriv: ") + child.errorString();
        return -1;
    }
    *output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace asnobody
