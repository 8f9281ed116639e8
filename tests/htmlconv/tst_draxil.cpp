/*
 * Tests the title window that starts the editor, and the command line built for that start.
 * editorCommandLine joins the program folder and the editor's file name, quotes the path when it
 * contains a blank, and adds the /draxil switch. TitleWindow starts the editor through a
 * RecordingLauncher either on its timer's tick or on a click on any of its labels, and emits
 * finished once with whether the start succeeded. A failed start shows a warning through
 * ScriptedPrompts.
 */
#include "draxil/editorcommand.h"
#include "draxil/titlewindow.h"
#include "recordinglauncher.h"
#include "scriptedprompts.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Returns once the window's start timer has ticked again (at once when it has stopped): what that
// tick would start has been started.
bool nextTickPassed(TitleWindow &window)
{
    // The start timer is found by object name among the window's children.
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    // A stopped timer will not tick again, so nothing more can be started and there is nothing to
    // wait for.
    if (!timer->isActive())
        return true;
    QSignalSpy ticked(timer, &QTimer::timeout);
    // Waits up to five seconds and returns false if no tick came.
    return ticked.wait(5000);
}
} // namespace

class TestDraxil : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain folder") << "/opt/velmora/bin" << "/opt/velmora/bin/ondrel /draxil";
        // A blank in the folder makes the whole program path quoted, while the switch stays
        // outside the quotes.
        QTest::newRow("folder with blanks: quoted") << "/home/u/my tools" << "\"/home/u/my tools/ondrel\" /draxil";
        // The root folder is joined without doubling the slash.
        QTest::newRow("root: one slash") << "/" << "/ondrel /draxil";
    }
    void commandLine()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(editorCommandLine(folder), expected);
    }

    void window()
    {
        RecordingLauncher launcher;
        ScriptedPrompts prompts;
        TitleWindow window(launcher, prompts, QStringLiteral("/opt/v"));
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("DRAXIL For Windows"));
        // The window carries the Qt::Tool flag.
        QVERIFY(window.windowFlags() & Qt::Tool);
        const auto *title = window.findChild<QLabel *>(QStringLiteral("Label1"));
        QCOMPARE(title->text(), QStringLiteral("DRAXIL 32"));
        QVERIFY(title->font().bold() && title->font().italic());
        // The title label is bold italic at 36 points.
        QCOMPARE(title->font().pointSizeF(), 36.0);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Version 1.60VMR"));
    }

    // The first tick starts the editor once and the launcher is finished.
    void firstTickStartsTheEditor()
    {
        RecordingLauncher launcher;
        ScriptedPrompts prompts;
        TitleWindow window(launcher, prompts, QStringLiteral("/opt/v"));
        QSignalSpy finished(&window, &TitleWindow::finished);
        window.show();
        // QTRY keeps checking until the timer's tick has started the editor and emitted finished.
        QTRY_COMPARE(finished.size(), 1);
        // Passing one more tick shows that the timer does not start a second editor.
        QVERIFY(nextTickPassed(window));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.at(0).commandLine, QStringLiteral("/opt/v/ondrel /draxil"));
        // The editor is started in a normal window state with focus.
        QCOMPARE(launcher.starts.at(0).state, WindowState::NormalFocus);
        QCOMPARE(finished.size(), 1);
        // The finished signal carries true after a successful start.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
    }

    void clickOnLabelStartsTheEditor_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("Label1") << "Label1";
        QTest::newRow("Label2") << "Label2";
        QTest::newRow("Label3") << "Label3";
    }
    void clickOnLabelStartsTheEditor()
    {
        QFETCH(QString, label);
        RecordingLauncher launcher;
        ScriptedPrompts prompts;
        TitleWindow window(launcher, prompts, QStringLiteral("/opt/v"));
        QSignalSpy finished(&window, &TitleWindow::finished);
        window.show();
        // Before the timer has ticked: the click wins, the tick after it starts nothing more.
        QTest::mouseClick(window.findChild<QLabel *>(label), Qt::LeftButton);
        // The click starts the editor at once and emits finished in the same call.
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(finished.size(), 1);
        // After the next tick there is still only one start and one finished signal.
        QVERIFY(nextTickPassed(window));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // An editor that cannot be started is named, and the launcher still ends.
    void editorThatCannotStart()
    {
        RecordingLauncher launcher;
        launcher.succeed = false;
        ScriptedPrompts prompts;
        // A blank in the folder makes both the command line and the message show the path.
        TitleWindow window(launcher, prompts, QStringLiteral("/opt/my v"));
        QSignalSpy finished(&window, &TitleWindow::finished);
        // The scripted prompts are told to expect this message before startEditor shows it.
        prompts.expectMessage(QStringLiteral("The HTML converter could not be started: the editor"));
        // Called directly on a window that was never shown, so no timer tick is involved.
        window.startEditor();
        QCOMPARE(launcher.starts.at(0).commandLine, QStringLiteral("\"/opt/my v/ondrel\" /draxil"));
        QCOMPARE(prompts.messages.size(), 1);
        // The message names the editor's path without the quotes used on the command line.
        QVERIFY2(prompts.messages.at(0).text.contains(QLatin1String("/opt/my v/ondrel")),
                 qPrintable(prompts.messages.at(0).text));
        QCOMPARE(prompts.messages.at(0).icon, Prompts::Icon::Warning);
        QCOMPARE(finished.size(), 1);
        // The finished signal carries false after a failed start.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }
};

QTEST_MAIN(TestDraxil)
#include "tst_draxil.moc"
