/*
 * Checks the starter library delivered into the program folder, as a user meets it. The record
 * editor opens it and every record is stepped through and its boxes checked. The module built from
 * all records must pass perl -c under strict and warnings and then the routine checks in
 * starter_routines.pl. perl is started through QProcess by name, so it is looked up on the PATH.
 */
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "sublib/libbuildwindow.h"
#include "sublib/routinerecord.h"
#include "sublib/sublibwindow.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {
struct PerlRun {
    int exitCode = -1;
    QString output;
};

PerlRun perl(const QStringList &arguments)
{
    QProcess process;
    // Standard output and error are read together, so a failure prints the whole output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("perl"), arguments);
    PerlRun run;
    // A run that takes over 60 seconds keeps exitCode at -1, and so does a crash.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}
} // namespace

// The library delivered in the program folder, as the user meets it: every routine described,
// and a module built from all of them that perl compiles under strict and whose routines work.
class TestStarterLibrary : public QObject {
    Q_OBJECT
private slots:
    void everyRoutineIsDescribedAndTheModuleWorks()
    {
        EditorFixture fixture;
        // The library is copied into the fixture's folder, so the test never changes the delivered
        // file.
        const QString delivered = QStringLiteral(VELMORA_PROGRAM_DIR "/Perl");
        QVERIFY2(QFile::copy(delivered, fixture.programFolder.filePath(QStringLiteral("Perl"))),
                 "the build puts the starter library into the program folder");
        EditorWindow window(fixture.context);
        window.action(QStringLiteral("mnuSubLib"))->trigger();
        auto *subLib = window.findChild<SubLibWindow *>(QStringLiteral("SubLib"));
        QVERIFY(subLib);
        const int count = subLib->session().count();
        // At least 30 records are required; the count is printed on failure.
        QVERIFY2(count >= 30, qPrintable(QString::number(count)));

        QStringList names;
        for (int n = 1; n <= count; ++n) {
            // The caption pads each number with a space, hence two blanks after Record and after
            // of.
            QCOMPARE(subLib->windowTitle(), QStringLiteral("Perl: Record  %1 of  %2").arg(n).arg(count));
            // Boxes 0, 1, 2, 3 and 5 must each be filled and at most 15 characters; box 4 is not
            // checked.
            for (int box : {0, 1, 2, 3, 5}) {
                const QString text = subLib->findChild<QLineEdit *>(QStringLiteral("FieldBoxes(%1)").arg(box))->text();
                QVERIFY2(!text.isEmpty() && text.size() <= 15, qPrintable(QStringLiteral("record %1, box %2").arg(n).arg(box)));
            }
            const QString name = subLib->findChild<QLineEdit *>(QStringLiteral("FieldBoxes(0)"))->text();
            const QString code = subLib->findChild<QPlainTextEdit *>(QStringLiteral("FieldBoxes(6)"))->toPlainText();
            QVERIFY2(code.contains(QStringLiteral("sub ") + name + QStringLiteral(" {")), qPrintable(name));
            QVERIFY2(code.endsWith(QLatin1Char('\n')), qPrintable(name)); // routines never run into each other
            names << name;
            if (n < count)
                subLib->findChild<QPushButton *>(QStringLiteral("NextRecord"))->click();
        }
        QVERIFY(fixture.prompts.messages.isEmpty());
        // Made into a set, the names keep their number only if all differ.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), count);

        subLib->findChild<QAction *>(QStringLiteral("mnuBuild"))->trigger();
        const QString module = window.findChild<LibBuildWindow *>(QStringLiteral("LibBuild"))->text().text();
        const QString path = fixture.userHome.filePath(QStringLiteral("Library.pm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The module is written as Latin-1, the character set of the stored records.
        file.write(module.toLatin1());
        file.close();

        const PerlRun check = perl({QStringLiteral("-Mstrict"), QStringLiteral("-Mwarnings"), QStringLiteral("-c"), path});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // perl -c prints only this line when the module compiles without a warning.
        QCOMPARE(check.output.trimmed(), path + QStringLiteral(" syntax OK"));

        const PerlRun routines = perl({QStringLiteral(VELMORA_SOURCE_DIR "/tests/sublib/starter_routines.pl"), path});
        QVERIFY2(routines.exitCode == 0, qPrintable(routines.output));
    }
};

QTEST_MAIN(TestStarterLibrary)
#include "tst_starterlibrary.moc"
