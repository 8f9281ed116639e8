/*
 * Checks readScriptBytes, which reads a whole file for editing and returns an ok flag, its bytes,
 * an error text and a stamp, and editableSizeLimit, which turns available memory into the largest
 * size that may be edited. Every refusal case expects ok to be false, the bytes to be empty and
 * one exact message. Because of that, a change in wording or in which check fires first fails
 * here. The limit tests pin both the formula, through given memory figures, and the bounds on this
 * machine's own figure.
 */
#include "document/scriptreading.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

#include <sys/stat.h>

class TestScriptReading : public QObject {
    Q_OBJECT
private slots:
    void readsEveryByte();
    void refusesWhatCannotBeEdited_data();
    void refusesWhatCannotBeEdited();
    void readsPastAnUnknownSize();
    void unreadableFileIsRefused();
    void sizeLimitFollowsMemory_data();
    void sizeLimitFollowsMemory();
};

// Gives back the path on success and an empty QString if the open fails or fewer bytes are
// written, so callers only test isEmpty.
static QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestScriptReading::readsEveryByte()
{
    QTemporaryDir dir;
    // The explicit length keeps the embedded NUL and the bytes after it, and the CR LF, lone LF
    // and high byte check that nothing is translated on the way in.
    QByteArray bytes("#!/usr/bin/perl\r\nprint \"\xE9\";\n\0end", 33);
    const QString path = writeFile(dir.filePath(QStringLiteral("a.pl")), bytes);
    QVERIFY(!path.isEmpty());
    // The limit is the file's exact size, so a file of exactly the limit must be accepted; the
    // "one byte too large" row checks the other side.
    const ScriptBytes read = readScriptBytes(path, bytes.size());
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.bytes, bytes);
    QVERIFY(read.error.isEmpty());
    QVERIFY(read.stamp.exists);
    // The stamp must equal stampOf for the same path, so it can later be compared to tell whether
    // the file changed since it was read.
    QCOMPARE(read.stamp, stampOf(path));
}

void TestScriptReading::refusesWhatCannotBeEdited_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("reason");
    // The missing-file message carries the system's error text after the colon.
    QTest::newRow("missing file") << QStringLiteral("missing.pl") << qint64(1000)
                                  << QStringLiteral("The file cannot be read: No such file or directory.");
    QTest::newRow("folder") << QStringLiteral("folder") << qint64(1000) << QStringLiteral("It is a folder, not a file.");
    // Opening a pipe for reading would wait for a writer that never comes.
    QTest::newRow("pipe") << QStringLiteral("pipe") << qint64(1000)
                          << QStringLiteral("It is a pipe (FIFO), not a file that can be edited.");
    // An absolute name passes through QDir::filePath unchanged, so this row reads the real
    // /dev/zero, which would never reach an end if read.
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << qint64(1000)
                                    << QStringLiteral("It is a device, not a file that can be edited.");
    QTest::newRow("one byte too large") << QStringLiteral("script.pl") << qint64(99)
                                        << QStringLiteral("The file is 100 bytes; files up to 99 bytes can be edited.");
    // Rounded, both sizes would read "4.00 MiB".
    const QLocale locale = QLocale::system();
    // 4 << 20 is 4194304; the file made below has one byte more. Both numbers are formatted with
    // the system locale, as the message is expected to be.
    QTest::newRow("just over a large limit")
        << QStringLiteral("large.pl") << qint64(4 << 20)
        << QStringLiteral("The file is %1 bytes; files up to %2 bytes can be edited.")
               .arg(locale.toString(qint64(4 << 20) + 1), locale.toString(qint64(4 << 20)));
}

void TestScriptReading::refusesWhatCannotBeEdited()
{
    QFETCH(QString, name);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Every fixture is built for every row, since only the name and the limit differ between rows.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QVERIFY(!writeFile(dir.filePath(QStringLiteral("script.pl")), QByteArray(100, 'x')).isEmpty());
    QFile large(dir.filePath(QStringLiteral("large.pl")));
    // resize gives the file its 4194305-byte size without writing any content.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize((4 << 20) + 1));
    large.close();

    const ScriptBytes read = readScriptBytes(QDir(dir.path()).filePath(name), sizeLimit);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, reason);
    QVERIFY(read.bytes.isEmpty());
}

// Files in /proc report no size; they are read to their end all the same, up to the limit.
void TestScriptReading::readsPastAnUnknownSize()
{
    const QString path = QStringLiteral("/proc/self/status");
    const ScriptBytes read = readScriptBytes(path, 1 << 20);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY(read.bytes.contains("Pid:"));

    // With no size reported, the limit is only found to be passed while reading, so the message
    // says "larger than" instead of giving a size.
    const ScriptBytes limited = readScriptBytes(path, 10);
    QVERIFY(!limited.ok);
    QCOMPARE(limited.error, QStringLiteral("The file is larger than 10 bytes, the most that can be edited."));
    QVERIFY(limited.bytes.isEmpty());
}

void TestScriptReading::unreadableFileIsRefused()
{
    RUN_AS_ORDINARY_USER();
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(QStringLiteral("secret.pl")), "print 1;\n");
    QVERIFY(!path.isEmpty());
    // Only the owner-write permission is left, so the owner cannot open the file for reading.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const ScriptBytes read = readScriptBytes(path);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, QStringLiteral("The file cannot be read: Permission denied."));
}

void TestScriptReading::sizeLimitFollowsMemory_data()
{
    constexpr qint64 MiB = 1024 * 1024;
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("limit");
    // -1 means unknown, and the limit falls back to INT_MAX / 2.
    QTest::newRow("memory unknown: what positions can address") << qint64(-1) << qint64(INT_MAX / 2);
    // One quarter: 2000 MiB of memory gives 500 MiB.
    QTest::newRow("a quarter of the memory") << 2000 * MiB << 500 * MiB;
    // A quarter of 100 MiB would be 25 MiB, but the limit never drops below 64 MiB.
    QTest::newRow("little memory: 64 MiB all the same") << 100 * MiB << 64 * MiB;
    // A quarter of 64 GiB would be 16 GiB, capped at INT_MAX / 2.
    QTest::newRow("much memory: no more than positions address") << 64 * 1024 * MiB << qint64(INT_MAX / 2);
}

void TestScriptReading::sizeLimitFollowsMemory()
{
    QFETCH(qint64, available);
    QFETCH(qint64, limit);
    QCOMPARE(editableSizeLimit(available), limit);
    // The no-argument call uses this machine's memory, so only its bounds can be checked.
    const qint64 now = editableSizeLimit();
    QVERIFY(now >= 64 * 1024 * 1024 && now <= INT_MAX / 2);
}

QTEST_GUILESS_MAIN(TestScriptReading)
#include "tst_scriptreading.moc"
