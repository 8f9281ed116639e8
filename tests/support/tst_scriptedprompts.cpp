// The prompts double fails a test that provokes a warning it did not declare. Each case runs in
// a copy of this program, whose outcome and output are checked here.
#include "scriptedprompts.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

// The cases run in the copy (VELMORA_PROMPT_CASE set): each shows one box to the double.
class PromptCases : public QObject {
    Q_OBJECT

    static Prompts::Message box(Prompts::Icon icon, QMessageBox::StandardButtons buttons = QMessageBox::Ok)
    {
        // Every case shows the same title and text, so the outer test can quote the box. Only the
        // icon and the buttons vary.
        return {QStringLiteral("The file cannot be written: Disk full."), QStringLiteral("Velmora Editor"), icon, buttons};
    }

private slots:
    // The double is a temporary, destroyed at the end of the statement. Its destructor adds
    // nothing here, because take() has already failed the case with "unexpected prompt".
    void undeclaredCritical() { ScriptedPrompts().message(box(Prompts::Icon::Critical)); }
    void undeclaredWarning() { ScriptedPrompts().message(box(Prompts::Icon::Warning)); }
    // The queued expectation names other text, so the box fails the case through the mismatch
    // path. The destructor then stays silent because the case has already failed, which leaves
    // exactly one FAIL line.
    void otherTextDeclared()
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QStringLiteral("Permission denied"));
        prompts.message(box(Prompts::Icon::Critical));
    }
    // No box is shown, so only the destructor reports, when prompts goes out of scope.
    void expectedNeverCame()
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QStringLiteral("Disk full"));
    }
    // A Yes|No box is not OK-only, so it needs a queued answer even though it does not warn.
    void unansweredQuestion() { ScriptedPrompts().message(box(Prompts::Icon::Question, QMessageBox::Yes | QMessageBox::No)); }
    void information()
    {
        ScriptedPrompts prompts;
        // An OK-only Information box with an empty queue is answered OK and does not fail.
        QCOMPARE(prompts.message(box(Prompts::Icon::Information)), QMessageBox::Ok);
    }
    void declaredCritical()
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QStringLiteral("Disk full"));
        QCOMPARE(prompts.message(box(Prompts::Icon::Critical)), QMessageBox::Ok);
        // The expectation was consumed, so the destructor finds nothing left to report.
        QVERIFY(prompts.allAnswersUsed());
    }
    void queuedAnswer()
    {
        ScriptedPrompts prompts;
        prompts.queueButton(QMessageBox::Retry);
        // A queued button with no text part fits this Warning box, and the button is returned as
        // it was queued.
        QCOMPARE(prompts.message(box(Prompts::Icon::Warning, QMessageBox::Retry | QMessageBox::Cancel)), QMessageBox::Retry);
    }
};

class TestScriptedPrompts : public QObject {
    Q_OBJECT
private slots:
    // fails says whether the copy must exit non-zero. told is the text that must follow "FAIL!  :
    // PromptCases::function() " in the copy's output, and it is empty for rows that pass.
    void outcome_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("told");
        // This is the part of described()'s output that follows the icon name.
        const QString box = QStringLiteral("message box \"Velmora Editor\": The file cannot be written: Disk full.");
        QTest::newRow("undeclared Critical") << "undeclaredCritical" << true << QStringLiteral("unexpected prompt: undeclared Critical ") + box;
        QTest::newRow("undeclared Warning") << "undeclaredWarning" << true << QStringLiteral("unexpected prompt: undeclared Warning ") + box;
        QTest::newRow("another text declared")
            << "otherTextDeclared" << true
            << QStringLiteral("expected a message box with \"Permission denied\", got the Critical ") + box;
        QTest::newRow("expected box never came")
            << "expectedNeverCame" << true << QStringLiteral("the expected message box with \"Disk full\" did not come");
        QTest::newRow("question without an answer") << "unansweredQuestion" << true << QStringLiteral("unexpected prompt: undeclared Question ") + box;
        QTest::newRow("Information answers itself") << "information" << false << QString();
        QTest::newRow("declared Critical") << "declaredCritical" << false << QString();
        QTest::newRow("queued answer") << "queuedAnswer" << false << QString();
    }
    void outcome()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        QFETCH(QString, told);
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELMORA_PROMPT_CASE"), QStringLiteral("1"));
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        // The copy runs only the named function. The environment variable makes its main() run
        // PromptCases instead of this class.
        copy.start(QCoreApplication::applicationFilePath(), {function});
        QVERIFY(copy.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(copy.readAll());
        // A crash in the copy is reported separately, with its output, before the outcome is
        // checked.
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit, qPrintable(output));
        // QTest::qExec returns the number of failed functions, so the exit code is non-zero
        // exactly when the case failed.
        QVERIFY2((copy.exitCode() != 0) == fails, qPrintable(output));
        // For passing rows the check must come out false. told is empty there, so no FAIL line for
        // this function may appear at all.
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : PromptCases::") + function + QStringLiteral("() ") + told)
                     == fails,
                 qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The same program plays both roles: with the variable set it runs the cases, and otherwise it
    // runs the checks on them.
    if (qEnvironmentVariableIsSet("VELMORA_PROMPT_CASE")) {
        PromptCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    TestScriptedPrompts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scriptedprompts.moc"
