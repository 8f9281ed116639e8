// One clipboard enhancer per user session, checked with real quillet processes.
#include "quillet/singleinstance.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestQuilletInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartShowsTheWindowOnlyWhenAsked();
    void secondStartEndsWhileTheFirstRuns();

private:
    // Starts the real program in this session; the caller owns the process.
    QProcess *startQuillet(const QStringList &arguments = {});

    QTemporaryDir *m_runtime = nullptr;
    QList<QProcess *> m_processes;
};

void TestQuilletInstance::init()
{
    // A session of its own, so a quillet the user runs does not answer.
    m_runtime = new QTemporaryDir;
    QVERIFY(m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
}

void TestQuilletInstance::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        process->kill();
        process->waitForFinished(3000);
        delete process;
    }
    m_processes.clear();
    delete m_runtime;
    m_runtime = nullptr;
}

QProcess *TestQuilletInstance::startQuillet(const QStringList &arguments)
{
    auto *process = new QProcess;
    m_processes << process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(VELMORA_PROGRAM_DIR "/quillet"), arguments);
    return process;
}

void TestQuilletInstance::secondStartShowsTheWindowOnlyWhenAsked()
{
    SingleInstance first(SingleInstance::sessionSocketPath());
    QVERIFY(first.claim(false));
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    // The editor starts quillet at each of its starts: those starts leave the running one alone.
    // All three end before the first one looks at its connections.
    for (const QStringList &arguments : {QStringList{}, QStringList{"--show"}, QStringList{}}) {
        QProcess *later = startQuillet(arguments);
        QVERIFY(later->waitForFinished(10000));
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
    }
    QTRY_VERIFY(shown.count() >= 1);
    QCOMPARE(shown.count(), 1);
}

void TestQuilletInstance::secondStartEndsWhileTheFirstRuns()
{
    const QString socket = SingleInstance::sessionSocketPath();
    QVERIFY(socket.startsWith(m_runtime->path()));
    QProcess *first = startQuillet();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    QProcess *second = startQuillet();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);

    // A quillet that was killed leaves its socket behind; the next start takes over.
    first->kill();
    QVERIFY(first->waitForFinished(3000));
    QVERIFY(QFileInfo::exists(socket));
    QProcess *third = startQuillet();
    QVERIFY(third->waitForStarted());
    QVERIFY(!third->waitForFinished(1500));
    QProcess *fourth = startQuillet();
    QVERIFY(fourth->waitForFinished(10000));
    QCOMPARE(third->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestQuilletInstance)
#include "tst_quilletinstance.moc"
