/*
 * Tests the recent-files list. The list is four entries kept in the Options settings as Recent1 to
 * Recent4, plus a history file, flist.dat, to which each push moves the entry that falls off
 * fourth place. The fixture gives a recording settings store, scripted prompts, a program folder
 * and a per-user data folder. The cases follow the file from the program folder to the per-user
 * copy when the first cannot be written or read, and check what the user is told.
 * HistoryFile::entries is compared with a position-by-position walk over random damaged texts, and
 * Settings::historyLength is checked on stored texts.
 */
#include "settings/settings.h"
#include "document/historyfile.h"
#include "document/recentfiles.h"
#include "ordinaryuser.h"
#include "platform/userfolders.h"
#include "recordingstore.h"
#include "scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <optional>

#include <sys/stat.h>

namespace {

// A settings store, prompts and a program folder for the history file.
struct Fixture {
    // store is declared before settings, which is built on it.
    RecordingStore store;
    Settings settings{store};
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    // The program folder's history file; it does not exist until a case writes it.
    QString historyPath = folder.filePath(QStringLiteral("flist.dat"));
    QTemporaryDir userDir;
    // Where the per-user copy is expected: flist.dat under velmora in the data folder given to
    // UserFolders.
    QString userHistoryPath = userDir.filePath(QStringLiteral("data/velmora/flist.dat"));
    UserFolders userFolders{{userDir.path(), userDir.filePath(QStringLiteral("data")), {}, {}}};

    void storeEntries(const QStringList &entries)
    {
        // Writes Recent1, Recent2 and so on, in order; clearing the log afterwards leaves
        // store.writes with only what the code under test writes.
        for (int n = 1; n <= entries.size(); ++n)
            store.write(QStringLiteral("Options"), keys::recentName(n), entries[n - 1]);
        store.writes.clear();
    }
    QStringList storedEntries() const
    {
        QStringList result;
        // Reads back all four positions; one never written reads as whatever the store gives.
        for (int n = 1; n <= 4; ++n)
            result << store.read(QStringLiteral("Options"), keys::recentName(n));
        return result;
    }
};

std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives nullopt, which the tests turn into "<missing>" with
    // value_or.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Checks that every byte was written.
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entriesOf(const RecentFiles &recent)
{
    return QStringList(recent.entries().begin(), recent.entries().end());
}

// The history read position by position, the slow and obvious way: the oracle for HistoryFile::entries.
QStringList naiveHistoryWalk(const QString &text, int maxEntries)
{
    QStringList result;
    // Entries start after the three-character head "#\r\n"; a text without it loses its first
    // three characters, so "/abc.pl#" yields "c.pl".
    int start = 3;
    // Positions past the end read as a null character and end nothing; starting at 1 means the
    // head's "#" at position 0 never ends an entry.
    for (int pos = 1; pos <= text.size() + 10; ++pos) {
        const QChar c = pos < text.size() ? text.at(pos) : QChar();
        if (c != QLatin1Char('#'))
            continue;
        // A "#" ends an entry only at or after start, and either way the next entry starts three
        // places on. In "#\r\n/x#\r\n/a##\r\n/b#", "/x" ends at 5 (start 8), "/a" at 10 (start
        // 13), and the "#" at 11, before 13, only moves start to 14, where "/b" begins.
        if (pos >= start) {
            // With a limit, the walk stops at the first entry past it; 0 means no limit.
            if (maxEntries != 0 && result.size() == maxEntries)
                break;
            result << text.mid(start, pos - start);
        }
        start = pos + 3;
    }
    return result;
}

// History-like text with the faults real files may have: a missing head, entries without
// "#", "#" inside paths, stray empty lines, lone CR or LF, a cut-off end.
QString randomHistoryText(QRandomGenerator &random)
{
    // The paths include an empty one, "#" inside and at the end, and non-ASCII letters.
    static const QStringList paths = {QStringLiteral("/home/ann/a.pl"), QStringLiteral("Untitled"),
                                      QStringLiteral("C:\\b.pl"), QStringLiteral("x"), QString(),
                                      QStringLiteral("/tmp/odd#name.pl"), QStringLiteral("/tmp/end#"),
                                      QStringLiteral("d\u00e9j\u00e0.pl")};
    QString text;
    // Four texts in five begin with the head.
    if (random.bounded(5) != 0)
        text += QStringLiteral("#\r\n");
    const int pieces = random.bounded(12);
    for (int i = 0; i < pieces; ++i) {
        const QString path = paths.at(random.bounded(paths.size()));
        // Of six equal choices, two write a well-formed entry; the others give an empty line, a
        // path without "#", an entry ending in a lone LF, or a lone "#".
        switch (random.bounded(6)) {
        case 0: text += QStringLiteral("\r\n"); break;
        case 1: text += path + QStringLiteral("\r\n"); break; // no "#"
        case 2: text += path + QStringLiteral("#\n"); break;
        case 3: text += QStringLiteral("#"); break;
        default: text += path + QStringLiteral("#\r\n"); break;
        }
    }
    // Up to three empty lines close the text, as in real files.
    text += QStringLiteral("\r\n").repeated(random.bounded(4));
    // One text in three is then cut to a random shorter length.
    if (!text.isEmpty() && random.bounded(3) == 0)
        text.truncate(random.bounded(text.size()));
    return text;
}

} // namespace

class TstRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void pushes_data();
    void pushes();
    void noteOpenedOrSaved_data();
    void noteOpenedOrSaved();
    void programFolderUnwritable_data();
    void programFolderUnwritable();
    void readOnlyProgramFolder();
    void perUserCopyComesFirst();
    void unwritableEverywhereIsSaidOnce();
    void unreadableHistoryIsNeverWrittenOver_data();
    void unreadableHistoryIsNeverWrittenOver();
    void history_data();
    void history();
    void historyMatchesNaiveWalk();
    void listLength_data();
    void listLength();
};

void TstRecentFiles::pushes_data()
{
    QTest::addColumn<QStringList>("stored");         // Recent1.. as in the store before
    QTest::addColumn<QByteArray>("oldFile");         // null: no history file
    QTest::addColumn<QStringList>("paths");          // pushed in this order
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::addColumn<QStringList>("expectedEntries");

    // Each push puts the displaced fourth entry at the front of the file, after the head, and adds
    // one CRLF at the end, so four pushes from scratch move the four "Untitled" placeholders and
    // leave four empty lines.
    const QByteArray untitledLines = QByteArray("Untitled#\r\n").repeated(4);
    QTest::newRow("fresh installation: four pushes move the placeholders")
        << QStringList() << QByteArray() << QStringList{"/s/1.pl", "/s/2.pl", "/s/3.pl", "/s/4.pl"}
        << "#\r\n" + untitledLines + "\r\n\r\n\r\n\r\n"
        << QStringList{"/s/4.pl", "/s/3.pl", "/s/2.pl", "/s/1.pl"};
    // The fifth push displaces /s/1.pl, the first path pushed, which goes before the placeholders,
    // and a fifth empty line is added.
    QTest::newRow("fresh installation: the fifth push moves the first path")
        << QStringList() << QByteArray()
        << QStringList{"/s/1.pl", "/s/2.pl", "/s/3.pl", "/s/4.pl", "/s/5.pl"}
        << "#\r\n/s/1.pl#\r\n" + untitledLines + "\r\n\r\n\r\n\r\n\r\n"
        << QStringList{"/s/5.pl", "/s/4.pl", "/s/3.pl", "/s/2.pl"};
    // 'C:\b.pl' and then 'C:\c.pl' reach a new file as the fourth entries of two pushes.
    QTest::newRow("two pushes into a new file")
        << QStringList{"C:\\e.pl", "C:\\d.pl", "C:\\c.pl", "C:\\b.pl"} << QByteArray()
        << QStringList{"/s/1.pl", "/s/2.pl"} << QByteArray("#\r\nC:\\c.pl#\r\nC:\\b.pl#\r\n\r\n\r\n")
        << QStringList{"/s/2.pl", "/s/1.pl", "C:\\e.pl", "C:\\d.pl"};
    // The file's old entries follow the new one, and its three trailing empty lines become four.
    QTest::newRow("an existing file grows at the front and by one empty line")
        << QStringList{"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"}
        << QByteArray("#\r\n/old/1.pl#\r\n/old/2.pl#\r\n\r\n\r\n\r\n") << QStringList{"/p/5.pl"}
        << QByteArray("#\r\n/p/4.pl#\r\n/old/1.pl#\r\n/old/2.pl#\r\n\r\n\r\n\r\n\r\n")
        << QStringList{"/p/5.pl", "/p/1.pl", "/p/2.pl", "/p/3.pl"};
    // The list keeps /p/1.pl twice and the file gains it a second time: nothing is deduplicated.
    QTest::newRow("duplicates are pushed again")
        << QStringList{"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/1.pl"}
        << QByteArray("#\r\n/p/1.pl#\r\n\r\n") << QStringList{"/p/9.pl"}
        << QByteArray("#\r\n/p/1.pl#\r\n/p/1.pl#\r\n\r\n\r\n")
        << QStringList{"/p/9.pl", "/p/1.pl", "/p/2.pl", "/p/3.pl"};
    // "" and "1" load as "Untitled"; the push moves the fourth, "", into the file as "Untitled",
    // and the store then holds the placeholder's text.
    QTest::newRow("stored \"\" and \"1\" are placeholders")
        << QStringList{"/p/1.pl", "1", "/p/3.pl", ""} << QByteArray() << QStringList{"/p/9.pl"}
        << QByteArray("#\r\nUntitled#\r\n\r\n")
        << QStringList{"/p/9.pl", "/p/1.pl", "Untitled", "/p/3.pl"};
    // A zero-length file is written like a new one: head, entry, one empty line.
    QTest::newRow("an empty file counts like a missing one")
        << QStringList{"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"} << QByteArray("") << QStringList{"/p/5.pl"}
        << QByteArray("#\r\n/p/4.pl#\r\n\r\n") << QStringList{"/p/5.pl", "/p/1.pl", "/p/2.pl", "/p/3.pl"};
    // "#\r" is shorter than the head "#\r\n" and is replaced rather than extended.
    QTest::newRow("a file shorter than the head is replaced whole")
        << QStringList{"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"} << QByteArray("#\r") << QStringList{"/p/5.pl"}
        << QByteArray("#\r\n/p/4.pl#\r\n\r\n") << QStringList{"/p/5.pl", "/p/1.pl", "/p/2.pl", "/p/3.pl"};
    // Bytes that are not UTF-8 are read as Latin-1 and written back as UTF-8: é becomes C3 A9, à
    // C3 A0, and the stored ü C3 BC.
    QTest::newRow("an old Latin-1 file is rewritten as UTF-8")
        << QStringList{"/p/1.pl", "/p/2.pl", "/p/3.pl", QString::fromUtf8("/p/\u00fc.pl")}
        << QByteArray("#\r\n/old/d\xe9j\xe0.pl#\r\n\r\n") << QStringList{"/p/5.pl"}
        << QByteArray("#\r\n/p/\xc3\xbc.pl#\r\n/old/d\xc3\xa9j\xc3\xa0.pl#\r\n\r\n\r\n")
        << QStringList{"/p/5.pl", "/p/1.pl", "/p/2.pl", "/p/3.pl"};
}

void TstRecentFiles::pushes()
{
    QFETCH(QStringList, stored);
    QFETCH(QByteArray, oldFile);
    QFETCH(QStringList, paths);
    QFETCH(QByteArray, expectedFile);
    QFETCH(QStringList, expectedEntries);

    Fixture f;
    f.storeEntries(stored);
    // A null oldFile means no file; QByteArray("") is not null, so it is written as a zero-length
    // file.
    if (!oldFile.isNull())
        writeFile(f.historyPath, oldFile);
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);
    recent.load();
    // The spy is made after load, so only the pushes count, one entriesChanged each.
    QSignalSpy changed(&recent, &RecentFiles::entriesChanged);

    for (const QString &path : paths)
        recent.pushRecent(path);

    // The bytes are compared whole, so the head and every trailing CRLF count.
    QCOMPARE(fileBytes(f.historyPath).value_or("<missing>"), expectedFile);
    QCOMPARE(entriesOf(recent), expectedEntries);
    QCOMPARE(f.storedEntries(), expectedEntries);
    QCOMPARE(changed.count(), paths.size());
    QVERIFY(f.prompts.messages.isEmpty());
}

void TstRecentFiles::noteOpenedOrSaved_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pushed");

    // Paths already among the four, the placeholder included, are not pushed; the comparison is
    // case-sensitive, so "/p/A.pl" is new.
    QTest::newRow("the first entry") << QStringLiteral("/p/a.pl") << false;
    QTest::newRow("the fourth entry") << QStringLiteral("/p/d.pl") << false;
    QTest::newRow("the placeholder") << QStringLiteral("Untitled") << false;
    QTest::newRow("differs in case only") << QStringLiteral("/p/A.pl") << true;
    QTest::newRow("a new path") << QStringLiteral("/p/e.pl") << true;
}

void TstRecentFiles::noteOpenedOrSaved()
{
    QFETCH(QString, path);
    QFETCH(bool, pushed);

    Fixture f;
    // The third entry is stored as "", which loads as "Untitled".
    const QStringList before{"/p/a.pl", "/p/b.pl", "", "/p/d.pl"};
    f.storeEntries(before);
    const QByteArray oldFile = "#\r\n/old.pl#\r\n\r\n";
    writeFile(f.historyPath, oldFile);
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);
    recent.load();
    QSignalSpy changed(&recent, &RecentFiles::entriesChanged);

    recent.noteOpenedOrSaved(path);

    const QStringList loaded{"/p/a.pl", "/p/b.pl", "Untitled", "/p/d.pl"};
    if (pushed) {
        // The push moves the fourth entry, /p/d.pl, in front of the file's old entry, and the path
        // becomes first.
        QCOMPARE(fileBytes(f.historyPath).value_or("<missing>"), "#\r\n/p/d.pl#\r\n/old.pl#\r\n\r\n\r\n");
        QCOMPARE(entriesOf(recent), (QStringList{path, "/p/a.pl", "/p/b.pl", "Untitled"}));
        QCOMPARE(changed.count(), 1);
    } else {
        // Even a path that is fourth is not moved up: the list, the file and the signal count stay
        // as they were.
        QCOMPARE(fileBytes(f.historyPath).value_or("<missing>"), oldFile);
        QCOMPARE(entriesOf(recent), loaded);
        QCOMPARE(changed.count(), 0);
        // The four are stored again as they are (a placeholder as its text).
        QCOMPARE(f.store.writes, (QStringList{"Options/Recent1=/p/a.pl", "Options/Recent2=/p/b.pl",
                                              "Options/Recent3=Untitled", "Options/Recent4=/p/d.pl"}));
    }
}

void TstRecentFiles::programFolderUnwritable_data()
{
    QTest::addColumn<bool>("folderMissing"); // else a folder is named flist.dat
    QTest::newRow("missing folder") << true;
    QTest::newRow("a folder named flist.dat") << false;
}

// The history goes to the per-user data folder and reads back from there. Nothing is said.
void TstRecentFiles::programFolderUnwritable()
{
    QFETCH(bool, folderMissing);

    Fixture f;
    f.storeEntries({"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"});
    // Either a folder that does not exist or a folder sitting where flist.dat belongs makes the
    // program-folder file unwritable.
    QString path = f.folder.filePath(QStringLiteral("gone/flist.dat"));
    if (!folderMissing) {
        path = f.historyPath;
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("flist.dat")));
    }
    RecentFiles recent(f.settings, f.prompts, path, f.userFolders);
    recent.load();

    recent.pushRecent(QStringLiteral("/p/5.pl"));
    recent.pushRecent(QStringLiteral("/p/6.pl"));

    QVERIFY(f.prompts.messages.isEmpty());
    // The two pushes displace /p/4.pl and then /p/3.pl; the second goes in front, so the per-user
    // copy reads 3 then 4.
    QCOMPARE(fileBytes(f.userHistoryPath).value_or("<missing>"), QByteArray("#\r\n/p/3.pl#\r\n/p/4.pl#\r\n\r\n\r\n"));
    // From then on, the per-user path is the history file's path.
    QCOMPARE(recent.historyFilePath(), f.userHistoryPath);
    QCOMPARE(recent.history(0), (QStringList{"/p/3.pl", "/p/4.pl"}));
    QCOMPARE(f.storedEntries(), (QStringList{"/p/6.pl", "/p/5.pl", "/p/1.pl", "/p/2.pl"}));
}

// A program folder this user may not write (a system-wide install): the same as above, with
// the real permissions; as root, the case runs as the user nobody.
void TstRecentFiles::readOnlyProgramFolder()
{
    QTemporaryDir own;
    const QByteArray oldFile = "#\r\n/old.pl#\r\n\r\n";
    // The program folder and its flist.dat are made read-only; the data folder is open to all when
    // the rerun as nobody must create velmora inside it.
    const auto prepare = [&](const QString &base, bool forNobody) {
        QVERIFY(QDir(base).mkdir(QStringLiteral("program")) && QDir(base).mkdir(QStringLiteral("data")));
        writeFile(base + QStringLiteral("/program/flist.dat"), oldFile);
        ::chmod(QFile::encodeName(base).constData(), 0755);
        ::chmod(QFile::encodeName(base + QStringLiteral("/data")).constData(), forNobody ? 0777 : 0755);
        ::chmod(QFile::encodeName(base + QStringLiteral("/program/flist.dat")).constData(), 0444);
        ::chmod(QFile::encodeName(base + QStringLiteral("/program")).constData(), 0555);
    };
    // Permission bits do not hold root back, so as root the case reruns as nobody on a folder
    // prepared here, then checks that the program folder's file is unchanged.
    if (::geteuid() == 0) {
        prepare(own.path(), true);
        const OrdinaryUser::Run run = OrdinaryUser::rerunCurrentTestAsNobody({OrdinaryUser::SharedFolderVariable + own.path()});
        VERIFY_RERUN(run, "setpriv is needed to run this case as an ordinary user");
        QCOMPARE(fileBytes(own.filePath(QStringLiteral("program/flist.dat"))).value_or("<missing>"), oldFile);
        return;
    }
    // A non-empty shared folder is the one the root run prepared and passed on; otherwise this run
    // prepares its own.
    QString base = OrdinaryUser::sharedFolder();
    if (base.isEmpty()) {
        base = own.path();
        prepare(base, false);
    }
    // Gives write access back to the program folder this run made, so the temporary folder can be
    // removed; a shared folder is left to the root run.
    const auto restore = qScopeGuard([&] {
        if (base == own.path())
            ::chmod(QFile::encodeName(base + QStringLiteral("/program")).constData(), 0755);
    });

    RecordingStore store;
    Settings settings{store};
    ScriptedPrompts prompts;
    const UserFolders folders({base, base + QStringLiteral("/data"), {}, {}});
    RecentFiles recent(settings, prompts, base + QStringLiteral("/program/flist.dat"), folders);
    // There is no load() before the push, and the store is empty, so the entry pushed out of
    // fourth place is the placeholder "Untitled".
    recent.pushRecent(QStringLiteral("/p/1.pl"));

    QVERIFY(prompts.messages.isEmpty());
    const QString userCopy = base + QStringLiteral("/data/velmora/flist.dat");
    // The per-user copy starts from the program folder's old history, with the displaced
    // placeholder in front of /old.pl.
    QCOMPARE(fileBytes(userCopy).value_or("<missing>"), QByteArray("#\r\nUntitled#\r\n/old.pl#\r\n\r\n\r\n"));
    QCOMPARE(recent.history(0), (QStringList{"Untitled", "/old.pl"}));
}

// Once there is a per-user copy it is read, and written, even where the program folder's
// file could be written.
void TstRecentFiles::perUserCopyComesFirst()
{
    Fixture f;
    f.storeEntries({"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"});
    const QByteArray programFile = "#\r\n/program.pl#\r\n\r\n";
    writeFile(f.historyPath, programFile);
    QVERIFY(QDir().mkpath(QFileInfo(f.userHistoryPath).path()));
    writeFile(f.userHistoryPath, "#\r\n/user.pl#\r\n\r\n");
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);
    recent.load();
    // The per-user copy is read even though the program folder's file exists and could be written.
    QCOMPARE(recent.history(0), QStringList{"/user.pl"});

    recent.pushRecent(QStringLiteral("/p/5.pl"));

    QCOMPARE(fileBytes(f.userHistoryPath).value_or("<missing>"), QByteArray("#\r\n/p/4.pl#\r\n/user.pl#\r\n\r\n\r\n"));
    QCOMPARE(fileBytes(f.historyPath).value_or("<missing>"), programFile);
    QVERIFY(f.prompts.messages.isEmpty());
}

// Neither folder takes the history: said once, with the reasons, never again in this run;
// the entries move on all the same.
void TstRecentFiles::unwritableEverywhereIsSaidOnce()
{
    Fixture f;
    f.storeEntries({"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"});
    // A folder where the program file belongs and a plain file where the data folder belongs leave
    // neither place writable.
    QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("flist.dat")));
    writeFile(f.userDir.filePath(QStringLiteral("data")), "a file where the data folder belongs");
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);
    recent.load();
    QSignalSpy changed(&recent, &RecentFiles::entriesChanged);

    f.prompts.expectMessage(QStringLiteral("The list of recent scripts could not be saved."));
    recent.pushRecent(QStringLiteral("/p/5.pl"));
    QCOMPARE(f.prompts.messages.size(), 1);
    const Prompts::Message message = f.prompts.messages.first();
    // Three lines: the headline, the program path with its reason, and a line naming the data
    // folder.
    const QStringList lines = message.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("The list of recent scripts could not be saved."));
    QCOMPARE(lines[1], f.historyPath + QStringLiteral(": It is a folder, not a file."));
    QVERIFY2(lines[2].contains(f.userDir.filePath(QStringLiteral("data"))), qPrintable(lines[2]));
    QCOMPARE(message.title, QStringLiteral("Velmora Editor"));
    QCOMPARE(message.icon, Prompts::Icon::Warning);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // A later push and a newly noted path say nothing more, yet the entries, the store and the
    // signal count of three keep up.
    recent.pushRecent(QStringLiteral("/p/6.pl"));
    recent.noteOpenedOrSaved(QStringLiteral("/p/7.pl"));
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(entriesOf(recent), (QStringList{"/p/7.pl", "/p/6.pl", "/p/5.pl", "/p/1.pl"}));
    QCOMPARE(f.storedEntries(), entriesOf(recent));
    QCOMPARE(changed.count(), 3);
}

void TstRecentFiles::unreadableHistoryIsNeverWrittenOver_data()
{
    QTest::addColumn<bool>("userCopy"); // else the program folder's file
    QTest::addColumn<bool>("fifo");     // else a regular file too large to read
    QTest::newRow("program folder, FIFO") << false << true;
    QTest::newRow("program folder, too large") << false << false;
    QTest::newRow("per-user copy, FIFO") << true << true;
    QTest::newRow("per-user copy, too large") << true << false;
}

// A history file that is a FIFO or too large is read without blocking and never written over.
// Recent > More... says why it lists nothing; a push goes to the per-user copy when it is the
// program folder's file, and is said once when the per-user copy is the one refused.
void TstRecentFiles::unreadableHistoryIsNeverWrittenOver()
{
    QFETCH(bool, userCopy);
    QFETCH(bool, fifo);
    Fixture f;
    f.storeEntries({"/p/1.pl", "/p/2.pl", "/p/3.pl", "/p/4.pl"});
    const QString path = userCopy ? f.userHistoryPath : f.historyPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // Each entry line is 12 bytes, so MaxHistoryBytes / 12 + 1 of them, plus the head, always
    // exceed MaxHistoryBytes, whatever its value.
    const QByteArray large = "#\r\n" + QByteArray("/p/old.pl#\r\n").repeated(RecentFiles::MaxHistoryBytes / 12 + 1);
    // A FIFO with no writer would block a plain open for reading, so the case would hang if the
    // history were read that way.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        writeFile(path, large);
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);
    recent.load();

    f.prompts.expectMessage(QStringLiteral("The list of recent scripts cannot be read."));
    // history(0) lists nothing and reports why, once; takeFirst empties the list for the messages
    // the pushes may bring.
    QCOMPARE(recent.history(0), QStringList());
    QCOMPARE(f.prompts.messages.size(), 1);
    const QString told = f.prompts.messages.takeFirst().text;
    QVERIFY2(told.startsWith(QStringLiteral("The list of recent scripts cannot be read.\n") + path + QStringLiteral(": ")),
             qPrintable(told));
    // The reason names a pipe for the FIFO and a size limit for the large file.
    QVERIFY2(told.contains(fifo ? QStringLiteral("pipe") : QStringLiteral("files up to")), qPrintable(told));

    if (userCopy)
        f.prompts.expectMessage(QStringLiteral("The list of recent scripts could not be saved."));
    recent.pushRecent(QStringLiteral("/p/5.pl"));
    recent.pushRecent(QStringLiteral("/p/6.pl"));
    // The entries move in the store whatever happens to the file.
    QCOMPARE(f.storedEntries(), (QStringList{"/p/6.pl", "/p/5.pl", "/p/1.pl", "/p/2.pl"}));
    // The FIFO is still a FIFO, and the large file keeps every byte.
    if (fifo) {
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    } else {
        QCOMPARE(fileBytes(path).value_or("<missing>"), large);
    }
    if (userCopy) {
        QCOMPARE(f.prompts.messages.size(), 1);
        const QString message = f.prompts.messages.first().text;
        QVERIFY2(message.startsWith(QStringLiteral("The list of recent scripts could not be saved.\n") + path),
                 qPrintable(message));
    } else {
        QVERIFY(f.prompts.messages.isEmpty());
        // With the program folder's file unreadable, the per-user copy starts fresh with only the
        // two displaced entries.
        QCOMPARE(fileBytes(f.userHistoryPath).value_or("<missing>"), QByteArray("#\r\n/p/3.pl#\r\n/p/4.pl#\r\n\r\n\r\n"));
        QCOMPARE(recent.history(0), (QStringList{"/p/3.pl", "/p/4.pl"}));
    }
}

void TstRecentFiles::history_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no history file
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<QStringList>("expected");

    // Ten entries, newest first, with "/n/10" twice and the placeholder kept as written.
    const QByteArray ten = "#\r\n/n/10#\r\n/n/9#\r\nUntitled#\r\n/n/7#\r\n/n/6#\r\n/n/10#\r\n/n/4#\r\n/n/3#\r\n"
                           "/n/2#\r\n/n/1#\r\n\r\n\r\n";
    const QStringList all{"/n/10", "/n/9", "Untitled", "/n/7", "/n/6", "/n/10", "/n/4", "/n/3", "/n/2", "/n/1"};
    QTest::newRow("no limit") << ten << 0 << all;
    // A limit takes the first, and so the newest, entries.
    QTest::newRow("three newest") << ten << 3 << all.mid(0, 3);
    QTest::newRow("limit above the count") << ten << 30 << all;
    // No file, an empty file and a head alone all give no entries.
    QTest::newRow("no file") << QByteArray() << 0 << QStringList();
    QTest::newRow("empty file") << QByteArray("") << 0 << QStringList();
    QTest::newRow("head only") << QByteArray("#\r\n\r\n") << 0 << QStringList();
    // "/b.pl\r\n/c." has no closing "#", so it is no entry.
    QTest::newRow("text after the last # is ignored")
        << QByteArray("#\r\n/a.pl#\r\n/b.pl\r\n/c.") << 0 << QStringList{"/a.pl"};
    // A "#" right where an entry starts ends an empty entry.
    QTest::newRow("an empty path is an entry") << QByteArray("#\r\n#\r\n/a.pl#\r\n") << 0 << QStringList{"", "/a.pl"};
    QTest::newRow("a line without # runs into the next entry")
        << QByteArray("#\r\n/a.pl\r\n/b.pl#\r\n") << 0 << QStringList{"/a.pl\r\n/b.pl"};
    QTest::newRow("missing head loses the first three characters")
        << QByteArray("/abc.pl#\r\n/d.pl#\r\n") << 0 << QStringList{"c.pl", "/d.pl"};
    // A path ending in "#": the second "#" ends no entry; the next line is read whole.
    QTest::newRow("a path ending in #") << QByteArray("#\r\n/x#\r\n/a##\r\n/b#\r\n") << 0
                                        << QStringList{"/x", "/a", "/b"};
    // The second "#" comes before the first entry could start, so it only moves the start past
    // "#\r\n" to "/a".
    QTest::newRow("a # right after the head") << QByteArray("##\r\n/a#\r\n") << 0 << QStringList{"/a"};
    QTest::newRow("Latin-1 file") << QByteArray("#\r\n/d\xe9j\xe0.pl#\r\n") << 0
                                  << QStringList{QString::fromUtf8("/d\u00e9j\u00e0.pl")};
    // Longer than any path: damage, left out and not counted against the limit.
    const QByteArray longest(HistoryFile::MaxEntryLength, 'p');
    // longest plus "x" is one character over MaxEntryLength and left out; longest itself is kept,
    // and with a limit of 2 it and /b.pl fill the list.
    QTest::newRow("an entry longer than a path is left out")
        << "#\r\n" + longest + "x#\r\n" + longest + "#\r\n/b.pl#\r\n" << 2 << QStringList{longest, "/b.pl"};
}

void TstRecentFiles::history()
{
    QFETCH(QByteArray, file);
    QFETCH(int, maxEntries);
    QFETCH(QStringList, expected);

    Fixture f;
    if (!file.isNull())
        writeFile(f.historyPath, file);
    RecentFiles recent(f.settings, f.prompts, f.historyPath, f.userFolders);

    // There is no load(): history reads the file as it stands.
    QCOMPARE(recent.history(maxEntries), expected);
}

void TstRecentFiles::historyMatchesNaiveWalk()
{
    // A fixed seed gives the same 400 texts on every run, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    const int limits[] = {0, 1, 2, 3, 5, 30};
    for (int i = 0; i < 400; ++i) {
        const QString text = randomHistoryText(random);
        const int maxEntries = limits[random.bounded(int(std::size(limits)))];
        const QStringList fast = HistoryFile::entries(text, maxEntries);
        const QStringList naive = naiveHistoryWalk(text, maxEntries);
        // The text and the limit are printed before the comparison fails, since the two lists
        // alone do not show the input that gave them.
        if (fast != naive)
            qWarning() << "text" << text << "limit" << maxEntries;
        QCOMPARE(fast, naive);
    }
}

void TstRecentFiles::listLength_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");

    // Whole non-negative numbers are taken as they are, with blanks trimmed; 0 means no limit.
    QTest::newRow("a number") << QStringLiteral("5") << 5;
    QTest::newRow("zero: no limit") << QStringLiteral("0") << 0;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << 7;
    // "1" is what a missing key reads, and it gives the default of 30, as do empty, non-numeric,
    // fractional and negative texts.
    QTest::newRow("missing key reads 1") << QStringLiteral("1") << 30;
    QTest::newRow("empty") << QString() << 30;
    QTest::newRow("not a number") << QStringLiteral("abc") << 30;
    QTest::newRow("not whole") << QStringLiteral("2.5") << 30;
    QTest::newRow("negative") << QStringLiteral("-3") << 30;
    // A number beyond int is held to INT_MAX.
    QTest::newRow("huge") << QStringLiteral("99999999999") << INT_MAX;
}

void TstRecentFiles::listLength()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QCOMPARE(Settings::historyLength(stored), expected);
}

// The cases run under QTEST_GUILESS_MAIN, with no GUI application.
QTEST_GUILESS_MAIN(TstRecentFiles)
#include "tst_recentfiles.moc"
