#include "document/rtffile.h"
#include "wizard/wizardtext.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The wizards delivered in the program folder, filled with sample answers, give scripts that
// perl compiles under "use strict".
class TestSampleWizards : public QObject {
    Q_OBJECT
private slots:
    void filledScriptCompiles_data();
    void filledScriptCompiles();
};

void TestSampleWizards::filledScriptCompiles_data()
{
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("CGI form handler") << QStringLiteral("CGI Form Handler")
                                      << QStringList{"email", "Thank you", "Please type your e-mail address."};
    QTest::newRow("DBI query") << QStringLiteral("DBI Query")
                               << QStringList{"dbi:SQLite:dbname=shop.db", "shop",
                                              "SELECT id, name FROM customers WHERE town = ?"};
    QTest::newRow("file loop") << QStringLiteral("File Loop")
                               << QStringList{"Prints the lines that mention an error.", "\\berror\\b"};
    QTest::newRow("module skeleton") << QStringLiteral("Module Skeleton")
                                     << QStringList{"My::Tools", "Small helpers for reports.", "count_items", "A. Author"};
    QTest::newRow("HTTP fetcher") << QStringLiteral("HTTP Fetcher")
                                  << QStringList{"https://example.org/", "page.html", "15"};
}

void TestSampleWizards::filledScriptCompiles()
{
    QFETCH(QString, wizard);
    QFETCH(QStringList, answers);
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty())
        QSKIP("perl is not installed");
    const QString path = QStringLiteral(VELMORA_PROGRAM_DIR "/") + wizard + QStringLiteral(".cw");
    const RichFile wizardFile = readRichFile(path);
    const RichFile templateFile = readRichFile(path + QStringLiteral(".tpl"));
    QVERIFY2(wizardFile.ok && templateFile.ok, qPrintable(path));
    const wizardtext::Wizard parsed = wizardtext::parse(wizardFile.content.text);
    QVERIFY(!parsed.description.isEmpty());
    QCOMPARE(parsed.questions.size(), answers.size());
    // Every tag has its question: one answer fewer leaves a tag unfilled.
    QVERIFY(!wizardtext::fill(templateFile.content.text, answers.mid(1)));
    const std::optional<QString> script = wizardtext::fill(templateFile.content.text, answers);
    QVERIFY(script);
    QVERIFY(!script->contains(wizardtext::AnswerTag));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("filled.pl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(script->toUtf8()) > 0);
    file.close();
    QProcess process;
    process.start(perl, {QStringLiteral("-Mstrict"), QStringLiteral("-c"), file.fileName()});
    QVERIFY(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 0 && output.contains(QLatin1String("syntax OK")), qPrintable(output + *script));
}

QTEST_GUILESS_MAIN(TestSampleWizards)
#include "tst_samplewizards.moc"
