/*
 * Tests UserFolders, built either from an explicit list of home, data, cache, runtime and state
 * folders or from the process environment. The path methods only compute paths, following the XDG
 * rules with a velmora folder under each base. The make methods create the folder and return a
 * Folder with a path, ok() and an error. Missing folders on the way to the data folder are made
 * with mode 0700, and anything in the way is reported with its path. The runtime folder falls back
 * to the cache folder when its base cannot be used.
 */
#include "platform/userfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void makeFile(const QString &path)
{
    // A failing QVERIFY here returns only from this helper; the failure is recorded and the test
    // goes on.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

int modeOf(const QString &path)
{
    struct stat info {};
    // Keeps the permission bits, including the set-id and sticky bits. When the path cannot be
    // statted it gives -1, which no expected mode equals.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestUserFolders : public QObject {
    Q_OBJECT
private slots:
    // "@" stands for the temporary home's parent, so rows can name absolute paths.
    void dataFolderPath_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default under home") << "@/u" << "" << "@/u/.local/share/velmora";
        QTest::newRow("XDG_DATA_HOME") << "@/u" << "@/data" << "@/data/velmora";
        QTest::newRow("trailing slash") << "@/u" << "@/data/" << "@/data/velmora";
        // A relative XDG value is ignored, as the XDG base-directory rules require, so the default
        // under home is used.
        QTest::newRow("relative XDG value ignored") << "@/u" << "data" << "@/u/.local/share/velmora";
        QTest::newRow("no home, XDG set") << "" << "@/data" << "@/data/velmora";
        // With neither a home nor a data home there is no path, and the result is an empty string.
        QTest::newRow("no home at all") << "" << "" << "";
    }
    void dataFolderPath()
    {
        QFETCH(QString, home);
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        const QString root = QStringLiteral("/srv");
        const auto at = [&](QString s) { return s.replace(QLatin1Char('@'), root); };
        // The aggregate lists home, data home, cache home and runtime folder, in that order; the
        // state home is a fifth field, used below.
        QCOMPARE(UserFolders({at(home), at(dataHome), {}, {}}).dataFolderPath(), at(expected));
    }

    void stateFolderPath_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default under home") << "/srv/u" << "" << "/srv/u/.local/state/velmora";
        QTest::newRow("XDG_STATE_HOME") << "/srv/u" << "/srv/state/" << "/srv/state/velmora";
        QTest::newRow("relative XDG value ignored") << "/srv/u" << "state" << "/srv/u/.local/state/velmora";
        QTest::newRow("no home at all") << "" << "" << "";
    }
    void stateFolderPath()
    {
        QFETCH(QString, home);
        QFETCH(QString, stateHome);
        QFETCH(QString, expected);
        QCOMPARE(UserFolders({home, {}, {}, {}, stateHome}).stateFolderPath(), expected);
    }

    // Every missing folder is made with mode 0700; an existing one is used as it is.
    void makesMissingFoldersPrivate()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        // The home folder does not exist yet, so every level from it down is made here.
        const UserFolders folders({home, {}, {}, {}});
        const UserFolders::Folder made = folders.makeDataFolder();
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.path, home + QStringLiteral("/.local/share/velmora"));
        for (const QString &part : {home, home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"), made.path})
            QCOMPARE(modeOf(part), 0700);
        // A second call finds the folder already there and still succeeds.
        QVERIFY(folders.makeDataFolder().ok());
    }

    // Something in the way is reported with the path, even for root.
    void failureToMakeIsReported_data()
    {
        QTest::addColumn<QString>("blocker"); // made a file, under the temporary folder
        QTest::addColumn<QString>("inError");
        // The data base itself is a file, so the velmora folder under it cannot be made, and the
        // error gives the full path.
        QTest::newRow("XDG_DATA_HOME is a file") << "data" << "data/velmora: cannot create the folder:";
        QTest::newRow("the velmora folder is a file") << "data/velmora" << "data/velmora: not a folder";
    }
    void failureToMakeIsReported()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, inError);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        // For the data row, the folder just made is removed so that a file takes its place.
        if (blocker == QLatin1String("data"))
            QDir(dir.path()).rmdir(QStringLiteral("data"));
        makeFile(dir.filePath(blocker));
        const UserFolders::Folder made = UserFolders({dir.path(), dir.filePath(QStringLiteral("data")), {}, {}}).makeDataFolder();
        QVERIFY(!made.ok());
        QVERIFY2(made.error.contains(dir.filePath(inError)), qPrintable(made.error));
    }

    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // "" unset; "rt" is made a folder of this user unless noted
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder") << "rt" << "" << "rt/velmora";
        QTest::newRow("unset: cache folder") << "" << "" << "cache/velmora";
        QTest::newRow("missing: cache folder") << "gone" << "" << "cache/velmora";
        QTest::newRow("a file: cache folder") << "rt" << "file" << "cache/velmora";
        QTest::newRow("velmora inside is a file: cache folder") << "rt" << "blocked" << "cache/velmora";
        QTest::newRow("another user's: cache folder") << "rt" << "foreign" << "cache/velmora";
        QTest::newRow("relative: cache folder") << "relative" << "" << "cache/velmora";
    }
    void runtimeFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString rt = dir.filePath(QStringLiteral("rt"));
        // "file" makes rt a file. Otherwise rt is a folder, with a file named velmora inside it
        // for "blocked", or handed to another user for "foreign".
        if (setup == QLatin1String("file")) {
            makeFile(rt);
        } else {
            QVERIFY(QDir().mkdir(rt));
            if (setup == QLatin1String("blocked"))
                makeFile(rt + QStringLiteral("/velmora"));
            if (setup == QLatin1String("foreign")) {
                if (::geteuid() != 0)
                    QSKIP("only root can give a folder to another user");
                QVERIFY(::chown(QFile::encodeName(rt).constData(), 65534, 65534) == 0);
            }
        }
        QString runtimeValue = runtime.isEmpty() ? QString() : dir.filePath(runtime);
        // A relative runtime value is not used, so the cache folder is chosen.
        if (runtime == QLatin1String("relative"))
            runtimeValue = QStringLiteral("rt");
        const UserFolders folders({dir.filePath(QStringLiteral("home")), {}, dir.filePath(QStringLiteral("cache")),
                                   runtimeValue});
        const UserFolders::Folder made = folders.makeRuntimeFolder();
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.path, dir.filePath(expected));
        QVERIFY(QFileInfo(made.path).isDir());
    }

    void defaultCacheUnderHome()
    {
        QTemporaryDir dir;
        // With no cache home given, the cache base defaults to .cache under home.
        const UserFolders::Folder made = UserFolders({dir.path(), {}, {}, {}}).makeRuntimeFolder();
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.path, dir.filePath(QStringLiteral(".cache/velmora")));
    }

    void noFolderAnywhere()
    {
        // Without any base folder, both make methods fail.
        const UserFolders folders({{}, {}, {}, {}});
        QVERIFY(!folders.makeDataFolder().ok());
        QVERIFY(!folders.makeRuntimeFolder().ok());
    }

    void readsTheProcessEnvironment()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("d"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("c"))));
        // Unset, so the runtime folder falls back to the cache folder and the expected path is
        // known.
        qunsetenv("XDG_RUNTIME_DIR");
        const UserFolders folders = UserFolders::fromSystemEnvironment();
        QCOMPARE(folders.dataFolderPath(), dir.filePath(QStringLiteral("d/velmora")));
        // This also shows that the cache value set above was read.
        QCOMPARE(folders.makeRuntimeFolder().path, dir.filePath(QStringLiteral("c/velmora")));
    }
};

QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
