#include "execution/runfile.h"
#include "platform/userfolders.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <unistd.h>

namespace {

const QString DistFolder = QStringLiteral(VELMORA_SOURCE_DIR "/dist");

// A folder to run in, holding a "perl" of its own (and one in its subfolder "bin") that only
// leaves a mark: the script's folder may hold anything.
struct ScriptFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();

    ScriptFolder()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        const QByteArray impostor = "#!/bin/sh\necho impostor >\"" + QFile::encodeName(dir.filePath("impostor")) + "\"\n";
        writeTestFile(dir.filePath(QStringLiteral("perl")), impostor, true);
        writeTestFile(dir.filePath(QStringLiteral("bin/perl")), impostor, true);
        QDir::setCurrent(dir.path());
    }
    ~ScriptFolder() { QDir::setCurrent(previous); }

    // A run file holding script, as the editor writes it here.
    runfile::TempFilePlace runFile(const QByteArray &script)
    {
        const runfile::TempFilePlace place = runfile::placeTempFile(script, UserFolders({dir.path(), {}, {}, {}}));
        [&] { QVERIFY2(place.ok(), qPrintable(place.error)); }();
        return place;
    }

    // Starts a companion script in this folder as the terminal would, with no one to press Enter,
    // in a process group of its own (the terminal's), and with the given PATH.
    // messages: the editor's VELMORA_MESSAGES, none when empty.
    void start(QProcess &process, const QString &companion, const QStringList &arguments, const QString &path,
               const QString &messages = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), path);
        environment.remove(QStringLiteral("VELMORA_MESSAGES"));
        if (!messages.isEmpty())
            environment.insert(QStringLiteral("VELMORA_MESSAGES"), messages);
        environment.insert(QStringLiteral("PERLDB_OPTS"), QStringLiteral("NonStop=1"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(QStringLiteral("/bin/sh"), QStringList{DistFolder + QLatin1Char('/') + companion} + arguments);
        QVERIFY(process.waitForStarted());
    }
};

const QString CleanPath = QStringLiteral("/usr/local/bin:/usr/bin:/bin");

} // namespace

class TestCompanionScripts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
            QSKIP("perl is not installed");
    }

    // Each companion runs the PATH's perl, never one in the current folder, also where the PATH
    // has an empty, "." or relative entry before the real one; the run file is gone when perl
    // has ended, and the window waits for Enter.
    void runPerlFromThePathAndRemoveTheFile_data()
    {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("output");
        QTest::newRow("run, empty entry") << "run.bat" << QStringList{} << ":" + CleanPath << "ran";
        QTest::newRow("run, '.' entry") << "run.bat" << QStringList{} << ".:" + CleanPath << "ran";
        QTest::newRow("run, relative entry") << "run.bat" << QStringList{} << "bin:" + CleanPath << "ran";
        QTest::newRow("run, trailing empty entry only") << "run.bat" << QStringList{} << CleanPath + ":" << "ran";
        QTest::newRow("switched run") << "run.bat" << QStringList{"-w", "-l"} << ".:" + CleanPath << "ran\n";
        QTest::newRow("debug") << "debug.bat" << QStringList{} << ":" + CleanPath << "ran";
        QTest::newRow("syntax") << "syntax.bat" << QStringList{} << ".:" + CleanPath << "syntax OK";
    }
    void runPerlFromThePathAndRemoveTheFile()
    {
        QFETCH(QString, companion);
        QFETCH(QStringList, switches);
        QFETCH(QString, path);
        QFETCH(QString, output);
        ScriptFolder folder;
        const runfile::TempFilePlace file = folder.runFile("print 'ran';\n");
        QProcess process;
        folder.start(process, companion, switches << file.argument, path);
        QVERIFY(process.waitForFinished(60000));
        const QString shown = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(shown.contains(output), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Press Enter to close this window.")), qPrintable(shown));
        QVERIFY2(!QFile::exists(folder.dir.filePath(QStringLiteral("impostor"))), qPrintable(shown));
        QVERIFY(!QFile::exists(file.path));
    }

    // Only the editor's own run files are removed: a script the user runs by hand stays.
    void otherFilesStay_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"hello.pl", "VMR.TMP", "VMR.abcdefg.TMP", "VMR.abcdef.TMP.pl"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void otherFilesStay()
    {
        QFETCH(QString, name);
        ScriptFolder folder;
        writeTestFile(folder.dir.filePath(name), "print 'ran';\n");
        QProcess process;
        folder.start(process, QStringLiteral("run.bat"), {name}, CleanPath);
        QVERIFY(process.waitForFinished(60000));
        QVERIFY(QString::fromLocal8Bit(process.readAll()).contains(QStringLiteral("ran")));
        QVERIFY(QFile::exists(folder.dir.filePath(name)));
    }

    // The window is closed while perl runs (hang-up), or Ctrl+C ends the script: the run file
    // goes all the same. After Ctrl+C the window stays and waits for Enter, so what the script
    // printed can still be read.
    void interruptedRunRemovesTheFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("waitsForEnter");
        QTest::addColumn<bool>("messages"); // with VELMORA_MESSAGES: named after perl's end
        QTest::newRow("window closed") << int(SIGHUP) << false << false;
        QTest::newRow("Ctrl+C") << int(SIGINT) << true << false;
        QTest::newRow("window closed, messages copied") << int(SIGHUP) << false << true;
        QTest::newRow("Ctrl+C, messages copied") << int(SIGINT) << true << true;
    }
    void interruptedRunRemovesTheFile()
    {
        QFETCH(int, signal);
        QFETCH(bool, waitsForEnter);
        QFETCH(bool, messages);
        ScriptFolder folder;
        const QString started = folder.dir.filePath(QStringLiteral("started"));
        const runfile::TempFilePlace file = folder.runFile(
            "$| = 1; print \"before\\n\"; open(my $f, '>', '" + QFile::encodeName(started) + "') or die; close $f; sleep 60;\n");
        QProcess process;
        const QString name = messages ? folder.dir.filePath(QStringLiteral("m")) : QString();
        folder.start(process, QStringLiteral("run.bat"), {file.argument}, CleanPath, name);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 30000);
        QVERIFY(::kill(-static_cast<pid_t>(process.processId()), signal) == 0);
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(!QFile::exists(file.path));
        const QString shown = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(shown.contains(QStringLiteral("before")), qPrintable(shown));
        QCOMPARE(shown.contains(QStringLiteral("Press Enter to close this window.")), waitsForEnter);
        if (messages) // perl ended by the signal: 128 + its number
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(name + QLatin1Char('.') + QString::number(128 + signal)), 30000);
    }

    // With VELMORA_MESSAGES the terminal shows what it shows without it, and perl's standard
    // error is also in the file named after it with perl's exit status appended; at most 1 MB of
    // it, with a last line saying so. Where that file cannot be written, the run is as before.
    void messagesFile_data()
    {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("messages"); // in the script's folder; "" where none can be written
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("check, syntax error")
            << "syntax.bat" << QByteArray("print 1;\nmy $x = ;\n") << "m" << 255
            << QByteArray("syntax error at %1 line 2, near \"= ;\"\n%1 had compilation errors.\n");
        QTest::newRow("check, OK") << "syntax.bat" << QByteArray("print 1;\n") << "m" << 0
                                   << QByteArray("%1 syntax OK\n");
        QTest::newRow("run, warn then die") << "run.bat" << QByteArray("print \"out\\n\";\nwarn \"w\\n\";\nexit 3;\n")
                                            << "m" << 3 << QByteArray("w\n");
        QTest::newRow("run, more than 1 MB")
            << "run.bat" << QByteArray("print STDERR 'x' x 1023, \"\\n\" for 1 .. 1100;\n") << "m" << 0
            << QByteArray(QByteArray(1023, 'x') + '\n').repeated(1024) + "\n[Only the first 1 MB of perl's messages was kept.]\n";
        QTest::newRow("folder that cannot be written") << "run.bat" << QByteArray("warn \"w\\n\";\n") << "" << 0
                                                       << QByteArray();
    }
    void messagesFile()
    {
        QFETCH(QString, companion);
        QFETCH(QByteArray, script);
        QFETCH(QString, messages);
        QFETCH(int, status);
        QFETCH(QByteArray, copied);
        ScriptFolder folder;
        const runfile::TempFilePlace file = folder.runFile(script);
        const QString name = messages.isEmpty() ? folder.dir.filePath(QStringLiteral("gone/m")) : folder.dir.filePath(messages);
        QByteArray shown[2];
        for (const QString &given : {QString(), name}) {
            QProcess process;
            QVERIFY(QFile::exists(file.path) || runfile::writeNewFile(file.path, script).ok());
            folder.start(process, companion, {file.argument}, CleanPath, given);
            QVERIFY(process.waitForFinished(60000));
            shown[given.isEmpty() ? 0 : 1] = process.readAll();
        }
        // The same lines; perl's standard error, now passing through the copy, may come a moment
        // after standard output text that perl printed just after it.
        auto lines = [](const QByteArray &output) {
            QList<QByteArray> split = output.split('\n');
            std::sort(split.begin(), split.end());
            return split;
        };
        QCOMPARE(lines(shown[1]), lines(shown[0]));
        QStringList made = QDir(folder.dir.path()).entryList({QStringLiteral("m*")}, QDir::Files);
        if (messages.isEmpty()) {
            QVERIFY2(made.isEmpty(), qPrintable(made.join(' ')));
            return;
        }
        QCOMPARE(made, QStringList{QStringLiteral("m.%1").arg(status)});
        QFile copy(name + QLatin1Char('.') + QString::number(status));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray(copied).replace("%1", file.argument.toLatin1()));
    }

    // pp is taken from the PATH too, never from the script's folder.
    void compilerFromThePath()
    {
        ScriptFolder folder;
        writeTestFile(folder.dir.filePath(QStringLiteral("pp")),
                  "#!/bin/sh\necho impostor >\"" + QFile::encodeName(folder.dir.filePath("impostor")) + "\"\n", true);
        writeTestFile(folder.dir.filePath(QStringLiteral("x.pl")), "print 1;\n");
        QTemporaryDir emptyBin; // a PATH with sh's tools but no pp
        for (const char *tool : {"sh", "dirname", "printf"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            if (!found.isEmpty())
                QVERIFY(QFile::link(found, emptyBin.filePath(QString::fromLatin1(tool))));
        }
        QProcess process;
        folder.start(process, QStringLiteral("perl2exe.sh"), {QStringLiteral("x.pl")}, ".::" + emptyBin.path());
        QVERIFY(process.waitForFinished(60000));
        const QString shown = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(shown.contains(QStringLiteral("pp (PAR::Packer) was not found on the PATH.")), qPrintable(shown));
        QVERIFY(!QFile::exists(folder.dir.filePath(QStringLiteral("impostor"))));
    }
};

QTEST_GUILESS_MAIN(TestCompanionScripts)
#include "tst_companionscripts.moc"
