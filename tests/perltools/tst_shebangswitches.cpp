/*
 * Checks shebang::commandLineSwitches, which takes a script's #! line and returns the switches -t,
 * -T, -w, -W and -X it holds. Each switch appears once, in order of first appearance. A table
 * covers clusters, switches that take an argument or the rest of their cluster, words that end the
 * scan, and lines that are not a perl #! line. A second test runs /usr/bin/perl -c on a real
 * script with the found switches placed before -c.
 */
#include "perltools/shebangswitches.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestShebangSwitches : public QObject {
    Q_OBJECT
private slots:
    void switches_data();
    void switches();
    void perlTakesTheScript_data();
    void perlTakesTheScript();
};

void TestShebangSwitches::switches_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("-T") << "#!/usr/bin/perl -T" << QStringList{"-T"};
    QTest::newRow("-wT cluster") << "#!/usr/bin/perl -wT" << QStringList{"-w", "-T"};
    QTest::newRow("two clusters") << "#!/usr/bin/perl -w -T" << QStringList{"-w", "-T"};
    // Repeats collapse to one entry.
    QTest::newRow("each once") << "#!/usr/bin/perl -ww -w" << QStringList{"-w"};
    QTest::newRow("all five") << "#!/usr/bin/perl -tWX -w -T" << QStringList{"-t", "-W", "-X", "-w", "-T"};
    QTest::newRow("env") << "#!/usr/bin/env perl -T" << QStringList{"-T"};
    QTest::newRow("blank after #!") << "#! /usr/bin/perl -w" << QStringList{"-w"};
    // A versioned perl name still counts as perl.
    QTest::newRow("versioned perl") << "#!/opt/perl5.36/bin/perl5.36.0 -T" << QStringList{"-T"};
    // -n and -l are not among the switches kept.
    QTest::newRow("with others") << "#!/usr/bin/perl -wnl" << QStringList{"-w"};
    // -l takes the digits after it, so the T that follows is read as a switch again.
    QTest::newRow("-l with digits") << "#!/usr/bin/perl -l015T" << QStringList{"-T"};
    QTest::newRow("-0 with digits") << "#!/usr/bin/perl -0777 -w" << QStringList{"-w"};
    // -M ends the scan: nothing after it is kept, as the next row shows.
    QTest::newRow("-Mstrict stops perl") << "#!/usr/bin/perl -Mstrict" << none;
    QTest::newRow("-Mstrict after -w") << "#!/usr/bin/perl -w -Mstrict -T" << QStringList{"-w"};
    // -I takes the rest of the cluster as its path, so "Tw" is not read as switches; a separate -T
    // after it is.
    QTest::newRow("-I path") << "#!/usr/bin/perl -I/tmp/Tw" << none;
    QTest::newRow("-I path, then -T") << "#!/usr/bin/perl -I/tmp/Tw -T" << QStringList{"-T"};
    // A blank inside an -I path does not end the scan: the -T after it is still found.
    QTest::newRow("-I path with a blank") << "#!/usr/bin/perl -I/my Tw -T" << QStringList{"-T"};
    // -F and -i also take the rest of their cluster.
    QTest::newRow("-F pattern") << "#!/usr/bin/perl -F/T/ -w" << QStringList{"-w"};
    QTest::newRow("-i extension") << "#!/usr/bin/perl -i.Tw -X" << QStringList{"-X"};
    // A bare -d takes nothing, so the w in its cluster is kept; -d:Module ends the scan.
    QTest::newRow("-d then -w in the cluster") << "#!/usr/bin/perl -dw" << QStringList{"-w"};
    QTest::newRow("-d:Module takes the rest") << "#!/usr/bin/perl -d:Trace -T" << none;
    // -x and -e end the scan with nothing kept, not even the switches earlier in their cluster.
    QTest::newRow("-x ends the switches") << "#!/usr/bin/perl -xT -w" << none;
    QTest::newRow("-e stops perl") << "#!/usr/bin/perl -eT" << none;
    // A CR before the LF is not read as a switch letter.
    QTest::newRow("CR LF") << "#!/usr/bin/perl -wT\r\n" << QStringList{"-w", "-T"};
    QTest::newRow("CR LF after a blank") << "#!/usr/bin/perl -w \r\n" << QStringList{"-w"};
    // Only the first line is scanned.
    QTest::newRow("text after the line") << "#!/usr/bin/perl -w\nuse strict; # -T" << QStringList{"-w"};
    // A word after a blank, a tab, or "--" ends the scan.
    QTest::newRow("word after a blank") << "#!/usr/bin/perl -w T" << QStringList{"-w"};
    QTest::newRow("tab ends the switches") << "#!/usr/bin/perl -w\t-T" << QStringList{"-w"};
    QTest::newRow("-- ends the switches") << "#!/usr/bin/perl -w -- -T" << QStringList{"-w"};
    QTest::newRow("no switches") << "#!/usr/bin/perl" << none;
    QTest::newRow("no #!") << "use strict; # perl -T" << none;
    QTest::newRow("comment, not #!") << "# perl -T" << none;
    // Only perl counts as the interpreter: sh and perl6 give nothing.
    QTest::newRow("another interpreter") << "#!/bin/sh -T" << none;
    QTest::newRow("perl6") << "#!/usr/bin/perl6 -T" << none;
    QTest::newRow("empty") << "" << none;
}

void TestShebangSwitches::switches()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QCOMPARE(shebang::commandLineSwitches(line), expected);
}

// With the switches found, perl -c takes a script whose #! line holds -T or -t; without them
// it refuses (so the switches are what made the difference).
void TestShebangSwitches::perlTakesTheScript_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    // True where perl -c refuses the script when no switches are given on its command line.
    QTest::addColumn<bool>("refusedWithout");

    QTest::newRow("-T") << QByteArray("#!/usr/bin/perl -T\n") << true;
    QTest::newRow("-wT") << QByteArray("#!/usr/bin/perl -wT\n") << true;
    QTest::newRow("env perl -T") << QByteArray("#!/usr/bin/env perl -T\n") << true;
    QTest::newRow("-t, CR LF") << QByteArray("#!/usr/bin/perl -w -t\r\n") << true;
    QTest::newRow("-I path, then -T") << QByteArray("#!/usr/bin/perl -I/tmp/Tw -T\n") << true;
    // These lines hold no -T or -t, so perl takes the script either way.
    QTest::newRow("-wnl") << QByteArray("#!/usr/bin/perl -wnl\n") << false;
    QTest::newRow("-W -X") << QByteArray("#!/usr/bin/perl -W -X\n") << false;
}

void TestShebangSwitches::perlTakesTheScript()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(bool, refusedWithout);

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("script.pl"));
    QFile file(path);
    const QByteArray text = firstLine + "use strict;\nmy $x = 1;\n";
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    // Runs perl with the given switches before -c and the path; it returns -1 if perl does not
    // finish within 30 s, so a hang fails both compares.
    const auto check = [&path](const QStringList &switches) {
        QProcess perl;
        perl.start(QStringLiteral("/usr/bin/perl"), switches + QStringList{QStringLiteral("-c"), path});
        return perl.waitForFinished(30000) ? perl.exitCode() : -1;
    };
    // The same switches the table test checks, taken from the line as it is written to the file.
    const QStringList switches = shebang::commandLineSwitches(QString::fromUtf8(firstLine));
    QCOMPARE(check(switches), 0);
    QCOMPARE(check({}) != 0, refusedWithout);
}

QTEST_GUILESS_MAIN(TestShebangSwitches)
#include "tst_shebangswitches.moc"
