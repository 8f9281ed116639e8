#include "perltools/perlcriticrun.h"
#include "perltools/perltidyrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestPerltidyRun : public QObject {
    Q_OBJECT
private slots:
    // Nothing on perltidy's command line but -st -se, so the user's .perltidyrc (found from the
    // working folder) and PERLTIDY decide the style; the working folder is the script's, or home;
    // the time-out grows with the script, 30 s for a small one.
    void requests_data()
    {
        QTest::addColumn<QString>("script"); // "" untitled; "gone" a path in a folder that is not there
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("timeoutMs");         // perltidy's
        QTest::addColumn<int>("critiqueTimeoutMs"); // perlcritic's
        QTest::newRow("saved script") << "saved" << 0 << 30000 << 30030;
        QTest::newRow("untitled") << "" << 0 << 30000 << 30030;
        QTest::newRow("folder gone") << "gone" << 0 << 30000 << 30030;
        QTest::newRow("3 MB script of 1000 lines") << "saved" << 3 << 120000 << 60000;
    }
    void requests()
    {
        QFETCH(QString, script);
        QFETCH(int, megabytes);
        QFETCH(int, timeoutMs);
        QFETCH(int, critiqueTimeoutMs);
        QTemporaryDir folder;
        const QString path = script == QLatin1String("saved") ? folder.filePath(QStringLiteral("a.pl"))
                           : script == QLatin1String("gone")  ? folder.filePath(QStringLiteral("no/a.pl"))
                                                              : QString();
        const QString expectedFolder = script == QLatin1String("saved") ? folder.path() : QDir::homePath();
        QByteArray text = megabytes ? QByteArray(megabytes << 20, 'x') : QByteArray("my $x=1;\r\n");
        for (qsizetype i = 0; megabytes && i < 1000; ++i)
            text[i * 1000] = '\n';

        const perltidy::Run tidy = perltidy::prepare({text, {}, path, 1});
        QCOMPARE(tidy.request.program, QStringLiteral("perltidy"));
        QCOMPARE(tidy.request.arguments, QStringList({QStringLiteral("-st"), QStringLiteral("-se")}));
        QCOMPARE(tidy.request.workingFolder, expectedFolder);
        QCOMPARE(tidy.request.timeoutMs, timeoutMs);
        QCOMPARE(tidy.request.debianPackage, QStringLiteral("perltidy"));
        QVERIFY(tidy.request.outputCap >= 4 * tidy.request.standardInput.size());

        const ToolRequest critique = perlcritic::request(text, path, 4);
        QCOMPARE(critique.arguments, QStringList({QStringLiteral("--verbose"), QStringLiteral("%l:%c:%s:%p:%m\\n"),
                                                  QStringLiteral("--severity"), QStringLiteral("4"), QStringLiteral("-")}));
        QCOMPARE(critique.workingFolder, expectedFolder);
        QCOMPARE(critique.timeoutMs, critiqueTimeoutMs);
        QCOMPARE(critique.debianPackage, QStringLiteral("libperl-critic-perl"));
    }

    // perltidy gets the bytes the file holds: its encoding and its line ends; text the encoding
    // cannot hold goes as UTF-8 and comes back as UTF-8.
    void inputBytes_data()
    {
        QTest::addColumn<QByteArray>("text"); // as the control holds it
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnds");
        QTest::addColumn<QByteArray>("bytes");
        using E = TextFileFormat::Encoding;
        using L = TextFileFormat::LineEnds;
        QTest::newRow("UTF-8, LF") << QByteArray("caf\xc3\xa9\r\n") << int(E::Utf8) << int(L::Lf) << QByteArray("caf\xc3\xa9\n");
        QTest::newRow("UTF-8, CR LF") << QByteArray("a\r\nb\r\n") << int(E::Utf8) << int(L::CrLf) << QByteArray("a\r\nb\r\n");
        QTest::newRow("Windows-1252") << QByteArray("caf\xc3\xa9 \xe2\x82\xac\r\n") << int(E::Windows1252) << int(L::Lf)
                                      << QByteArray("caf\xe9 \x80\n");
        QTest::newRow("Windows-1252 bytes that are valid UTF-8") << QByteArray("\xc3\x83\xc2\xa9\r\n") << int(E::Windows1252)
                                                                  << int(L::Lf) << QByteArray("\xc3\xa9\n");
        QTest::newRow("Windows-1252 that cannot hold the text")
            << QByteArray("\xe2\x86\x92\r\n") << int(E::Windows1252) << int(L::Lf) << QByteArray("\xe2\x86\x92\n");
    }
    void inputBytes()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, encoding);
        QFETCH(int, lineEnds);
        QFETCH(QByteArray, bytes);
        const TextFileFormat format{TextFileFormat::Encoding(encoding), TextFileFormat::LineEnds(lineEnds)};
        const perltidy::Run tidy = perltidy::prepare({text, format, QString(), 1});
        QCOMPARE(tidy.request.standardInput, bytes);
        ToolResult result;
        result.end = ToolResult::End::Exited;
        result.exitCode = 0;
        result.standardOutput = bytes;
        // Read back in the same encoding, even where Windows-1252 bytes would be valid UTF-8.
        QCOMPARE(perltidy::outcome(tidy, result).text, text);
    }
};

QTEST_MAIN(TestPerltidyRun)
#include "tst_perltidyrun.moc"
