/*
 * Tests the start-up switch that shows the project window alone instead of the editor. Each test
 * builds an EditorFixture of doubles and runs Startup with the switch and a callable returning a
 * fixed 0.0. It then finds the window among the application's top-level widgets and drives its
 * controls by object name. A QSignalSpy on Startup::ended, made after run(), counts whether a
 * control ends the session, and the fixture's launcher and store record whether anything was
 * started or written.
 */
#include "app/startup.h"
#include "editorfixture.h"
#include "help/projectwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Searches the top-level widgets rather than keeping a pointer, because Startup creates the window
// itself; returns null when there is none, so callers that dereference the result rely on run()
// having shown it.
ProjectWindow *projectWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ProjectWindow *>(widget))
            return window;
    }
    return nullptr;
}

// Looks the button up by object name inside the project window, so it dereferences null if no
// project window exists.
QPushButton *button(const char *name)
{
    return projectWindow()->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestProjectWindow : public QObject {
    Q_OBJECT
private slots:
    void switchShowsOnlyTheProjectWindow_data();
    void switchShowsOnlyTheProjectWindow();
    void openEditorStartsItAndEnds();
    void editorThatCannotStartKeepsTheWindow();
    void otherControlsDoNothing();
    void closingEnds();
};

void TestProjectWindow::switchShowsOnlyTheProjectWindow_data()
{
    QTest::addColumn<QString>("argument");
    // Both rows run the same checks, so the switch must be matched whatever its letter case.
    QTest::newRow("upper case") << "/PROJMGR";
    QTest::newRow("lower case") << "/projmgr";
}

void TestProjectWindow::switchShowsOnlyTheProjectWindow()
{
    QFETCH(QString, argument);
    EditorFixture fixture;
    // The callable passed last always returns 0.0, so whatever Startup reads from it is the same
    // in every run.
    Startup startup(fixture.context, argument, [] { return 0.0; });
    QVERIFY(startup.run());
    // With the switch, run() succeeds without creating an editor window.
    QVERIFY(!startup.editor());
    QVERIFY(projectWindow() && projectWindow()->isVisible());
    QCOMPARE(projectWindow()->windowTitle(), QStringLiteral("Perl Projects"));
    QCOMPARE(projectWindow()->findChild<QCheckBox *>(QStringLiteral("Check1"))->text(),
             QStringLiteral("Show Project Manager At Startup"));
    QCOMPARE(projectWindow()->findChild<QListWidget *>(QStringLiteral("List1"))->count(), 0);
    // Every other top-level widget must be hidden; a failure prints the object name of the visible
    // one.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(widget == projectWindow() || !widget->isVisible(), qPrintable(widget->objectName()));
    // Showing the window writes nothing to the settings store, so the check box's stored state is
    // left as it was.
    QVERIFY(fixture.store.writes.isEmpty());
}

void TestProjectWindow::openEditorStartsItAndEnds()
{
    EditorFixture fixture;
    Startup startup(fixture.context, QStringLiteral("/PROJMGR"), [] { return 0.0; });
    startup.run();
    // The spy is made after run(), so it counts only what the click causes.
    QSignalSpy ended(&startup, &Startup::ended);
    button("Command4")->click();
    QCOMPARE(fixture.launcher.starts.size(), 1);
    // The editor is started with its program name, a trailing blank and no arguments, in a hidden
    // window state.
    QCOMPARE(fixture.launcher.starts[0].commandLine, QStringLiteral("ondrel "));
    QCOMPARE(fixture.launcher.starts[0].state, WindowState::Hidden);
    QCOMPARE(ended.size(), 1);
}

void TestProjectWindow::editorThatCannotStartKeepsTheWindow()
{
    EditorFixture fixture;
    fixture.launcher.succeed = false;
    Startup startup(fixture.context, QStringLiteral("/PROJMGR"), [] { return 0.0; });
    startup.run();
    QSignalSpy ended(&startup, &Startup::ended);
    // The scripted prompts are told to expect this message before the click shows it.
    fixture.prompts.expectMessage(QStringLiteral("The editor could not be started."));
    button("Command4")->click();
    QCOMPARE(ended.size(), 0);
    QVERIFY(projectWindow()->isVisible());
    QCOMPARE(fixture.prompts.messages.size(), 1);
    // The shown text is the fixed sentence, a blank line, then the reason the launcher gave for
    // failing.
    QCOMPARE(fixture.prompts.messages[0].text,
             QStringLiteral("The editor could not be started.\n\n") + fixture.launcher.failureReason);
}

void TestProjectWindow::otherControlsDoNothing()
{
    EditorFixture fixture;
    Startup startup(fixture.context, QStringLiteral("/PROJMGR"), [] { return 0.0; });
    startup.run();
    QSignalSpy ended(&startup, &Startup::ended);
    // None of the remaining buttons or the check box may start anything, write a setting, end the
    // session or hide the window.
    for (const char *name : {"Command3", "Command1", "Command2"})
        button(name)->click();
    projectWindow()->findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
    QVERIFY(fixture.launcher.starts.isEmpty());
    QVERIFY(fixture.store.writes.isEmpty());
    QCOMPARE(ended.size(), 0);
    QVERIFY(projectWindow()->isVisible());
}

void TestProjectWindow::closingEnds()
{
    EditorFixture fixture;
    Startup startup(fixture.context, QStringLiteral("/PROJMGR"), [] { return 0.0; });
    startup.run();
    QSignalSpy ended(&startup, &Startup::ended);
    // Closing the window ends the session once, without starting the editor.
    projectWindow()->close();
    QCOMPARE(ended.size(), 1);
    QVERIFY(fixture.launcher.starts.isEmpty());
}

QTEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
