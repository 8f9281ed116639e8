/*
 * Tests TipList, which reads a tip file, splits it into tips and picks the current one with a
 * random source it is given. sequence makes that source deterministic so the picked tip can be
 * asserted, and writeFile puts bytes into TIPOFDAY.TXT in a temporary folder. The tests cover how
 * lines end and loads that fail: no name, no file, a FIFO, a folder or an oversized file. They
 * also cover UTF-8 and Windows-1252 reading, how a number in [0, 1) selects a tip, the cutting of
 * long tips and the fixed message for a missing file.
 */
#include "app/tiplist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {
// Returns the given numbers in turn, over and over.
TipList::Random sequence(QList<double> values)
{
    // The counter sits in a shared_ptr so every copy of the returned function advances one
    // position, and the lambda's const call operator can still change it. Example: {0.0, 0.3}
    // yields 0.0, 0.3, 0.0 and so on; values must not be empty, as the modulo would divide by
    // zero.
    auto next = std::make_shared<int>(0);
    return [values, next] { return values[(*next)++ % values.size()]; };
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("TIPOFDAY.TXT"));
    QFile file(path);
    // qFatal ends the whole test program rather than recording a failure for one test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the tip file");
    return path;
}
} // namespace

class TstTipList : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data();
    void splitLines();
    void loadFailsWithoutAFile_data();
    void loadFailsWithoutAFile();
    void emptyFileIsFilledButHasNoTip();
    void fileIsReadAsUtf8ElseWindows1252_data();
    void fileIsReadAsUtf8ElseWindows1252();
    void pickCoversEveryTipUniformly_data();
    void pickCoversEveryTipUniformly();
    void missingFileMessage();
    void unreadableFileIsRefusedWithAReason_data();
    void unreadableFileIsRefusedWithAReason();
    void longTipIsCut_data();
    void longTipIsCut();
};

void TstTipList::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // The rows give the rules splitLines must keep: CR LF or a lone CR ends a line and a lone LF
    // stays inside it. A final line end adds no empty tip, empty lines between ends are kept, and
    // blanks are not trimmed.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line without an end") << QStringLiteral("tip") << QStringList{QStringLiteral("tip")};
    QTest::newRow("CR LF ends") << QStringLiteral("a\r\nb\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("last line without an end") << QStringLiteral("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("lone CR ends a line") << QStringLiteral("a\rb\r") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("lone LF does not") << QStringLiteral("a\nb\n") << QStringList{QStringLiteral("a\nb\n")};
    QTest::newRow("empty lines are tips") << QStringLiteral("a\r\n\r\nb\r\n")
                                          << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    // In "a\r\r\nb" the lone CR ends "a" and the CR LF then ends an empty line, so there are three
    // tips.
    QTest::newRow("CR then CR LF") << QStringLiteral("a\r\r\nb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    // The LF stays in the first tip and the following CR ends it.
    QTest::newRow("LF CR") << QStringLiteral("a\n\rb") << QStringList{QStringLiteral("a\n"), QStringLiteral("b")};
    QTest::newRow("blanks kept") << QStringLiteral("  a tip \t\r\n ") << QStringList{QStringLiteral("  a tip \t"), QStringLiteral(" ")};
}

void TstTipList::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TipList::splitLines(text), lines);
}

void TstTipList::loadFailsWithoutAFile_data()
{
    QTest::addColumn<bool>("emptyName");
    QTest::newRow("empty file name") << true;
    QTest::newRow("no such file") << false;
}

void TstTipList::loadFailsWithoutAFile()
{
    QFETCH(bool, emptyName);
    QTemporaryDir dir;
    TipList tips(sequence({0.5}));
    // Both an empty name and a path with no file make load return false. Afterwards current stays
    // 0 even after pick, and currentTip is empty.
    QVERIFY(!tips.load(emptyName ? QString() : dir.filePath(QStringLiteral("TIPOFDAY.TXT"))));
    QVERIFY(tips.isEmpty());
    QCOMPARE(tips.current(), 0);
    tips.pick();
    QCOMPARE(tips.current(), 0);
    QCOMPARE(tips.currentTip(), QString());
}

void TstTipList::emptyFileIsFilledButHasNoTip()
{
    QTemporaryDir dir;
    TipList tips(sequence({0.5}));
    // An empty file that exists loads successfully yet gives no tips, unlike a missing file.
    QVERIFY(tips.load(writeFile(dir, QByteArray())));
    QVERIFY(tips.isEmpty());
    QCOMPARE(tips.currentTip(), QString());
}

void TstTipList::fileIsReadAsUtf8ElseWindows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n");
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9\r\n");
}

void TstTipList::fileIsReadAsUtf8ElseWindows1252()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    TipList tips(sequence({0.0}));
    QVERIFY(tips.load(writeFile(dir, bytes)));
    // The second row's single byte is not valid UTF-8, so reading it as Windows-1252 must give the
    // same word as the first row.
    QCOMPARE(tips.tips(), QStringList{QString::fromUtf8("caf\xc3\xa9")});
}

void TstTipList::pickCoversEveryTipUniformly_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<int>("current");

    // Four tips: each quarter of [0, 1) selects one of them.
    QTest::newRow("0 is the first") << 0.0 << 1;
    // The rows match current = floor(random × 4) + 1: 0.2499 gives 0.9996 and tip 1, 0.25 gives
    // exactly 1 and tip 2, 0.999999 gives 3.999996 and tip 4.
    QTest::newRow("just below a quarter") << 0.2499 << 1;
    QTest::newRow("a quarter is the second") << 0.25 << 2;
    QTest::newRow("a half is the third") << 0.5 << 3;
    QTest::newRow("just below 1 is the last") << 0.999999 << 4;
}

void TstTipList::pickCoversEveryTipUniformly()
{
    QFETCH(double, random);
    QFETCH(int, current);
    QTemporaryDir dir;
    // The load picks with the first number, the explicit pick with the second.
    TipList tips(sequence({0.0, random}));
    QVERIFY(tips.load(writeFile(dir, "one\r\ntwo\r\nthree\r\nfour\r\n")));
    QCOMPARE(tips.tips().size(), 4);
    // load already picks once, using the first number, 0.0, which makes current 1. current counts
    // from 1, as the comparison with tips().at(current - 1) shows.
    QCOMPARE(tips.current(), 1);
    tips.pick();
    QCOMPARE(tips.current(), current);
    QCOMPARE(tips.currentTip(), tips.tips().at(current - 1));
}

void TstTipList::missingFileMessage()
{
    // The exact text is compared, CR LF pairs and trailing spaces included; the tip window turns
    // the pairs into line breaks.
    QCOMPARE(TipList::missingFileMessage(),
             QStringLiteral("That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named TIPOFDAY.TXT "
                            "using NotePad with 1 tip per line. Then place it in the same directory as the "
                            "application. "));
}

void TstTipList::unreadableFileIsRefusedWithAReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo" << "pipe";
    QTest::newRow("a folder") << "folder" << "folder";
    QTest::newRow("larger than a tip file can be") << "large" << "files up to";
}

// What cannot be a tip file never blocks the start or fills memory: the list stays empty and
// the reason is kept for the tip window.
void TstTipList::unreadableFileIsRefusedWithAReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TIPOFDAY.TXT"));
    // Opening a FIFO for reading can block until a writer appears, so the load must refuse it
    // without waiting.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TIPOFDAY.TXT")));
    else
        writeFile(dir, QByteArray(TipList::MaxFileBytes + 1, 'x'));
    TipList tips(sequence({0.5}));
    QVERIFY(!tips.load(path));
    QVERIFY(tips.isEmpty());
    // Only a part of loadError is compared, so the rest of its wording may change.
    QVERIFY2(tips.loadError().contains(reason), qPrintable(tips.loadError()));
}

void TstTipList::longTipIsCut_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("shown");
    // A tip exactly MaxTipLength long is kept whole, while a longer one is cut to that many UTF-16
    // units with "..." added.
    const QString longest(TipList::MaxTipLength, QLatin1Char('a'));
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
    QTest::newRow("as long as a tip can be") << longest << longest;
    QTest::newRow("one character more") << longest + QLatin1Char('b') << longest + QStringLiteral("...");
    // MaxTipLength - 1 letters plus the emoji's two units pass the limit, and the cut would fall
    // between the halves. The whole pair is therefore dropped and only the letters remain before
    // "...".
    QTest::newRow("a pair of halves is not split")
        << longest.left(TipList::MaxTipLength - 1) + emoji + QStringLiteral("cc")
        << longest.left(TipList::MaxTipLength - 1) + QStringLiteral("...");
}

void TstTipList::longTipIsCut()
{
    QFETCH(QString, tip);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    TipList tips(sequence({0.0}));
    // The second, short tip shows that cutting touches only the long line.
    QVERIFY(tips.load(writeFile(dir, tip.toUtf8() + "\r\nshort\r\n")));
    QCOMPARE(tips.tips(), (QStringList{shown, QStringLiteral("short")}));
}

// TipList needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstTipList)
#include "tst_tiplist.moc"
