/*
 * Exercises LibraryFile, the handle over a library made of fixed-size routine records, and the
 * functions that open libraries and report file errors to the user. Each test builds a library in
 * a temporary folder from records made by named. It then acts through the handle, or through
 * openLibraryFile with ScriptedPrompts standing in for dialogs. Last, it checks the bytes on disk
 * with contents and namesIn. The cases cover a trailing partial record, removal, files shortened
 * from outside, counts past the int range, a full file system, message texts, name checks, and
 * where a library goes when the program folder cannot be written.
 */
#include "ordinaryuser.h"
#include "scriptedprompts.h"
#include "sublib/fileerrors.h"
#include "sublib/libraryfile.h"
#include "sublib/libraryplaces.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/mount.h>
#include <unistd.h>

namespace {
// Only the name and code are set, so every other field keeps the blank record's default; two
// records made from the same name compare equal, which the comparisons after a read rely on.
RoutineRecord named(const QString &name)
{
    RoutineRecord record;
    record.routineName = RoutineRecord::fixedText(name, RoutineRecord::TextWidth);
    record.code = RoutineRecord::fixedText(QStringLiteral("sub ") + name + QStringLiteral(" {}"), RoutineRecord::CodeWidth);
    return record;
}

// Records are concatenated back to back, so the result is names.size() * RoutineRecord::Size
// bytes, e.g. 1598 for two names.
QByteArray recordsNamed(const QStringList &names)
{
    QByteArray bytes;
    // Each record's code is sub NAME {}, padded to the code width.
    for (const QString &name : names)
        bytes += named(name).toBytes();
    return bytes;
}

QStringList namesIn(const QByteArray &bytes)
{
    QStringList names;
    // Only complete records are read: a tail shorter than RoutineRecord::Size ends the loop, so
    // trailing padding bytes never show up as a name.
    for (qsizetype at = 0; at + RoutineRecord::Size <= bytes.size(); at += RoutineRecord::Size)
        names << RoutineRecord::textOf(RoutineRecord::fromBytes(bytes.constData() + at).routineName).trimmed();
    return names;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, so a comparison with expected bytes
    // fails rather than the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::unique_ptr<LibraryFile> openPath(const QString &path)
{
    // The error is discarded; callers only check whether a handle came back.
    FileError error;
    return LibraryFile::open(path, error);
}
} // namespace

class TestLibraryFile : public QObject {
    Q_OBJECT
private slots:
    void partialTrailingRecordIsIgnoredThenDropped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Perl"));
        // Two records plus 100 bytes, too few to make a third record.
        QVERIFY(put(path, recordsNamed({"one", "two"}) + QByteArray(100, 'x')));
        auto file = openPath(path);
        QVERIFY(file);
        // The count is the number of whole records; the 100 trailing bytes are not counted.
        QCOMPARE(file->count(), 2);
        RoutineRecord second;
        // Record numbers start at 1, so 2 is the last whole record.
        QVERIFY(file->read(2, second));
        QCOMPARE(second, named(QStringLiteral("two")));

        // Compaction truncates to 2 * RoutineRecord::Size, so the next write lands right after
        // record two.
        QVERIFY(file->compact());
        QCOMPARE(contents(path), recordsNamed({"one", "two"}));
        // Writing at count + 1 appends and grows the count.
        QVERIFY(file->write(3, named(QStringLiteral("three"))));
        QCOMPARE(file->count(), 3);
        QCOMPARE(namesIn(contents(path)), QStringList({"one", "two", "three"}));
    }

    void removeMovesTheLaterRecordsUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Perl"));
        QVERIFY(put(path, recordsNamed({"r1", "r2", "r3", "r4", "r5"})));
        auto file = openPath(path);
        // Record 3 of 5 goes; records 4 and 5 move to positions 3 and 4.
        QVERIFY(file->remove(3));
        QCOMPARE(file->count(), 4);
        // Four records of 799 bytes: 4 * 799 = 3196.
        QCOMPARE(QFileInfo(path).size(), 3196);
        QCOMPARE(namesIn(contents(path)), QStringList({"r1", "r2", "r4", "r5"}));
        // The handle follows the new file.
        QVERIFY(file->write(1, named(QStringLiteral("new"))));
        QCOMPARE(namesIn(contents(path)), QStringList({"new", "r2", "r4", "r5"}));
        // Hidden files are listed too, so any file left over from the rewrite would show up beside
        // Perl.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Perl"}));
    }

    void aFileShortenedBehindOurBackReadsPastTheEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Perl"));
        QVERIFY(put(path, recordsNamed({"a", "b"})));
        auto file = openPath(path);
        // 799 bytes is one record, so record 2, which the handle still counts, now lies past the
        // end.
        QVERIFY(QFile::resize(path, 799));
        RoutineRecord record;
        QVERIFY(!file->read(2, record));
        QCOMPARE(file->error().condition, FileCondition::PastEnd);
        // Compaction drops bytes after the last record; it never pads a file out to the count.
        QVERIFY(!file->compact());
        QCOMPARE(file->error().condition, FileCondition::PastEnd);
        // A failed compaction leaves the length as it was.
        QCOMPARE(QFileInfo(path).size(), 799);
    }

    // Sparse files: their length costs no disk.
    void aCountBeyondWhatTheEditorShowsIsRefusedAndLeftAlone_data()
    {
        // length is the file's size in bytes; opens says whether LibraryFile::open must succeed.
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("opens");
        // most is the byte length of exactly MaxCount records; the opening case below shows
        // MaxCount is the int maximum.
        const qint64 most = LibraryFile::MaxCount * RoutineRecord::Size;
        // 798 bytes is one short of a record, so the count stays MaxCount and the file still
        // opens.
        QTest::newRow("the most records, and a partial one") << most + 798 << true;
        // A whole extra record makes MaxCount + 1, one more than an int count can hold.
        QTest::newRow("one record more") << most + RoutineRecord::Size << false;
        QTest::newRow("about 2 TB") << qint64(2'000'000'000'005) << false;
    }
    void aCountBeyondWhatTheEditorShowsIsRefusedAndLeftAlone()
    {
        QFETCH(qint64, length);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Perl"));
        QVERIFY(put(path, recordsNamed({"first"})));
        // Growing the file past the first record leaves a hole that reads as zero bytes.
        QVERIFY(QFile::resize(path, length));
        FileError error;
        auto file = LibraryFile::open(path, error);
        if (!opens) {
            QVERIFY(!file);
            // The refusal states the whole-record count with English group separators; for the
            // one-record-more row, length / RoutineRecord::Size is MaxCount + 1, shown as
            // 2,147,483,648.
            const QString count = QLocale(QLocale::English).toString(length / RoutineRecord::Size);
            QCOMPARE(error.reason, QStringLiteral("This library holds %1 records; the Subroutine Library can show "
                                                  "at most 2,147,483,647. The file is left as it is.").arg(count));
            // A refused library is neither truncated nor otherwise changed.
            QCOMPARE(QFileInfo(path).size(), length);
            return;
        }
        QVERIFY(file);
        QCOMPARE(file->count(), std::numeric_limits<int>::max());
        RoutineRecord last;
        // The last counted record can be read even though it lies in the hole.
        QVERIFY(file->read(LibraryFile::MaxCount, last));
        // Appending would need a count above MaxCount, so the write fails with the full message
        // and the count stays as it was.
        QVERIFY(!file->write(LibraryFile::MaxCount + 1, named(QStringLiteral("over"))));
        QCOMPARE(file->error().reason, QStringLiteral("A library holds at most 2,147,483,647 records; this one is full."));
        QCOMPARE(file->count(), std::numeric_limits<int>::max());
        QVERIFY(file->compact());
        // Only the 798 trailing bytes go.
        QCOMPARE(QFileInfo(path).size(), length - 798);
        RoutineRecord first;
        // The first record, written before the resize, survives the compaction.
        QVERIFY(file->read(1, first));
        QCOMPARE(first, named(QStringLiteral("first")));
    }

    void compactionOntoAFullFileSystemKeepsTheLibrary()
    {
        // mount needs root; an ordinary user hands the test to a rerun as root of a user
        // namespace, and this run returns.
        if (::geteuid() != 0) {
            // An ordinary user may mount one as root of a user namespace of its own.
            const OrdinaryUser::Run run = OrdinaryUser::rerunCurrentTestAsNamespaceRoot();
            VERIFY_RERUN(run, "mounting a small file system needs root, or user namespaces (unshare)");
            return;
        }
        QTemporaryDir mountPoint;
        // A 64 KiB tmpfs gives a file system that fills quickly; a failed mount skips the test
        // with the system's reason.
        if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + qt_error_string(errno)));
        // The guard unmounts even when a check below returns early, so QTemporaryDir can remove
        // the mount point.
        const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(mountPoint.path()).constData()); });

        const QString path = mountPoint.filePath(QStringLiteral("Perl"));
        QStringList names;
        for (int i = 1; i <= 30; ++i)
            names << QStringLiteral("r%1").arg(i);
        // 30 records of 799 bytes are 23970 bytes; 300 more bytes make a partial record for
        // compaction to drop.
        const QByteArray library = recordsNamed(names) + QByteArray(300, 'x');
        QVERIFY(put(path, library));
        auto file = openPath(path);
        QCOMPARE(file->count(), 30);

        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4096-byte blocks until a write or a flush fails; flushing each block pushes
        // QFile's buffer to the file system, so the loop ends when the tmpfs is full rather than
        // at close.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        // Compaction only cuts off the partial record, which needs no space; a removal writes a
        // new file and must leave the old one whole when it cannot.
        QVERIFY(file->compact());
        QCOMPARE(contents(path), recordsNamed(names));
        // The removal needs room for a new file, which is not there, so it fails with DiskFull.
        QVERIFY(!file->remove(1));
        QCOMPARE(file->error().condition, FileCondition::DiskFull);
        QCOMPARE(contents(path), recordsNamed(names));
        QCOMPARE(file->count(), 30);
        // Only the library and the filler remain: the failed removal left no partly written file
        // behind.
        QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"Perl", "filler"}));

        // Freeing the filler's space lets the same removal succeed; r1 goes and r2 to r30 remain.
        QVERIFY(QFile::remove(filler.fileName()));
        QVERIFY(file->remove(1));
        QCOMPARE(namesIn(contents(path)), names.mid(1));
    }

    void systemErrorsMapToMessages_data()
    {
        // error is an errno value; retry marks the one case whose dialog offers Retry and Cancel
        // instead of OK.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retry");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "That filename is illegal." << false;
        QTest::newRow("EACCES") << EACCES << "Can't open your file for that type of access." << false;
        QTest::newRow("EROFS") << EROFS << "Can't open your file for that type of access." << false;
        QTest::newRow("ETXTBSY") << ETXTBSY << "That file is already open." << false;
        QTest::newRow("ENOSPC") << ENOSPC << "The disk is full." << false;
        // EIO is reported with the same disk-full text as ENOSPC.
        QTest::newRow("EIO") << EIO << "The disk is full." << false;
        QTest::newRow("ENXIO") << ENXIO << "That device appears to be unavailable." << true;
        QTest::newRow("ENOMEDIUM") << ENOMEDIUM << "The disk is not ready." << false;
        QTest::newRow("ENOENT") << ENOENT << "That path doesn't exist." << false;
        // An errno without its own text falls back to the system's description from
        // qt_error_string.
        QTest::newRow("EMFILE: the system's words") << EMFILE << qt_error_string(EMFILE) << false;
    }
    void systemErrorsMapToMessages()
    {
        QFETCH(int, error);
        QFETCH(QString, message);
        QFETCH(bool, retry);
        ScriptedPrompts prompts;
        // The Retry case is answered by a queued button; the others show an OK message, expected
        // by its first 40 characters.
        if (retry)
            prompts.queueButton(QMessageBox::Retry);
        else
            prompts.expectMessage(message.left(40));
        // reportFileError returns true only when the user chose Retry, so it must equal the retry
        // column.
        QCOMPARE(reportFileError(prompts, fileErrorOf(error)), retry);
        QCOMPARE(prompts.messages.size(), 1);
        const Prompts::Message shown = prompts.messages.first();
        // Only the first 40 characters are compared, matching the expectation set above.
        QVERIFY(shown.text.startsWith(message.left(40)));
        QCOMPARE(shown.title, QStringLiteral("File Error"));
        QCOMPARE(shown.icon, Prompts::Icon::Warning);
        QCOMPARE(shown.buttons, retry ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void pastEndMessageIsOneSentence()
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QStringLiteral("nonstandard end-of-file marker"));
        // With an empty reason the whole text comes from the PastEnd condition.
        reportFileError(prompts, {FileCondition::PastEnd, QString()});
        QCOMPARE(prompts.messages.first().text,
                 QStringLiteral("This file has a nonstandard end-of-file marker,or an attempt was made to read "
                                "beyond the end-of-file marker."));
    }

    void illegalNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Each name holds a space or one of ; < = > ? [ ] *.
        for (const char *name : {"my lib", "a;b", "a<b", "a=b", "a>b", "what?", "[x]", "*"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void illegalNamesAreRefused()
    {
        QFETCH(QString, name);
        QTemporaryDir program;
        QTemporaryDir home;
        ScriptedPrompts prompts;
        // home is the first user folder; the other three stay empty.
        const LibraryPlaces places(program.path(), UserFolders({home.path(), {}, {}, {}}));
        prompts.expectMessage(QStringLiteral("That filename is illegal."));
        // The refusal is a single message and nothing is created in the program folder, as the
        // checks below show.
        QVERIFY(!openLibraryFile(name, true, places, prompts));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QStringLiteral("That filename is illegal."));
        QVERIFY(QDir(program.path()).isEmpty());
    }

    void aMissingLibraryIsCreatedOnlyAfterOk()
    {
        QTemporaryDir program;
        QTemporaryDir home;
        ScriptedPrompts prompts;
        const LibraryPlaces places(program.path(), UserFolders({home.path(), {}, {}, {}}));
        // Cancel answers the create question, so no file may be made.
        prompts.queueButton(QMessageBox::Cancel);
        QVERIFY(!openLibraryFile(QStringLiteral("MYLIB"), true, places, prompts));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("MYLIB"))));
        const Prompts::Message asked = prompts.messages.first();
        QCOMPARE(asked.text, QStringLiteral("The file MYLIB does not exist. Do you want to create it?"));
        QCOMPARE(asked.title, QStringLiteral("Create File?"));
        QCOMPARE(asked.buttons, QMessageBox::Ok | QMessageBox::Cancel);

        // With OK the library is created, in the program folder.
        prompts.queueButton(QMessageBox::Ok);
        auto file = openLibraryFile(QStringLiteral("MYLIB"), true, places, prompts);
        QVERIFY(file);
        QCOMPARE(file->path(), program.filePath(QStringLiteral("MYLIB")));
        QVERIFY(QFile::exists(file->path()));
        QCOMPARE(prompts.messages.size(), 2);
        QVERIFY(openLibraryFile(QStringLiteral("MYLIB"), true, places, prompts)); // exists: no question
        // Still two messages: an existing library opens without a question.
        QCOMPARE(prompts.messages.size(), 2);
    }

    void aReadOnlyProgramFolderSendsTheLibraryToTheDataFolder()
    {
        // Permission bits do not stop root, so the read-only folder only means something when the
        // test runs as an ordinary user.
        RUN_AS_ORDINARY_USER();
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("bin"));
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(home));
        const QByteArray shipped = recordsNamed({"trim", "escape"});
        QVERIFY(put(program + QStringLiteral("/Perl"), shipped));
        // As installed for all users: neither the folder nor the library is the user's to write.
        QVERIFY(QFile::setPermissions(program + QStringLiteral("/Perl"), QFile::ReadOwner));
        // Read and search only: files in the folder can be opened but none created or removed.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        // Write permission comes back before QTemporaryDir removes the tree, whether or not the
        // test passed.
        const auto writable = qScopeGuard([&] { QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

        ScriptedPrompts prompts;
        const LibraryPlaces places(program, UserFolders({home, {}, {}, {}}));
        // No question is asked: the library exists, just not writably where it was shipped.
        auto file = openLibraryFile(QStringLiteral("Perl"), true, places, prompts);
        QVERIFY(file);
        // The writable copy lives in the user's data folder under home.
        const QString copy = home + QStringLiteral("/.local/share/velmora/Perl");
        QCOMPARE(file->path(), copy);
        // Writing record 1 of the copy replaces trim; escape, copied along, stays second.
        QVERIFY(file->write(1, named(QStringLiteral("mine"))));
        QCOMPARE(namesIn(contents(copy)), QStringList({"mine", "escape"}));
        // The shipped library is unchanged byte for byte.
        QCOMPARE(contents(program + QStringLiteral("/Perl")), shipped);
        QVERIFY(prompts.messages.isEmpty());

        // The own copy is the one found from now on; a new library is made beside it.
        QCOMPARE(places.locate(QStringLiteral("Perl")).path, copy);
        // NEW does not exist, so the create question is answered with OK.
        prompts.queueButton(QMessageBox::Ok);
        auto fresh = openLibraryFile(QStringLiteral("NEW"), true, places, prompts);
        QVERIFY(fresh);
        QCOMPARE(fresh->path(), home + QStringLiteral("/.local/share/velmora/NEW"));
    }

    void aLibraryTooLargeToOpenIsNotCopiedFromAReadOnlyProgramFolder()
    {
        RUN_AS_ORDINARY_USER();
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("bin"));
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(home));
        const QString shipped = program + QStringLiteral("/Perl");
        QVERIFY(put(shipped, recordsNamed({"trim"})));
        // Exactly MaxCount + 1 records, all but the first in a sparse hole; the file stays
        // writable but its folder does not.
        QVERIFY(QFile::resize(shipped, (LibraryFile::MaxCount + 1) * RoutineRecord::Size)); // sparse
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard([&] { QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

        ScriptedPrompts prompts;
        const LibraryPlaces places(program, UserFolders({home, {}, {}, {}}));
        prompts.expectMessage(QStringLiteral("This library holds 2,147,483,648 records"));
        // Opening fails with the too-large refusal as its only message.
        QVERIFY(!openLibraryFile(QStringLiteral("Perl"), true, places, prompts));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().text.startsWith(QStringLiteral("This library holds 2,147,483,648 records")));
        // Nothing was copied into the data folder.
        QVERIFY(!QFile::exists(home + QStringLiteral("/.local/share/velmora/Perl")));
    }
};

QTEST_GUILESS_MAIN(TestLibraryFile)
#include "tst_libraryfile.moc"
