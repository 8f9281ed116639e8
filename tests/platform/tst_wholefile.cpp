/*
 * Tests writeWholeFile, which writes a byte array as a whole file, either replacing what is there
 * (Replace) or creating a new private file (CreatePrivate). It returns a FileWriteResult with ok,
 * a readable error, the system error number and the file's stamp. The failure rows check the
 * message for each situation, and that the folder's entries and any old contents stay as they
 * were. Another test fills a small tmpfs to check the same after the disk runs out of space.
 */
#include "platform/wholefile.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/mount.h>
#include <sys/stat.h>

// Lets WriteMode be used as a test data column.
Q_DECLARE_METATYPE(WriteMode)

namespace {

const QByteArray OldText = "old contents\n";

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker that no expected contents equal, rather than an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover file of any name shows up; sorting
    // by name makes two lists comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    // Each failure says why, the file that was there keeps its contents, and nothing is left
    // beside it. The permission cases run as an ordinary user (root may write anything).
    void failuresSayWhy_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<WriteMode>("mode");
        QTest::addColumn<QString>("reason");
        const WriteMode replace = WriteMode::Replace;
        const WriteMode create = WriteMode::CreatePrivate;
        // Replace first looks at the existing path, so a plain file in place of the folder fails
        // there. CreatePrivate fails at creation, with the same system reason.
        QTest::newRow("replace: folder is a file") << "under a file" << replace
                                                   << "The file cannot be looked at: Not a directory.";
        QTest::newRow("create: folder is a file") << "under a file" << create
                                                  << "The file cannot be created: Not a directory.";
        QTest::newRow("replace: no folder") << "missing folder" << replace
                                            << "The file cannot be created: No such file or directory.";
        // Replace refuses anything but a regular file, with no system error, as checked below.
        QTest::newRow("replace: a folder in the way") << "folder" << replace << "It is not a regular file.";
        QTest::newRow("create: a folder in the way") << "folder" << create << "The file cannot be created: File exists.";
        // CreatePrivate does not write over an existing path, whether file or folder.
        QTest::newRow("create: a file in the way") << "old file" << create << "The file cannot be created: File exists.";
        // Replace reports a failure to create in a folder it cannot write to.
        QTest::newRow("replace: read-only folder") << "read-only folder" << replace
                                                   << "The file cannot be created: Permission denied.";
        QTest::newRow("create: read-only folder") << "read-only folder" << create
                                                  << "The file cannot be created: Permission denied.";
        // Here the old file cannot be opened for writing.
        QTest::newRow("replace: read-only file") << "read-only file" << replace
                                                 << "The file cannot be written: Permission denied.";
    }

    void failuresSayWhy()
    {
        RUN_AS_ORDINARY_USER();
        QFETCH(QString, situation);
        QFETCH(WriteMode, mode);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("file.txt"));
        QString folder = dir.path();
        if (situation == QLatin1String("under a file")) {
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain")), OldText));
            path = dir.filePath(QStringLiteral("plain/file.txt"));
        } else if (situation == QLatin1String("missing folder")) {
            path = dir.filePath(QStringLiteral("none/file.txt"));
        } else if (situation == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file.txt")));
        } else if (situation == QLatin1String("old file")) {
            QVERIFY(writeBytes(path, OldText));
        } else if (situation == QLatin1String("read-only folder")) {
            folder = dir.filePath(QStringLiteral("locked"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
            path = folder + QStringLiteral("/file.txt");
            // Read and search only: entries can be listed but not created.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (situation == QLatin1String("read-only file")) {
            QVERIFY(writeBytes(path, OldText));
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }
        const QStringList before = entries(folder);

        const FileWriteResult result = writeWholeFile(path, "new contents\n", mode);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, reason);
        // Only the folder case fails without a system error number.
        QVERIFY(result.systemError != 0 || situation == QLatin1String("folder"));
        QCOMPARE(entries(folder), before);
        if (situation == QLatin1String("old file") || situation == QLatin1String("read-only file"))
            QCOMPARE(readBytes(path), OldText);
        // Restores write permission so that the temporary folder can be removed.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void createdFileIsPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.tmp"));
        const FileWriteResult result = writeWholeFile(path, "print 1;\n", WriteMode::CreatePrivate);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(readBytes(path), QByteArray("print 1;\n"));
        // Read and write for the owner only, that is mode 0600. Qt reports the User flags as well
        // for the current user's own file.
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser);
        // The returned stamp matches what stampOf gives for the file just written.
        QCOMPARE(result.stamp, stampOf(path));
    }

    void fullDiskLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<WriteMode>("mode");
        QTest::newRow("replace") << WriteMode::Replace;
        QTest::newRow("create") << WriteMode::CreatePrivate;
    }

    // A file system with no room left: the old file keeps its contents, no new or half-written
    // file stays, and the reason is the disk's.
    void fullDiskLeavesTheOldFileWhole()
    {
        QFETCH(WriteMode, mode);
        // Mounting needs root; a 64 KiB tmpfs lets the disk fill quickly.
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        const QByteArray mountName = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", mountName.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + qt_error_string(errno)));
        // Unmounts at every exit from the test, including a failed check.
        const auto unmount = qScopeGuard([&] { ::umount(mountName.constData()); });
        const QString old = mountPoint.filePath(QStringLiteral("old.txt"));
        QVERIFY(writeBytes(old, OldText));
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes blocks until a write or flush falls short, leaving the file system full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        const QStringList before = entries(mountPoint.path());

        const QString path = mode == WriteMode::Replace ? old : mountPoint.filePath(QStringLiteral("new.txt"));
        // 20000 bytes cannot fit on the full file system, so the write runs out of space.
        const FileWriteResult result = writeWholeFile(path, QByteArray(20000, 'n'), mode);
        QVERIFY(!result.ok);
        QCOMPARE(result.systemError, ENOSPC);
        QVERIFY2(result.error.endsWith(QStringLiteral(": No space left on device.")), qPrintable(result.error));
        QCOMPARE(readBytes(old), OldText);
        // No temporary or partial file is left behind.
        QCOMPARE(entries(mountPoint.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
