/*
 * Exercises writeScriptFile, which saves UTF-8 text converted to a TextFileFormat's encoding and
 * line ends, against real file-system cases. These cover kept mode and ownership, hard and
 * symbolic links, read-only folders and files, failed or killed writes, and the FileStamp used to
 * notice later changes by others. Each case prepares files in a QTemporaryDir and saves, then
 * checks the bytes on disk, lstat fields and, through entries, that no temporary file stays
 * behind. Cases that need another user either run as an ordinary user, rerun this test under
 * another user through OrdinaryUser, or skip unless run as root.
 */
#include "document/scriptfile.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Encoding = TextFileFormat::Encoding;
using LineEnds = TextFileFormat::LineEnds;

Q_DECLARE_METATYPE(TextFileFormat)

class TestScriptFile : public QObject {
    Q_OBJECT
private slots:
    void savesInItsFormatKeepingMode_data();
    void savesInItsFormatKeepingMode();
    void newFileTakesTheUmask();
    void textTheEncodingCannotHoldIsNotWritten();
    void hardLinkedNamesBothShowTheNewText();
    void symbolicLinkIsWrittenThrough_data();
    void symbolicLinkIsWrittenThrough();
    void readOnlyFolderIsWrittenInPlace();
    void readOnlyFileIsRefused();
    void rootKeepsAnotherUsersOwnership();
    void fileOfAnotherOwnerIsWrittenInPlace();
    void failedWriteLeavesTheOldText_data();
    void failedWriteLeavesTheOldText();
    void stampShowsChangesByOthers();
    void saveCutShortIsCleanedUpByTheNextSave();
};

namespace {

const QByteArray OldText = "print \"old\";\n";

// True only when the file opens and every byte is written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file yields the marker text, so a comparison fails and shows it.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// lstat describes a symbolic link itself, not its target; status starts zeroed, and a failed lstat
// leaves it that way.
struct stat statusOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Everything in the folder: a temporary file left behind would show here.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const TextFileFormat Utf8Lf{Encoding::Utf8, LineEnds::Lf};

} // namespace

// Each row gives the UTF-8 input, the format and the exact bytes expected. CR LF becomes the
// format's line end and a missing last line end is added, so "a\r\né" in UTF-8 LF becomes a, LF,
// C3 A9, LF, while empty text stays zero bytes.
void TestScriptFile::savesInItsFormatKeepingMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextFileFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8 LF, final line end added") << QStringLiteral("a\r\n\u00e9") << Utf8Lf << QByteArray("a\n\xC3\xA9\n");
    QTest::newRow("UTF-8 CR LF") << QStringLiteral("a\r\nb\r\n") << TextFileFormat{Encoding::Utf8, LineEnds::CrLf}
                                 << QByteArray("a\r\nb\r\n");
    // In Windows-1252, é is the byte E9 and € is 80.
    QTest::newRow("Windows-1252 CR LF") << QStringLiteral("\u00e9 \u20ac\r\n")
                                        << TextFileFormat{Encoding::Windows1252, LineEnds::CrLf}
                                        << QByteArray("\xE9 \x80\r\n");
    QTest::newRow("empty") << QString() << Utf8Lf << QByteArray();
}

void TestScriptFile::savesInItsFormatKeepingMode()
{
    QFETCH(QString, text);
    QFETCH(TextFileFormat, format);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));
    // The old file gets mode 0640, so the save is seen to keep a mode other than a default.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    // The text is handed over as UTF-8 bytes and must come out in the row's encoding.
    const ScriptWriteResult result = writeScriptFile(path, text.toUtf8(), format);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.format, format);
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(statusOf(path).st_mode & 07777, mode_t(0640));
    QCOMPARE(result.stamp, stampOf(path));
    // A listing of just script.pl shows that no temporary file remains after the save.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("script.pl")});
}

void TestScriptFile::newFileTakesTheUmask()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.pl"));
    // Umask 027 removes group write and all of others' bits, so a new file created with 0666 comes
    // to 0666 & ~027 = 0640. The old umask returns right after the call, before any check can end
    // the case.
    const mode_t previous = ::umask(027);
    const ScriptWriteResult result = writeScriptFile(path, "print;", Utf8Lf);
    ::umask(previous);
    QVERIFY2(result.ok, qPrintable(result.error));
    // "print;" has no line end, so one LF is added.
    QCOMPARE(readBytes(path), QByteArray("print;\n"));
    QCOMPARE(statusOf(path).st_mode & 07777, mode_t(0640));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("new.pl")});
}

void TestScriptFile::textTheEncodingCannotHoldIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, "# caf\xE9\n"));
    // U+0100 has no Windows-1252 byte, so the whole save is refused: no stamp, and the old bytes
    // stay.
    const ScriptWriteResult result =
        writeScriptFile(path, QStringLiteral("# caf\u00e9 \u0100\r\n").toUtf8(), {Encoding::Windows1252, LineEnds::Lf});
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!result.stamp.exists);
    QCOMPARE(readBytes(path), QByteArray("# caf\xE9\n"));
}

void TestScriptFile::hardLinkedNamesBothShowTheNewText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    const QString other = dir.filePath(QStringLiteral("other.pl"));
    QVERIFY(writeBytes(path, OldText));
    // other.pl becomes a second name for the same inode.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statusOf(path).st_ino;

    const ScriptWriteResult result = writeScriptFile(path, "print \"new, and longer than before\";\n", Utf8Lf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(other), QByteArray("print \"new, and longer than before\";\n"));
    // The same inode and a link count of 2 show that the save wrote into the existing file.
    // Putting a new file in place of the name would have split the two names apart.
    QCOMPARE(statusOf(path).st_ino, inode);
    QCOMPARE(statusOf(path).st_nlink, nlink_t(2));

    // Shorter than before: nothing of the old text is left at the end.
    QVERIFY(writeScriptFile(other, "1;", Utf8Lf).ok);
    QCOMPARE(readBytes(path), QByteArray("1;\n"));
}

void TestScriptFile::symbolicLinkIsWrittenThrough_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("to a script") << true;
    QTest::newRow("to a script not there yet") << false;
}

void TestScriptFile::symbolicLinkIsWrittenThrough()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/script.pl"));
    const QString link = dir.filePath(QStringLiteral("link.pl"));
    if (targetExists)
        QVERIFY(writeBytes(target, OldText));
    // The link holds the relative target real/script.pl, resolved from the link's folder. With no
    // target present, the save must create it through the link.
    QVERIFY(QFile::link(QStringLiteral("real/script.pl"), link));

    const ScriptWriteResult result = writeScriptFile(link, "new;", Utf8Lf);
    QVERIFY2(result.ok, qPrintable(result.error));
    // lstat shows that link.pl is still a link, so the save did not replace it with a plain file.
    QVERIFY(S_ISLNK(statusOf(link).st_mode));
    QCOMPARE(readBytes(target), QByteArray("new;\n"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("script.pl")});
    QCOMPARE(result.stamp, stampOf(target));
}

// CGI folders often belong to another user while their scripts are writable.
void TestScriptFile::readOnlyFolderIsWrittenInPlace()
{
    RUN_AS_ORDINARY_USER();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));
    // The owner may read and search the folder but not add entries, so the save cannot create a
    // new file there. Permissions are restored before the checks, so QTemporaryDir can remove the
    // folder even when a check fails.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const ScriptWriteResult result = writeScriptFile(path, "new;", Utf8Lf);
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(path), QByteArray("new;\n"));
    QCOMPARE(result.stamp, stampOf(path));
}

void TestScriptFile::readOnlyFileIsRefused()
{
    RUN_AS_ORDINARY_USER();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const ScriptWriteResult result = writeScriptFile(path, "new;", Utf8Lf);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("The file cannot be written: Permission denied."));
    QCOMPARE(readBytes(path), OldText);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("script.pl")});
}

void TestScriptFile::rootKeepsAnotherUsersOwnership()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeBytes(path, OldText));
    // The file is given uid and gid 65534 and mode 0640; the save, run as root, must keep all
    // three.
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);

    const ScriptWriteResult result = writeScriptFile(path, "new;", Utf8Lf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(path), QByteArray("new;\n"));
    const struct stat status = statusOf(path);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

// The new file could not be given to the old owner, so the old file takes the new text.
void TestScriptFile::fileOfAnotherOwnerIsWrittenInPlace()
{
    const QString fixture = qEnvironmentVariable("VELMORA_FOREIGN_SCRIPT");
    // This is set only in the rerun child, which saves the named file as the other user and
    // reports through its own checks.
    if (!fixture.isEmpty()) { // as nobody
        const ScriptWriteResult result = writeScriptFile(fixture, "new;", Utf8Lf);
        QVERIFY2(result.ok, qPrintable(result.error));
        return;
    }
    if (::geteuid() != 0)
        QSKIP("only root can make a script of another user in a folder this user may write");
    QTemporaryDir dir;
    // Folder mode 0777 lets the other user create files there, and file mode 0666 lets it write
    // the script. Back in this process, owner 0, the same inode and a single entry show that the
    // text went into the old file.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    const ino_t inode = statusOf(path).st_ino;

    const OrdinaryUser::Run run =
        OrdinaryUser::rerunCurrentTestAsNobody({QStringLiteral("VELMORA_FOREIGN_SCRIPT=") + path});
    VERIFY_RERUN(run, "setpriv is needed to run this case as an ordinary user");
    QCOMPARE(readBytes(path), QByteArray("new;\n"));
    const struct stat status = statusOf(path);
    QCOMPARE(status.st_uid, uid_t(0));
    QCOMPARE(status.st_ino, inode);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("script.pl")});
}

void TestScriptFile::failedWriteLeavesTheOldText_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced through a temporary file") << false;
    QTest::newRow("written in place") << true;
}

// A file size limit makes the write fail part way, as a full disk would.
void TestScriptFile::failedWriteLeavesTheOldText()
{
    QFETCH(bool, hardLinked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("other.pl"))).constData()), 0);
    const QStringList before = entries(dir.path());

    struct rlimit previous;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    // Only the soft limit drops, to 4096 bytes, so raising it back is allowed. With SIGXFSZ
    // ignored, writing 10000 bytes fails with EFBIG, "File too large", instead of killing the
    // test. Limit and handler are restored before any check can end the case.
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const ScriptWriteResult result = writeScriptFile(path, QByteArray(10000, 'x'), Utf8Lf);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(QStringLiteral("File too large")));
    QCOMPARE(readBytes(path), OldText);
    // The same listing as before means no temporary file was left and, in the hard-linked row,
    // other.pl still exists.
    QCOMPARE(entries(dir.path()), before);
}

void TestScriptFile::stampShowsChangesByOthers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    const ScriptWriteResult written = writeScriptFile(path, "print 1;", Utf8Lf);
    QVERIFY(written.ok);
    QVERIFY(written.stamp.exists);
    // "print 1;" is 8 bytes, and the added LF makes 9.
    QCOMPARE(written.stamp.size, qint64(9));
    QCOMPARE(stampOf(path), written.stamp);

    // The same size and contents, touched by another program.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Moving the time back an hour changes only the modification time, so the stamp must tell
    // apart files of equal size and contents.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(stampOf(path) != written.stamp);

    // Replaced by another file.
    const FileStamp touched = stampOf(path);
    const QString other = dir.filePath(QStringLiteral("other.pl"));
    // The copy exists while the original does, so the two inodes differ and the renamed copy
    // brings a new inode to the name.
    QVERIFY(QFile::copy(path, other));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    QVERIFY(stampOf(path).inode != touched.inode);

    QVERIFY(QFile::remove(path));
    QVERIFY(!stampOf(path).exists);
}

// A save killed half way leaves its temporary file; the next save of that file removes it, and
// leaves alone what is not such a leftover: another file's, one whose writer still runs, one of
// another user, names of another pattern.
void TestScriptFile::saveCutShortIsCleanedUpByTheNextSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pl"));
    QVERIFY(writeBytes(path, OldText));

    // The child's save runs into a file size limit and is killed by it, as a kill would end it.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Soft and hard file size limits of 4096 leave SIGXFSZ at its default action, which ends
        // the child part way through the 100000-byte save. A core size of 0 keeps that end from
        // writing a core file, and _exit is reached only if the save was not killed.
        struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        writeScriptFile(path, QByteArray(100000, 'x'), Utf8Lf);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ, "the save was to be cut short");
    // The child's temporary name starts with a dot, the script's name, the child's pid and a dash.
    // Exactly one such entry must remain, and the script must keep its old text.
    const QString leftover = QStringLiteral(".script.pl.%1-").arg(child);
    const QStringList left = entries(dir.path()).filter(leftover);
    QCOMPARE(left.size(), 1);
    QCOMPARE(readBytes(path), OldText);

    // Each name differs from a leftover in one way: another file's name, pid 1 whose process runs,
    // no pid, an extra suffix, or no leading dot.
    const QStringList kept = {
        QStringLiteral(".other.pl.%1-k2.tmp").arg(child),   // another file's
        QStringLiteral(".script.pl.1-k2.tmp"),               // its writer runs
        QStringLiteral(".script.pl.k2.tmp"),                 // no writer in the name
        QStringLiteral(".script.pl.%1-k2.tmp.keep").arg(child),
        QStringLiteral("script.pl.%1-k2.tmp").arg(child),
    };
    for (const QString &name : kept)
        QVERIFY(writeBytes(dir.filePath(name), "x"));
    QString foreign;
    // Only root can make an entry owned by another user, and such an entry must also be kept.
    if (::geteuid() == 0) {
        foreign = QStringLiteral(".script.pl.%1-f00.tmp").arg(child);
        QVERIFY(writeBytes(dir.filePath(foreign), "x"));
        QCOMPARE(::chown(QFile::encodeName(dir.filePath(foreign)).constData(), 65534, 65534), 0);
    }

    const ScriptWriteResult result = writeScriptFile(path, "new;", Utf8Lf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(path), QByteArray("new;\n"));
    // Only the child's leftover may be gone. The kept names, the script and any foreign entry
    // remain, sorted to match the name order entries returns.
    QStringList expected = kept;
    expected << QStringLiteral("script.pl");
    if (!foreign.isEmpty())
        expected << foreign;
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestScriptFile)
#include "tst_scriptfile.moc"
