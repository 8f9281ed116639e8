/*
 * Tests recovery copies. It checks the file format (fileBytes, parse, parseHeader), the file names
 * (fileName, ownerOf, setAsideName), RecoverySchedule's timing, and how RecoveryFolder claims
 * copies left by editors that have ended. The folder tests work in a temporary directory whose
 * state folder is "state". They write files by hand for live, ended, claimed, temporary and
 * damaged cases, then call claimAbandoned with a lambda that decides which pids count as running.
 * main also serves as a helper process: when an environment variable is set, it only waits for its
 * stdin to close, and runningEditor uses this as a second process of the same program.
 */
#include "document/recoverycopy.h"
#include "document/recoveryfolder.h"
#include "document/recoveryschedule.h"
#include "endedpid.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <sys/stat.h>

// Registering TextFileFormat lets it be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(TextFileFormat)

namespace {

using Kind = RecoveryCopy::Kind;

// A fixed header lets the damage rows find its serialized fields, such as "pid=4242", in the bytes
// and replace them.
RecoveryHeader sampleHeader()
{
    RecoveryHeader header;
    header.scriptPath = QStringLiteral("/home/u/s.pl");
    header.pid = 4242;
    header.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    return header;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // Returns a "<missing>" marker when the file cannot be opened, so a comparison fails with
    // visible text rather than matching empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A home whose state folder is the temporary folder's "state".
UserFolders foldersIn(const QTemporaryDir &dir)
{
    // The first field is the home folder and the fifth is the state folder; the fields in between
    // are left empty.
    return UserFolders({dir.path(), {}, {}, {}, dir.filePath(QStringLiteral("state"))});
}

} // namespace

class TestRecoveryCopy : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<TextFileFormat>("format");
        QTest::addColumn<bool>("onDisk");
        QTest::addColumn<QByteArray>("text");
        using E = TextFileFormat::Encoding;
        using L = TextFileFormat::LineEnds;
        // The text keeps its CRLF even though the format says LF, since parse must return the text
        // bytes unchanged whatever the format.
        QTest::newRow("utf-8, lf") << "/home/u/s.pl" << TextFileFormat{E::Utf8, L::Lf} << true
                                   << QByteArray("print 1;\r\nprint 2;\r\n");
        // A newline, a CR, a percent sign and non-ASCII characters in the path must survive a
        // header that is split into lines.
        QTest::newRow("newline, percent and non-ASCII in the path")
            << QString::fromUtf8("/tmp/a\nb\r%41/ü€ x.pl") << TextFileFormat{E::Windows1252, L::CrLf} << true
            << QByteArray("caf\xc3\xa9\r\n\r\n\xe2\x82\xac");
        QTest::newRow("untitled, empty text") << "Untitled" << TextFileFormat{} << false << QByteArray();
        // Text after the empty line that only looks like a header must still come back as text.
        QTest::newRow("text that looks like a header")
            << "/s.pl" << TextFileFormat{} << false << QByteArray("VELMORA-RECOVERY 1\npath=x\n\n\n");
    }
    void roundTrip()
    {
        QFETCH(QString, path);
        QFETCH(TextFileFormat, format);
        QFETCH(bool, onDisk);
        QFETCH(QByteArray, text);
        RecoveryHeader header = sampleHeader();
        header.scriptPath = path;
        header.format = format;
        if (onDisk)
            header.diskStamp = {true, 12, 1700000000123456789, 2049, 77};
        const QByteArray bytes = RecoveryCopy::fileBytes(header, text);

        const std::optional<RecoveryCopy::Contents> parsed = RecoveryCopy::parse(bytes);
        QVERIFY(parsed);
        QCOMPARE(parsed->utf8Text, text);
        const RecoveryHeader &back = parsed->header;
        QCOMPARE(back.scriptPath, path);
        QVERIFY(back.format == format);
        QVERIFY(back.diskStamp == header.diskStamp);
        QCOMPARE(back.pid, header.pid);
        QCOMPARE(back.time, header.time);
        // The header records the text length in bytes.
        QCOMPARE(back.textSize, qint64(text.size()));
        // The header alone, as the folder reads it to list copies.
        QVERIFY(RecoveryCopy::parseHeader(bytes.left(RecoveryCopy::MaxHeaderBytes)));
    }

    // A file cut short or changed by hand is not taken for a copy; a damaged header is refused
    // already when the folder lists the copies.
    void damagedIsRejected_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        // inHeader marks damage in the header, which parseHeader must also refuse; damage only in
        // the text fails parse but still leaves a readable header.
        QTest::addColumn<bool>("inHeader");
        // "\n\n" is the empty line after the header, so these two rows change only the text, which
        // then no longer matches "size=3".
        QTest::newRow("text cut short") << QByteArray("\n\nabc") << QByteArray("\n\nab") << false;
        QTest::newRow("text longer") << QByteArray("\n\nabc") << QByteArray("\n\nabcd") << false;
        QTest::newRow("other magic") << QByteArray("VELMORA-RECOVERY 1") << QByteArray("VELMORA-RECOVERY 2") << true;
        QTest::newRow("key missing") << QByteArray("pid=4242\n") << QByteArray() << true;
        QTest::newRow("key twice") << QByteArray("pid=4242\n") << QByteArray("pid=4242\npid=4242\n") << true;
        QTest::newRow("unknown key") << QByteArray("pid=4242\n") << QByteArray("pid=4242\nx=1\n") << true;
        QTest::newRow("bad encoding") << QByteArray("encoding=utf-8") << QByteArray("encoding=latin-9") << true;
        QTest::newRow("bad pid") << QByteArray("pid=4242") << QByteArray("pid=-1") << true;
        QTest::newRow("bad size") << QByteArray("size=3") << QByteArray("size=x") << true;
        // A size no text could have is already refused in the header, as is one that overflows 64
        // bits.
        QTest::newRow("size beyond any text") << QByteArray("size=3") << QByteArray("size=9223372036854775807") << true;
        QTest::newRow("size past 64 bits") << QByteArray("size=3") << QByteArray("size=18446744073709551616") << true;
        QTest::newRow("negative file size") << QByteArray("disk=none") << QByteArray("disk=-5 1 2 3") << true;
        QTest::newRow("bad time") << QByteArray("time=2026") << QByteArray("time=x2026") << true;
        // Removing one newline removes the empty line that ends the header.
        QTest::newRow("no empty line") << QByteArray("\n\nabc") << QByteArray("\nabc") << true;
    }
    void damagedIsRejected()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, inHeader);
        // The text "abc" gives the header "size=3", which the rows replace.
        QByteArray bytes = RecoveryCopy::fileBytes(sampleHeader(), "abc");
        QVERIFY(RecoveryCopy::parse(bytes));
        // Checks that the pattern is present; otherwise replace would do nothing and the row would
        // test an intact file.
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
        QVERIFY(!RecoveryCopy::parse(bytes));
        // parseHeader succeeds exactly when the damage lies only in the text.
        QCOMPARE(RecoveryCopy::parseHeader(bytes).has_value(), !inHeader);
    }

    void owner_data()
    {
        QTest::addColumn<QString>("name");
        // Rows with pid 0 are names for which ownerOf must return nothing.
        QTest::addColumn<qint64>("pid"); // 0: not a file of ours
        QTest::addColumn<bool>("temporary");
        QTest::newRow("live copy") << RecoveryCopy::fileName(812, QStringLiteral("k2j4"), Kind::Live) << 812LL << false;
        QTest::newRow("claimed copy") << RecoveryCopy::fileName(9, RecoveryCopy::newToken(), Kind::Claimed) << 9LL
                                      << false;
        // Both hidden ".tmp" naming forms give owner 812, marked temporary.
        QTest::newRow("temporary of a write") << ".812-k2j4.recovery.812-x1y2.tmp" << 812LL << true;
        QTest::newRow("temporary of an older version") << ".812-k2j4.recovery.x1y2.tmp" << 812LL << true;
        // A set-aside name has no owner, so it is never claimed.
        QTest::newRow("set aside") << RecoveryCopy::setAsideName(QStringLiteral("812-k2j4.claimed")) << 0LL << false;
        QTest::newRow("hidden, not temporary") << ".812-k2j4.recovery" << 0LL << false;
        QTest::newRow("temporary suffix, not hidden") << "812-k2j4.recovery.x1y2.tmp" << 0LL << false;
        QTest::newRow("other file") << "notes.txt" << 0LL << false;
        // A pid of 0, or one too large to fit, is refused.
        QTest::newRow("pid 0") << "0-k2j4.recovery" << 0LL << false;
        QTest::newRow("pid too large") << "99999999999999999999-a.recovery" << 0LL << false;
    }
    void owner()
    {
        QFETCH(QString, name);
        QFETCH(qint64, pid);
        QFETCH(bool, temporary);
        const std::optional<RecoveryCopy::Owner> owner = RecoveryCopy::ownerOf(name);
        // An owner is expected exactly when the row gives a nonzero pid.
        QCOMPARE(owner.has_value(), pid != 0);
        if (owner) {
            QCOMPARE(owner->pid, pid);
            QCOMPARE(owner->temporary, temporary);
        }
    }

    // Quiet time 2000 ms, longest delay 10000 ms. "c" is a change, "w" a copy taken (clear);
    // each step is "<time><c|w>"; due is what the schedule says after the last step (-1: none).
    void schedule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<qint64>("due");
        QTest::newRow("nothing changed") << "" << -1LL;
        QTest::newRow("one change") << "100c" << 2100LL;
        // The change at 1500 pushes the due time to 1500 + 2000 = 3500.
        QTest::newRow("a later change moves it") << "0c 1500c" << 3500LL;
        // Changes 1500 ms apart never leave 2000 ms of quiet, so the due time is capped at the
        // first change plus 10000, which is 10000.
        QTest::newRow("steady typing: the longest delay") << "0c 1500c 3000c 4500c 6000c 7500c 9000c" << 10000LL;
        // Taking a copy clears the pending change, so nothing is due.
        QTest::newRow("copy taken") << "0c 1500c 2000w" << -1LL;
        // After the copy at 10000, the first change is at 10500, so the cap is 20500; the quiet
        // time after the last change would give 21500, so the cap wins.
        QTest::newRow("longest delay counts from the first change after a copy")
            << "0c 10000w 10500c 12000c 13500c 15000c 16500c 18000c 19500c" << 20500LL;
    }
    void schedule()
    {
        QFETCH(QString, steps);
        QFETCH(qint64, due);
        RecoverySchedule schedule(2000, 10000);
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // chopped(1) drops the letter. A "w" step's time is parsed too, but clear() takes no
            // time.
            const qint64 at = step.chopped(1).toLongLong();
            if (step.endsWith(QLatin1Char('c')))
                schedule.changed(at);
            else
                schedule.clear();
        }
        // value_or(-1) turns "nothing due" into the -1 the rows use.
        QCOMPARE(schedule.due().value_or(-1), due);
    }

    // Only copies whose owner has ended are claimed; live ones, this editor's own and files of
    // others stay as they are; temporary files of ended writers go.
    void claimsAbandonedCopies()
    {
        QTemporaryDir dir;
        const RecoveryFolder folder(foldersIn(dir));
        // Writing a throwaway copy creates the folder; an empty string means the write succeeded.
        QVERIFY(folder.write(QStringLiteral("x"), "x").isEmpty()); // makes the folder
        const qint64 own = 100, live = 200, ended = 300;
        const QString endedCopy = RecoveryCopy::fileName(ended, QStringLiteral("aaaa"), Kind::Live);
        // Kept by "Later" in an editor that has ended since: offered again.
        const QString endedClaim = RecoveryCopy::fileName(ended, QStringLiteral("hhhh"), Kind::Claimed);
        const QByteArray endedBytes = RecoveryCopy::fileBytes(sampleHeader(), "text");
        // These must survive the claim: a live editor's Live and Claimed copies, this editor's own
        // copy, and a file that is not a copy.
        const QStringList staying = {RecoveryCopy::fileName(live, QStringLiteral("bbbb"), Kind::Live),
                                     RecoveryCopy::fileName(own, QStringLiteral("cccc"), Kind::Live),
                                     RecoveryCopy::fileName(live, QStringLiteral("dddd"), Kind::Claimed),
                                     QStringLiteral("notes.txt")};
        writeBytes(folder.filePath(endedCopy), endedBytes);
        writeBytes(folder.filePath(endedClaim), endedBytes);
        for (const QString &name : staying)
            writeBytes(folder.filePath(name), endedBytes);
        // The temporary file of ended writer 300 should be removed, while the one of live writer
        // 200 should stay.
        writeBytes(folder.filePath(QStringLiteral(".300-ffff.recovery.300-k2.tmp")), "half");
        writeBytes(folder.filePath(QStringLiteral(".200-gggg.recovery.200-k2.tmp")), "being written");

        const RecoveryFolder::Abandoned abandoned =
            folder.claimAbandoned(own, [&](qint64 pid) { return pid == live || pid == own; });
        const QList<RecoveryFolder::Claimed> &claimed = abandoned.copies;
        QVERIFY(abandoned.damaged.isEmpty());

        // Both of the ended editor's files, the Live one and the Claimed one, are claimed.
        QCOMPARE(claimed.size(), 2);
        for (const RecoveryFolder::Claimed &copy : claimed) {
            QCOMPARE(copy.header.scriptPath, sampleHeader().scriptPath);
            QCOMPARE(readBytes(copy.file), endedBytes);
            // Claiming renames a file so it carries the claimer's pid and ends in ".claimed", with
            // its bytes unchanged.
            QCOMPARE(RecoveryCopy::ownerOf(QFileInfo(copy.file).fileName())->pid, own);
            QVERIFY(copy.file.endsWith(QLatin1String(".claimed")));
        }
        QVERIFY(!QFile::exists(folder.filePath(endedCopy)));
        QVERIFY(!QFile::exists(folder.filePath(endedClaim)));
        for (const QString &name : staying)
            QVERIFY2(QFile::exists(folder.filePath(name)), qPrintable(name));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral(".300-ffff.recovery.300-k2.tmp"))));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral(".200-gggg.recovery.200-k2.tmp"))));
        // Claimed once: the claimer is running now, so nobody else claims it again.
        QVERIFY(folder.claimAbandoned(own + 1, [&](qint64 pid) { return pid == own || pid == live; }).copies.isEmpty());
    }

    // A copy of an ended editor that cannot be restored is reported once and set aside under a
    // name that is never offered; reading it never blocks.
    void damagedCopiesAreSetAside_data()
    {
        // A null value makes the row create a FIFO instead of a file.
        QTest::addColumn<QByteArray>("bytes"); // null: a FIFO
        QTest::addColumn<QString>("reason");
        const QByteArray whole = RecoveryCopy::fileBytes(sampleHeader(), "text");
        QTest::newRow("a FIFO") << QByteArray() << "pipe";
        QTest::newRow("text cut short") << whole.chopped(1) << "not a complete recovery copy";
        QTest::newRow("a size no text has") << QByteArray(whole).replace("size=4", "size=9223372036854775807")
                                            << "not a complete recovery copy";
        // The header's first line alone, with no fields and no text.
        QTest::newRow("header only") << QByteArray("VELMORA-RECOVERY 1\n") << "not a complete recovery copy";
    }
    void damagedCopiesAreSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const RecoveryFolder folder(foldersIn(dir));
        QVERIFY(folder.write(QStringLiteral("x"), "x").isEmpty()); // makes the folder
        // endedPid gives the pid of a process that has ended, so the Claimed copy is offered for
        // claiming.
        const QString name = RecoveryCopy::fileName(endedPid(), QStringLiteral("aaaa"), Kind::Claimed);
        if (bytes.isNull())
            QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0600), 0);
        else
            writeBytes(folder.filePath(name), bytes);
        const auto nobodyRuns = [](qint64) { return false; };

        const RecoveryFolder::Abandoned abandoned = folder.claimAbandoned(1, nobodyRuns);
        QVERIFY(abandoned.copies.isEmpty());
        QCOMPARE(abandoned.damaged.size(), 1);
        const RecoveryFolder::SetAside &aside = abandoned.damaged.first();
        // The file is set aside under setAsideName in the same folder.
        QCOMPARE(aside.file, folder.filePath(RecoveryCopy::setAsideName(name)));
        QVERIFY2(aside.reason.contains(reason), qPrintable(aside.reason));
        QVERIFY(!QFileInfo::exists(folder.filePath(name)));
        QVERIFY(QFileInfo(aside.file).exists());
        // A set-aside file keeps its bytes; a FIFO has no bytes to compare.
        if (!bytes.isNull())
            QCOMPARE(readBytes(aside.file), bytes);

        // A second claim reports nothing, because the set-aside name is not offered again.
        const RecoveryFolder::Abandoned again = folder.claimAbandoned(2, nobodyRuns);
        QVERIFY(again.copies.isEmpty());
        QVERIFY(again.damaged.isEmpty());
        // Restoring it by its name does not block either.
        const RecoveryFolder::Read read = RecoveryFolder::read(aside.file);
        QVERIFY(!read.contents);
        // The error starts with the file path followed by ": ".
        QVERIFY2(read.error.startsWith(aside.file + QStringLiteral(": ")), qPrintable(read.error));
    }

    // Two editors starting together: every copy is claimed by exactly one of them.
    void concurrentClaimsNeverShare()
    {
        QTemporaryDir dir;
        const RecoveryFolder folder(foldersIn(dir));
        QVERIFY(folder.write(QStringLiteral("x"), "x").isEmpty());
        // 200 copies of ended pid 300, each holding its own index as text, so a copy claimed twice
        // would show up as a duplicate text.
        const int copies = 200;
        for (int i = 0; i < copies; ++i)
            writeBytes(folder.filePath(RecoveryCopy::fileName(300, QString::number(i), Kind::Live)),
                       RecoveryCopy::fileBytes(sampleHeader(), QByteArray::number(i)));
        // Both claimers count as running, so neither takes the files the other has just claimed.
        const auto running = [](qint64 pid) { return pid == 1 || pid == 2; };
        // Both threads share the same const folder object; result() below waits for each one to
        // finish.
        auto first = QtConcurrent::run([&] { return folder.claimAbandoned(1, running); });
        auto second = QtConcurrent::run([&] { return folder.claimAbandoned(2, running); });
        QSet<QByteArray> texts;
        for (const RecoveryFolder::Claimed &copy : first.result().copies + second.result().copies) {
            const RecoveryFolder::Read read = RecoveryFolder::read(copy.file);
            QVERIFY2(read.contents, qPrintable(read.error));
            texts.insert(read.contents->utf8Text);
        }
        // The total equals the number of copies written, so none was lost; the distinct-text count
        // shows none was taken twice.
        QCOMPARE(first.result().copies.size() + second.result().copies.size(), copies);
        QVERIFY(first.result().damaged.isEmpty() && second.result().damaged.isEmpty());
        QCOMPARE(texts.size(), copies);
    }

    // Running means: the process exists and runs a program file of our own name.
    void runningEditor()
    {
        // Checks the test's own pid, the pid of an ended process, and the non-positive pids 0 and
        // -5.
        QVERIFY(isRunningEditor(QCoreApplication::applicationPid()));
        const qint64 gone = endedPid();
        QVERIFY(gone > 0);
        QVERIFY(!isRunningEditor(gone));
        QVERIFY(!isRunningEditor(0));
        QVERIFY(!isRunningEditor(-5));

        QProcess other;
        // sleep gives a pid that exists but runs a different program.
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        QVERIFY2(!isRunningEditor(other.processId()), "another program under a reused pid");

        // Another process of this very program (it waits for its input to end).
        QProcess twin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable set, main only waits for its stdin to end.
        env.insert(QStringLiteral("VELMORA_WAIT_FOR_STDIN"), QStringLiteral("1"));
        twin.setProcessEnvironment(env);
        twin.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(twin.waitForStarted());
        QVERIFY(isRunningEditor(twin.processId()));
        // Closing the write channel ends the twin's stdin, so its read loop stops and it exits.
        twin.closeWriteChannel();
        QVERIFY(twin.waitForFinished());
        other.kill();
        other.waitForFinished();
    }

    // A folder that cannot be written gives a reason naming it, and nothing is left behind.
    void writeToUnwritableFolder()
    {
        RUN_AS_ORDINARY_USER();
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));
        QVERIFY(QDir().mkpath(state + QStringLiteral("/velmora/recovery")));
        // Creates the folder that the test treats as the recovery folder below the state folder,
        // then leaves only read and search permission for the owner.
        QVERIFY(QFile::setPermissions(state + QStringLiteral("/velmora/recovery"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const RecoveryFolder folder(foldersIn(dir));
        const QString error = folder.write(QStringLiteral("1-a.recovery"), "text");
        QVERIFY2(error.contains(folder.path()), qPrintable(error));
        // Hidden files are listed too, so a leftover temporary file would be caught.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // State folder "f" does not exist yet, and the write is expected to create it and succeed.
        const QString made = RecoveryFolder(UserFolders({dir.path(), {}, {}, {}, dir.filePath(QStringLiteral("f"))}))
                                 .write(QStringLiteral("1-a.recovery"), "text");
        writeBytes(dir.filePath(QStringLiteral("g")), "a file where the state folder goes");
        // "g" is a regular file, so no state folder can be made in its place and the write must
        // fail.
        const QString onFile = RecoveryFolder(UserFolders({dir.path(), {}, {}, {}, dir.filePath(QStringLiteral("g"))}))
                                   .write(QStringLiteral("1-a.recovery"), "text");
        QVERIFY2(made.isEmpty(), qPrintable(made)); // a missing state folder is made
        QVERIFY2(!onFile.isEmpty(), "a file in the state folder's place");
    }
};

int main(int argc, char *argv[])
{
    // The twin of runningEditor: a second process of this program that lives until told.
    if (qEnvironmentVariableIsSet("VELMORA_WAIT_FOR_STDIN")) {
        // Reads until end of input, which comes when the parent closes the write channel.
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestRecoveryCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverycopy.moc"
