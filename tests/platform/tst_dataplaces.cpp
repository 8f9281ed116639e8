/*
 * Tests DataPlaces, which chooses between a per-user data folder and the program folder. The user
 * folder sits at home/.local/share/velmora. findReadable returns the user's copy of a name only
 * when that is a file, and otherwise the program folder's path, even if nothing is there.
 * folderHolding returns the data folder only when it holds a match for the patterns. Lookups never
 * create the home folder, and with no home there is no data folder and the program folder is used.
 */
#include "platform/dataplaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates any missing parent folders, then an empty file.
void makeFile(const QString &path)
{
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// A program folder and a home whose data folder is home/.local/share/velmora, made on demand.
struct Places {
    // Declared first so it exists before the paths below are built from it.
    QTemporaryDir root;
    QString program = root.filePath(QStringLiteral("program"));
    QString home = root.filePath(QStringLiteral("home"));
    QString data = home + QStringLiteral("/.local/share/velmora");
    // Only the first UserFolders entry, the home folder, is set; the data folder is derived from
    // it.
    DataPlaces places{program, UserFolders({home, {}, {}, {}})};

    // Only the program folder is made; home and data appear only when a test writes into them.
    Places() { QDir().mkpath(program); }
};

} // namespace

class TestDataPlaces : public QObject {
    Q_OBJECT
private slots:
    void findReadable_data()
    {
        QTest::addColumn<QString>("inData");    // "file", "folder" or "" (nothing of the name)
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<QString>("expected"); // "data" or "program"
        QTest::newRow("only delivered") << "" << true << "program";
        QTest::newRow("user's copy wins") << "file" << true << "data";
        QTest::newRow("only the user's") << "file" << false << "data";
        QTest::newRow("nowhere: the delivered path") << "" << false << "program";
        // A folder named TIPOFDAY.TXT in the data folder does not count, so the program's copy is
        // returned.
        QTest::newRow("a folder of the name is no file") << "folder" << true << "program";
    }
    void findReadable()
    {
        QFETCH(QString, inData);
        QFETCH(bool, inProgram);
        QFETCH(QString, expected);
        Places p;
        const QString name = QStringLiteral("TIPOFDAY.TXT");
        if (inData == QLatin1String("file"))
            makeFile(p.data + QLatin1Char('/') + name);
        else if (inData == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(p.data + QLatin1Char('/') + name));
        if (inProgram)
            makeFile(p.program + QLatin1Char('/') + name);
        const QString folder = expected == QLatin1String("data") ? p.data : p.program;
        QCOMPARE(p.places.findReadable(name), folder + QLatin1Char('/') + name);
    }

    void folderHolding_data()
    {
        QTest::addColumn<QStringList>("dataFiles");
        QTest::addColumn<bool>("expectData");
        QTest::newRow("no data folder") << QStringList() << false;
        // "x.cw.tpl" does not match "*.cw", so the program folder's "File Loop.cw" decides.
        QTest::newRow("only other files") << QStringList{QStringLiteral("flist.dat"), QStringLiteral("x.cw.tpl")} << false;
        QTest::newRow("a wizard of the user's") << QStringList{QStringLiteral("mine.cw"), QStringLiteral("mine.cw.tpl")} << true;
    }
    void folderHolding()
    {
        QFETCH(QStringList, dataFiles);
        QFETCH(bool, expectData);
        Places p;
        makeFile(p.program + QStringLiteral("/File Loop.cw"));
        for (const QString &name : dataFiles)
            makeFile(p.data + QLatin1Char('/') + name);
        QCOMPARE(p.places.folderHolding({QStringLiteral("*.cw")}), expectData ? p.data : p.program);
    }

    // A portable program folder works as before: everything resolves there, and looking up
    // makes no per-user folder.
    void portableFolderLeavesHomeAlone()
    {
        Places p;
        for (const QString &name : {QStringLiteral("TIPOFDAY.TXT"), QStringLiteral("vmr.html")}) {
            makeFile(p.program + QLatin1Char('/') + name);
            QCOMPARE(p.places.findReadable(name), p.program + QLatin1Char('/') + name);
        }
        // Looking up both files and the *.cw folder must leave the home folder uncreated, which
        // the next line checks.
        QCOMPARE(p.places.folderHolding({QStringLiteral("*.cw")}), p.program);
        QVERIFY(!QFileInfo::exists(p.home));
    }

    // Without a home folder there is no data folder; the program folder still serves.
    void noHomeFolder()
    {
        QTemporaryDir program;
        // All four folders are empty, so there is no home and no data folder.
        const DataPlaces places(program.path(), UserFolders({{}, {}, {}, {}}));
        QCOMPARE(places.dataFolder(), QString());
        QCOMPARE(places.findReadable(QStringLiteral("vmr.html")), program.filePath(QStringLiteral("vmr.html")));
        QCOMPARE(places.folderHolding({QStringLiteral("*.cw")}), program.path());
    }
};

QTEST_GUILESS_MAIN(TestDataPlaces)
#include "tst_dataplaces.moc"
