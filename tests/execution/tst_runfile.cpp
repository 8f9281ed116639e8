/*
 * Tests the code that turns the editor's script text into a temporary run file and the command
 * lines that use it. The text is converted to bytes: every line end becomes LF, exactly one final
 * LF is kept, and a single-byte script is written one byte per character unless a character will
 * not fit. The bytes are written to a newly created, owner-only file. The file goes in the current
 * folder, otherwise in a velmora folder under the runtime or cache folder, and is named on the
 * command line by a bare name, an absolute path or a quoted path. The cases that need a second
 * user run as root, prepare folders, and then rerun themselves as nobody; the rerun reads the
 * prepared folder back through OrdinaryUser::sharedFolder. CurrentFolder changes the process's
 * current folder, so each one is scoped to end before the folder it names goes away.
 */
#include "execution/runfile.h"
#include "ordinaryuser.h"
#include "platform/commandline.h"
#include "platform/programmap.h"
#include "platform/userfolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets QTest data columns and QFETCH carry the Encoding enum; addColumn<TextFileFormat::Encoding>
// does not compile without it.
Q_DECLARE_METATYPE(TextFileFormat::Encoding)

namespace {

// The single-byte encoding of scripts that are not valid UTF-8.
constexpr TextFileFormat::Encoding SingleByte = TextFileFormat::Encoding::Windows1252;
// Short names keep the tempFileBytes data rows on one line each.
constexpr TextFileFormat::Encoding Utf8 = TextFileFormat::Encoding::Utf8;

// Returns the marker "<no file>" when the file cannot be opened, so a missing file shows by name
// in a failed QCOMPARE instead of looking like empty content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY2 returns only from this helper, so the calling test goes on after a failure here,
    // but QTest has already recorded the failure.
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

// Works in a folder for the length of a test.
struct CurrentFolder {
    // Read when the object is built, before the constructor changes folders, so the destructor can
    // go back to it.
    QString previous = QDir::currentPath();
    explicit CurrentFolder(const QString &path) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

// The names run files get.
bool isRunFileName(const QString &name)
{
    // Exactly six letters or digits between "VMR." and ".TMP": "VMR.abcdef.TMP" matches, while the
    // plain "VMR.TMP" link name of the shared-folder case does not. Static so the pattern is
    // compiled once.
    static const QRegularExpression pattern(QStringLiteral("^VMR\\.[A-Za-z0-9]{6}\\.TMP$"));
    return pattern.match(name).hasMatch();
}

QStringList runFilesIn(const QString &folder)
{
    // Hidden and System are added so that no file starting with "VMR." escapes the listing;
    // folders are not listed, and sorting by name makes the list comparable with QCOMPARE.
    return QDir(folder).entryList({QStringLiteral("VMR.*")}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// base/cwd cannot be written by the user running the case; base/cache can.
void prepareReadOnlyCurrentFolder(const QString &base, bool forNobody)
{
    // base is 0755 so another user can pass through it. cache is 0777 when nobody must write into
    // a folder root made, and 0755 when its owner runs the case. cwd is 0555, so no ordinary user,
    // not even the owner, may create files in it.
    QVERIFY(QDir(base).mkdir(QStringLiteral("cwd")) && QDir(base).mkdir(QStringLiteral("cache")));
    ::chmod(QFile::encodeName(base).constData(), 0755);
    ::chmod(QFile::encodeName(base + QStringLiteral("/cache")).constData(), forNobody ? 0777 : 0755);
    ::chmod(QFile::encodeName(base + QStringLiteral("/cwd")).constData(), 0555);
}

void chown(const QString &path, uid_t user, gid_t group)
{
    // lchown changes the entry itself and does not follow a link; here it is used on a folder and
    // a plain file.
    QVERIFY2(::lchown(QFile::encodeName(path).constData(), user, group) == 0, qPrintable(path));
}

// A shared folder anyone may create files in (sticky, like /tmp) at base/shared, where the
// user "attacker" (root here) has put a link named VMR.TMP to the victim's (nobody's) own
// file base/victim/precious, in a folder the victim may write.
void prepareSharedFolderWithLink(const QString &base)
{
    // victim is the folder nobody owns; only its file precious should be reachable through the
    // link.
    const QString victim = base + QStringLiteral("/victim");
    QVERIFY(QDir(base).mkdir(QStringLiteral("shared")) && QDir(base).mkdir(QStringLiteral("victim")));
    writeFile(victim + QStringLiteral("/precious"), "precious\n");
    const passwd *nobody = ::getpwnam("nobody");
    // Without a "nobody" account the preparation stops here, because pw_uid is read below.
    QVERIFY(nobody);
    chown(victim, nobody->pw_uid, nobody->pw_gid);
    chown(victim + QStringLiteral("/precious"), nobody->pw_uid, nobody->pw_gid);
    ::chmod(QFile::encodeName(base).constData(), 0755);
    ::chmod(QFile::encodeName(base + QStringLiteral("/shared")).constData(), 01777);
    // On Unix QFile::link makes a symbolic link. With 01777 on shared, anyone may add entries
    // there, but the sticky bit keeps nobody from removing or renaming this root-owned link.
    QVERIFY(QFile::link(victim + QStringLiteral("/precious"), base + QStringLiteral("/shared/VMR.TMP")));
}

} // namespace

class TestRunFile : public QObject {
    Q_OBJECT
private slots:
    // Each row is the editor text, the script's encoding and the exact bytes expected; every
    // expected result ends in exactly one LF.
    void tempFileBytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<TextFileFormat::Encoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // Even empty text yields one line end, so the file is never zero bytes.
        QTest::newRow("empty: just the line end") << QByteArray() << Utf8 << QByteArray("\n");
        QTest::newRow("one line, line end added") << QByteArray("print 1;") << Utf8 << QByteArray("print 1;\n");
        QTest::newRow("CR LF becomes LF") << QByteArray("a;\r\nb;") << Utf8 << QByteArray("a;\nb;\n");
        QTest::newRow("final line end kept, not doubled") << QByteArray("a;\r\n") << Utf8 << QByteArray("a;\n");
        QTest::newRow("only a line end") << QByteArray("\r\n") << Utf8 << QByteArray("\n");
        // Only CR is dropped from trailing empty lines; "a;\r\n\r\n\r\n" keeps three LFs and no
        // fourth is added.
        QTest::newRow("empty last lines kept") << QByteArray("a;\r\n\r\n\r\n") << Utf8 << QByteArray("a;\n\n\n");
        // A CR left after END would make the terminator line "END\r", which does not match "END".
        QTest::newRow("here-document terminator clean")
            << QByteArray("print <<END;\r\nx\r\nEND\r\n") << Utf8 << QByteArray("print <<END;\nx\nEND\n");
        QTest::newRow("UTF-8 stays UTF-8") << QByteArray("print \"\xc3\xa9\xe2\x82\xac\";") << Utf8
                                           << QByteArray("print \"\xc3\xa9\xe2\x82\xac\";\n");
        // The input is UTF-8. Each multibyte sequence becomes a single byte, CR LF becomes LF, and
        // a final LF is added after the last line.
        QTest::newRow("single-byte script: one byte per character")
            << QByteArray("print \"caf\xc3\xa9 \xc3\xbf\";\r\n# \xc2\xa0") << SingleByte
            << QByteArray("print \"caf\xe9 \xff\";\n# \xa0\n");
        QTest::newRow("single-byte script, empty") << QByteArray() << SingleByte << QByteArray("\n");
        // Typed and not saved yet: the whole file goes as UTF-8 rather than lose the character.
        QTest::newRow("single-byte script with a character it cannot hold")
            << QByteArray("print \"\xc3\xa9\xce\xa9\";") << SingleByte << QByteArray("print \"\xc3\xa9\xce\xa9\";\n");
    }
    void tempFileBytes()
    {
        QFETCH(QByteArray, text);
        QFETCH(TextFileFormat::Encoding, encoding);
        QFETCH(QByteArray, bytes);
        // The result depends only on the text and the encoding; no file or folder is touched.
        QCOMPARE(runfile::tempFileBytes(text, encoding), bytes);
    }

    // A new file is made, readable by its owner only; whatever already has the name stays as
    // it is, and nothing is written through a link.
    void writeNewFile_data()
    {
        // inTheWay names what already holds the run file's name: nothing, a file, a link to an
        // existing file, a link to a missing file, or a folder.
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("nothing: written") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a folder") << "folder";
    }
    void writeNewFile()
    {
        QFETCH(QString, inTheWay);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("VMR.abcdef.TMP"));
        const QString target = dir.filePath(QStringLiteral("target"));
        if (inTheWay == QLatin1String("file")) {
            writeFile(path, "old\n");
        } else if (inTheWay == QLatin1String("link")) {
            writeFile(target, "someone's\n");
            QVERIFY(QFile::link(target, path));
        } else if (inTheWay == QLatin1String("dangling")) {
            // target is never created here, so the link dangles; afterwards target must still be
            // absent.
            QVERIFY(QFile::link(target, path));
        } else if (inTheWay == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
        }

        // NewFile carries ok(), the message in error and the errno value in errorNumber.
        const runfile::NewFile written = runfile::writeNewFile(path, "print 1;\n");
        if (inTheWay.isEmpty()) {
            QVERIFY2(written.ok(), qPrintable(written.error));
            QCOMPARE(fileBytes(path), QByteArray("print 1;\n"));
            // The file must be mode 0600. The User flags appear as well as the Owner flags because
            // the process running the test owns the file.
            QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                   | QFileDevice::WriteUser);
            return;
        }
        // Every kind of entry in the way fails the same way with EEXIST, including a dangling link
        // and a folder.
        QVERIFY(!written.ok());
        QCOMPARE(written.errorNumber, EEXIST);
        // The message is the path followed by fixed text, so it can be shown to the user as it is.
        QCOMPARE(written.error, path + QStringLiteral(": The file cannot be created: File exists."));
        if (inTheWay == QLatin1String("file"))
            QCOMPARE(fileBytes(path), QByteArray("old\n"));
        if (inTheWay == QLatin1String("link"))
            QCOMPARE(fileBytes(target), QByteArray("someone's\n"));
        // Because target is still missing, nothing was created through the dangling link.
        if (inTheWay == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(target));
    }

    // Two runs from one folder (two editors, or one editor twice) each get a file of their own,
    // holding their own text, beside where the script runs.
    void eachRunHasItsOwnFile()
    {
        QTemporaryDir dir;
        // Declared after dir, so it is destroyed first and the old folder is current again before
        // QTemporaryDir removes its folder.
        const CurrentFolder current(dir.path());
        // Only the first folder entry is given; the current folder is writable, so the other
        // places are not needed.
        const UserFolders folders({dir.path(), {}, {}, {}});
        const runfile::TempFilePlace first = runfile::placeTempFile("print 'A';\n", folders);
        // The same folder and a second call give a second, distinct name; the first file is not
        // reused or overwritten.
        const runfile::TempFilePlace second = runfile::placeTempFile("print 'B';\n", folders);
        QVERIFY(first.ok() && second.ok());
        QVERIFY(first.path != second.path);
        for (const runfile::TempFilePlace &place : {first, second}) {
            QVERIFY2(isRunFileName(place.argument), qPrintable(place.argument));
            // In the current folder the argument is the bare file name, and path is that name
            // joined to the folder.
            QCOMPARE(place.path, QDir(dir.path()).filePath(place.argument));
        }
        QCOMPARE(fileBytes(first.path), QByteArray("print 'A';\n"));
        QCOMPARE(fileBytes(second.path), QByteArray("print 'B';\n"));

        QString error;
        QVERIFY(runfile::removeTempFile(first.path, &error));
        // removeTempFile treats a file that is already gone as success, so removing twice is not
        // an error.
        QVERIFY(runfile::removeTempFile(first.path, &error)); // already gone is no failure
        // Removing the first file leaves the second alone: it is the only run file left.
        QCOMPARE(runFilesIn(dir.path()), QStringList{second.argument});
    }

    // The current folder first; where it cannot take the file (it was removed), the runtime
    // folder, named by its absolute path; where neither can, the reasons of both.
    void placeTempFile_data()
    {
        QTest::addColumn<bool>("currentGone");
        QTest::addColumn<bool>("runtimeBlocked");
        QTest::newRow("current folder") << false << false;
        QTest::newRow("current folder gone: runtime folder") << true << false;
        QTest::newRow("both blocked") << true << true;
    }
    void placeTempFile()
    {
        QFETCH(bool, currentGone);
        QFETCH(bool, runtimeBlocked);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("cwd"));
        const QString runtime = dir.filePath(QStringLiteral("run time"));
        QDir(dir.path()).mkpath(QStringLiteral("run time"));
        // A file where the runtime and cache folders' "velmora" would go.
        if (runtimeBlocked) {
            // A plain file named velmora under the runtime folder stops that folder from being
            // made there. A file named .cache under the base folder does the same for the cache
            // fallback.
            writeFile(runtime + QStringLiteral("/velmora"), "");
            writeFile(dir.filePath(QStringLiteral(".cache")), "");
        }
        const CurrentFolder current(dir.filePath(QStringLiteral("cwd")));
        if (currentGone)
            QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("cwd")));

        const runfile::TempFilePlace place =
            runfile::placeTempFile("print 1;\n", UserFolders({dir.path(), {}, {}, runtime}));

        const QString runtimeFolder = runtime + QStringLiteral("/velmora");
        if (!currentGone) {
            QVERIFY2(isRunFileName(place.argument), qPrintable(place.argument));
            QCOMPARE(place.path, dir.filePath(QStringLiteral("cwd/")) + place.argument);
            // The bare argument is read back relative to the current folder, which proves it works
            // as a command-line argument there.
            QCOMPARE(fileBytes(place.argument), QByteArray("print 1;\n"));
        } else if (!runtimeBlocked) {
            QCOMPARE(QFileInfo(place.path).absolutePath(), runtimeFolder);
            QVERIFY2(isRunFileName(QFileInfo(place.path).fileName()), qPrintable(place.path));
            // The runtime path holds a blank, so the argument is the absolute path in double
            // quotes.
            QCOMPARE(place.argument, QLatin1Char('"') + place.path + QLatin1Char('"'));
            // Splitting the companion command line gives back the unquoted path as one word after
            // run.bat.
            QCOMPARE(splitCommandLine(runfile::companionCommandLine(runfile::Companion::Run, {}, place.argument)),
                     (QStringList{"run.bat", place.path}));
            QCOMPARE(fileBytes(place.path), QByteArray("print 1;\n"));
        } else {
            QVERIFY(!place.ok());
            // The failure message has exactly one line per place that was refused. The second line
            // names the .cache path under the base folder, which shows the cache fallback was
            // tried.
            const QStringList lines = place.error.split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith(QStringLiteral("The current folder: ")), qPrintable(lines[0]));
            QVERIFY2(lines[1].contains(dir.filePath(QStringLiteral(".cache"))), qPrintable(lines[1]));
        }
        // In every row, ok() is true exactly when error is empty.
        QVERIFY(place.ok() == place.error.isEmpty());
    }

    // The run file for a folder the command line does not run in is named by its full path.
    void fileArgument()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("a b"));
        const CurrentFolder current(dir.filePath(QStringLiteral("a b")));
        // The file lies in the current folder "a b", so only its name is returned, even though the
        // folder's own name has a blank.
        QCOMPARE(runfile::fileArgument(dir.filePath(QStringLiteral("a b/VMR.abcdef.TMP"))),
                 QStringLiteral("VMR.abcdef.TMP"));
        // A file outside the current folder is named by its absolute path, which is not quoted
        // here.
        QCOMPARE(runfile::fileArgument(dir.filePath(QStringLiteral("VMR.abcdef.TMP"))),
                 dir.filePath(QStringLiteral("VMR.abcdef.TMP")));
        // Changing folders directly is fine here: the CurrentFolder guard still restores the
        // original folder when the test ends.
        QDir::setCurrent(dir.path());
        // The same file seen from the parent folder: its path holds "a b", so it comes back in
        // double quotes.
        QCOMPARE(runfile::fileArgument(dir.filePath(QStringLiteral("a b/VMR.abcdef.TMP"))),
                 QLatin1Char('"') + dir.filePath(QStringLiteral("a b/VMR.abcdef.TMP")) + QLatin1Char('"'));
    }

    // A folder the user may not write: the file goes to the runtime folder.
    void readOnlyCurrentFolder()
    {
        QTemporaryDir own;
        // Root may write to a 0555 folder anyway, so the case is meaningful only for an ordinary
        // user. As root it prepares the folders, reruns itself as nobody, and afterwards checks
        // that no run file was left in cwd.
        if (::geteuid() == 0) {
            prepareReadOnlyCurrentFolder(own.path(), true);
            const OrdinaryUser::Run run = OrdinaryUser::rerunCurrentTestAsNobody({OrdinaryUser::SharedFolderVariable + own.path()});
            VERIFY_RERUN(run, "setpriv is needed to run this case as an ordinary user");
            QVERIFY(runFilesIn(own.filePath(QStringLiteral("cwd"))).isEmpty());
            return;
        }
        // In the rerun this is the folder prepared by root. It is empty when an ordinary user runs
        // the case directly, and then the case prepares its own temporary folder.
        QString base = OrdinaryUser::sharedFolder();
        if (base.isEmpty()) {
            base = own.path();
            prepareReadOnlyCurrentFolder(base, false);
        }
        // Lets the temporary folder go again when this user made it read-only.
        const auto restore = qScopeGuard([&] {
            // Undoes the 0555 only on the folder this process prepared itself, never on one root
            // handed over.
            if (base == own.path())
                ::chmod(QFile::encodeName(base + QStringLiteral("/cwd")).constData(), 0755);
        });
        const QString cache = base + QStringLiteral("/cache");
        runfile::TempFilePlace place;
        {
            // Scoped so that the old current folder is back before the checks below resolve any
            // paths.
            const CurrentFolder current(base + QStringLiteral("/cwd"));
            place = runfile::placeTempFile("new\n", UserFolders({base, {}, cache, {}}));
        }
        // No runtime folder is given and cwd refuses the file, so it goes to the velmora folder
        // under the given cache folder.
        QCOMPARE(QFileInfo(place.path).absolutePath(), cache + QStringLiteral("/velmora"));
        // The cache path has no blank, so the argument is the bare absolute path without quotes.
        QCOMPARE(place.argument, place.path);
        QCOMPARE(fileBytes(place.path), QByteArray("new\n"));
    }

    // Another user's link named like the run file in a shared, sticky folder: the victim's run
    // writes a file of its own there, and the file the link points at keeps its bytes.
    void linkInSharedFolderRedirectsNothing()
    {
        QTemporaryDir own;
        // The case needs two users. As root it builds the shared folder and the link, then reruns
        // itself as nobody, the victim.
        if (::geteuid() == 0) {
            prepareSharedFolderWithLink(own.path());
            const OrdinaryUser::Run run = OrdinaryUser::rerunCurrentTestAsNobody({OrdinaryUser::SharedFolderVariable + own.path()});
            VERIFY_RERUN(run, "setpriv is needed to run this case as an ordinary user");
            return;
        }
        const QString base = OrdinaryUser::sharedFolder();
        if (base.isEmpty())
            QSKIP("the case needs a second user: run it as root");
        const QString shared = base + QStringLiteral("/shared");
        runfile::TempFilePlace place;
        {
            const CurrentFolder current(shared);
            // Run from inside the shared folder, where the link named VMR.TMP already sits.
            place = runfile::placeTempFile("print 'mine';\n", UserFolders({base, {}, {}, {}}));
        }
        QVERIFY2(place.ok(), qPrintable(place.error));
        // The file is still placed in the shared folder, under a name of its own beside the link.
        QCOMPARE(QFileInfo(place.path).absolutePath(), shared);
        QCOMPARE(fileBytes(place.path), QByteArray("print 'mine';\n"));
        // The file is owned by the running user, so it is newly created and not the link's target.
        QCOMPARE(QFileInfo(place.path).ownerId(), ::geteuid());
        QCOMPARE(fileBytes(base + QStringLiteral("/victim/precious")), QByteArray("precious\n"));
        // The link is left where it was.
        QVERIFY(QFileInfo(shared + QStringLiteral("/VMR.TMP")).isSymLink());
        QString error;
        // Removes the run's own file; in the sticky folder only its owner may do so.
        QVERIFY2(runfile::removeTempFile(place.path, &error), qPrintable(error));
    }

    // The real perl checks a single-byte script with a here-document, written as a run file
    // and named by an absolute path with a blank, through the shipped syntax.bat.
    void perlAcceptsSingleByteHereDocument()
    {
        const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
        if (perl.isEmpty())
            QSKIP("perl is not installed");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("run time")));
        const QString path = dir.filePath(QStringLiteral("run time/VMR.abcdef.TMP"));
        const QByteArray text = "my $s = <<END;\r\ncaf\xc3\xa9 \xc3\xbf\r\nEND\r\n"
                                "die 'wrong length' unless length($s) == 7;\r\nprint $s;";
        // With all CR dropped and each multibyte sequence turned into one byte, the here-document
        // is "caf", a byte, a blank, a byte and LF: 7 bytes, which the script checks with length.
        // Left as UTF-8 it would be 9 bytes and the script would die.
        const QByteArray bytes = runfile::tempFileBytes(text, SingleByte);
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.contains("caf\xe9 \xff\n"));
        const runfile::NewFile written = runfile::writeNewFile(path, bytes);
        QVERIFY2(written.ok(), qPrintable(written.error));

        QProcess check;
        // perl reports "syntax OK" on stderr, so the channels are merged to catch it. Standard
        // input is the null device so nothing waits for input.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.setStandardInputFile(QProcess::nullDevice());
        // The path holds the blank of "run time", so it is passed quoted, as placeTempFile would
        // name it.
        const QString line = runfile::companionCommandLine(runfile::Companion::Syntax, {}, quoteArgument(path));
        QStringList words = splitCommandLine(line);
        QCOMPARE(words.takeFirst(), QStringLiteral("syntax.bat"));
        // The shipped syntax.bat is run through sh with the remaining words, so quoting and
        // splitting decide what the script receives as the file.
        check.start(QStringLiteral("sh"), QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/dist/syntax.bat")} + words);
        QVERIFY(check.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(check.readAll());
        // perl -c prints the file name followed by " syntax OK".
        QVERIFY2(output.contains(path + QStringLiteral(" syntax OK")), qPrintable(output));

        // syntax.bat has removed the run file when perl ended.
        QVERIFY(!QFileInfo::exists(path));
        // The file is written again because syntax.bat removed it; writeNewFile would fail with
        // EEXIST if it were still there.
        QVERIFY(runfile::writeNewFile(path, bytes).ok());
        QProcess run;
        run.start(perl, {path});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        // The printed here-document shows the single bytes reached perl unchanged.
        QCOMPARE(run.readAllStandardOutput(), QByteArray("caf\xe9 \xff\n"));
    }

    void companionCommandLines()
    {
        // Program name, each switch, then the file argument, all joined by single blanks; an
        // argument that is already quoted is passed through as it is.
        QCOMPARE(runfile::companionCommandLine(runfile::Companion::Run, {}, "VMR.TMP"), QStringLiteral("run.bat VMR.TMP"));
        QCOMPARE(runfile::companionCommandLine(runfile::Companion::Debug, {"-T"}, "VMR.TMP"),
                 QStringLiteral("debug.bat -T VMR.TMP"));
        QCOMPARE(runfile::companionCommandLine(runfile::Companion::Syntax, {"-w", "-T"}, "\"/a b/VMR.TMP\""),
                 QStringLiteral("syntax.bat -w -T \"/a b/VMR.TMP\""));
    }

    void switchedCommandLine_data()
    {
        QTest::addColumn<bool>("unsafe");
        QTest::addColumn<bool>("taint");
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("scriptSwitches");
        QTest::addColumn<QString>("line");
        const QStringList none;
        QTest::newRow("nothing: two blanks") << false << false << false << "" << none << "run.bat  VMR.TMP";
        QTest::newRow("-w only: two blanks after it") << false << false << true << "" << none << "run.bat -w  VMR.TMP";
        QTest::newRow("all three and typed text") << true << true << true << "-s" << none << "run.bat -U -T -w -s VMR.TMP";
        QTest::newRow("typed text unchanged") << false << false << false << " -l  -x " << none << "run.bat  -l  -x  VMR.TMP";
        QTest::newRow("-U and -w, no -T") << true << false << true << "-c" << none << "run.bat -U -w -c VMR.TMP";
        QTest::newRow("-T only") << false << true << false << "" << none << "run.bat -T  VMR.TMP";
        QTest::newRow("file in the runtime folder") << false << false << true << "" << none
                                                    << "run.bat -w  /run/velmora/VMR.TMP";
        // The #! switches come before -U, -T and -w, and those come before the user's typed text.
        QTest::newRow("#! switches before the user's") << false << false << true << "-l" << QStringList{"-T", "-X"}
                                                        << "run.bat -T -X -w -l VMR.TMP";
        QTest::newRow("#! switches the user gave are not repeated")
            << false << true << false << " -X " << QStringList{"-w", "-T", "-X"} << "run.bat -w -T  -X  VMR.TMP";
        QTest::newRow("#! switches, nothing else") << false << false << false << "" << QStringList{"-t"}
                                                   << "run.bat -t  VMR.TMP";
    }
    void switchedCommandLine()
    {
        QFETCH(bool, unsafe);
        QFETCH(bool, taint);
        QFETCH(bool, warnings);
        QFETCH(QString, other);
        QFETCH(QStringList, scriptSwitches);
        QFETCH(QString, line);
        // The file is the last blank-separated word of the expected line, for example
        // "/run/velmora/VMR.TMP".
        const QString file = line.section(QLatin1Char(' '), -1);
        // The first argument holds, in order, the unsafe, taint and warnings boxes and the typed
        // switches.
        QCOMPARE(runfile::switchedCommandLine({unsafe, taint, warnings, other}, scriptSwitches, file), line);
    }

    void compileCommandLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("arguments");
        // With no name yet the program name keeps its trailing blank and no argument follows.
        QTest::newRow("no name yet") << "" << "perl2exe.exe " << QStringList{};
        QTest::newRow("Untitled") << "Untitled" << "perl2exe.exe Untitled" << QStringList{"Untitled"};
        QTest::newRow("plain path") << "/home/u/x.pl" << "perl2exe.exe /home/u/x.pl" << QStringList{"/home/u/x.pl"};
        QTest::newRow("blanks: one argument") << "/home/u/my scripts/a b.pl" << "perl2exe.exe \"/home/u/my scripts/a b.pl\""
                                              << QStringList{"/home/u/my scripts/a b.pl"};
        // A name with a blank or a quote is put in double quotes, and each inner quote is escaped
        // with a backslash.
        QTest::newRow("quote in name") << "/tmp/say \"hi\".pl" << "perl2exe.exe \"/tmp/say \\\"hi\\\".pl\""
                                       << QStringList{"/tmp/say \"hi\".pl"};
    }
    void compileCommandLine()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        QFETCH(QStringList, arguments);
        QCOMPARE(runfile::compileCommandLine(path), line);
        // Splitting the line again must give back the original path as exactly one argument.
        QCOMPARE(splitCommandLine(line).mid(1), arguments);
    }

    // The shipped programs.map must know every program these commands name; an unmapped one
    // would be looked for on the PATH and not be found.
    void shippedMapNamesEveryProgram_data()
    {
        QTest::addColumn<QString>("commandLine");
        // The trailing blank in "command.com " and the like does not change the first word that is
        // looked up.
        for (const char *line : {"run.bat VMR.TMP", "debug.bat VMR.TMP", "syntax.bat VMR.TMP", "perl2exe.exe x.pl",
                                 "command.com ", "notepad.exe ", "write.exe "})
            QTest::newRow(line) << QString::fromLatin1(line);
    }
    void shippedMapNamesEveryProgram()
    {
        QFETCH(QString, commandLine);
        const ProgramMap map = ProgramMap::load(QStringLiteral(VELMORA_SOURCE_DIR "/dist/programs.map"));
        // Each program must have at least one alternative in the shipped map.
        QVERIFY(!map.alternatives(splitCommandLine(commandLine).constFirst()).isEmpty());
    }
};

// Runs with a QCoreApplication, since none of these cases needs widgets.
QTEST_GUILESS_MAIN(TestRunFile)
#include "tst_runfile.moc"
