/*
 * Drives Startup end to end against an EditorFixture, whose RecordingStore, prompts and launcher
 * record every side effect. The tests check which top-level windows appear, in what order, and
 * what gets written to settings. ShownWindows watches Show events application-wide to log window
 * names and how many store writes came before the first window. click and visibleWindow find
 * dialogs by object name to step through the tip and welcome windows. cleanup closes every
 * top-level window after each test so leftovers cannot satisfy visibleWindow in the next one.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "app/startup.h"
#include "app/statuspanels.h"
#include "document/richtextcontrol.h"
#include "closewindows.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {
// Records the object names of top-level windows as they are shown, and how many settings
// writes had happened when the first one appeared.
class ShownWindows : public QObject {
public:
    // Installed on the application, so it sees Show events for every widget. The destructor
    // removes it again.
    explicit ShownWindows(const RecordingStore &store) : m_store(store) { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QStringList names;
    // Stays -1 until the first window is shown, and stays -1 if none ever is.
    int writesBeforeFirstWindow = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only top-level windows count. Menus are windows too and would otherwise pad the list.
        if (event->type() == QEvent::Show && widget && widget->isWindow() && !widget->inherits("QMenu")) {
            // Snapshots the write count once, at the first window only.
            if (names.isEmpty())
                writesBeforeFirstWindow = m_store.writes.size();
            names << widget->objectName();
        }
        // Returns false so the Show event is still delivered normally.
        return false;
    }

private:
    // Held by reference, so the store must outlive this watcher.
    const RecordingStore &m_store;
};

// Requires visibility because a dialog that was closed can still exist hidden under the same name.
// Returns the first match or null.
QWidget *visibleWindow(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// A failed QVERIFY2 returns from this helper only; the failure is recorded and the caller carries
// on.
void click(const QString &window, const QString &button)
{
    QWidget *top = visibleWindow(window);
    QVERIFY2(top, qPrintable(window + " is not shown"));
    auto *target = top->findChild<QAbstractButton *>(button);
    QVERIFY2(target, qPrintable(button + " missing"));
    target->click();
}

// Returns the written file's full path, or an empty string when the file cannot be opened.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeTopLevelWindows(); }

    void firstStartOnEmptyStore()
    {
        EditorFixture fixture;
        ShownWindows shown(fixture.store);
        Startup startup(fixture.context, QString(), [] { return 0.5; });
        QVERIFY(startup.run());

        QCOMPARE(shown.names, QStringList{"frmTip"});
        // Before any window: exactly the reset's keys, then the tip window ticks its box.
        QStringList keysBeforeWindow;
        // Takes only the writes before the first window. section('=', 0, 0) keeps "Section/key",
        // so the folder-dependent InitDir value need not be spelled out. That is 17 reset keys
        // plus the tip box.
        for (const QString &write : fixture.store.writes.mid(0, shown.writesBeforeFirstWindow))
            keysBeforeWindow << write.section(QLatin1Char('='), 0, 0);
        QCOMPARE(keysBeforeWindow, (QStringList{
            "Options/First Run", "Options/Enhanced Clipboard", "Options/InitDir", "Options/Show Program Toolbox",
            "Options/Show File Toolbox", "Syntax Highlighting/w1", "Syntax Highlighting/wc1", "Syntax Highlighting/w2",
            "Syntax Highlighting/wc2", "Syntax Highlighting/w3", "Syntax Highlighting/wc3", "Syntax Highlighting/w4",
            "Syntax Highlighting/wc4", "Syntax Highlighting/w5", "Syntax Highlighting/wc5", "Syntax Highlighting/w6",
            "Syntax Highlighting/wc6", "Options/Show Tips at Startup"}));
        // The tip window's tick is the last write of the whole start.
        QCOMPARE(fixture.store.writes.last(), QStringLiteral("Options/Show Tips at Startup=1"));

        click("frmTip", "cmdOK");
        // The welcome window appears only after the tip window's OK, and the editor only after
        // Command1.
        QCOMPARE(shown.names, (QStringList{"frmTip", "startup"}));
        QVERIFY(!visibleWindow("frmEditor"));
        click("startup", "Command1");
        QCOMPARE(shown.names, (QStringList{"frmTip", "startup", "frmEditor"}));
        // Polls the event loop because the welcome window may close after the click returns.
        QTRY_VERIFY(!visibleWindow("startup"));

        EditorWindow *editor = startup.editor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("KOR Velmora: Untitled"));
        QVERIFY(editor->toolbarShown());
        QVERIFY(editor->action("mnuShowTB")->isChecked());
        // 9 points is the same default that "font: missing gives 9" shows for an unset Startup
        // Font.
        QCOMPARE(editor->textControl().baseFont().pointSize(), 9);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(editor->action(QStringLiteral("mnuRec%1").arg(i))->text(), QStringLiteral("Untitled"));
        QCOMPARE(editor->action("mnuUserKey1")->text(), QStringLiteral("User Defined Key"));
        QCOMPARE(editor->action("mnuUserLaunch5")->text(), QStringLiteral("User Defined Key"));
        QVERIFY(fixture.launcher.starts.isEmpty()); // the reset turned the clipboard program off
        QCOMPARE(fixture.store.read("Options", "First Run"), QStringLiteral("0"));
        // Startup moves the process into the program folder. The path is compared in canonical
        // form because the temporary path may pass through links.
        QCOMPARE(QDir::currentPath(), QDir(fixture.programFolder.path()).canonicalPath());

        // The first File > Open starts in the home folder.
        fixture.prompts.queueFile(std::nullopt);
        // The queued std::nullopt answers the file prompt, so only the request's starting folder
        // matters here.
        editor->document().openFile();
        // The home folder is expected even though the reset just stored an InitDir.
        QCOMPARE(fixture.prompts.openRequests.at(0).initialDir, QDir::homePath());
    }

    // Closing the tip and welcome windows by their close boxes must lead on just as OK and
    // Command1 do.
    void closeBoxesContinueLikeOk()
    {
        EditorFixture fixture;
        ShownWindows shown(fixture.store);
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        visibleWindow("frmTip")->close();
        QTRY_VERIFY(visibleWindow("startup"));
        visibleWindow("startup")->close();
        QTRY_VERIFY(visibleWindow("frmEditor"));
        QCOMPARE(shown.names, (QStringList{"frmTip", "startup", "frmEditor"}));
    }

    // Unticks the tip box, then opens Preferences and presses its Command2. The stored 0 must
    // survive that save rather than being reset to 1.
    void tipBoxUntickedSurvivesAPreferencesSave()
    {
        EditorFixture fixture;
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        QWidget *tip = visibleWindow("frmTip");
        tip->findChild<QAbstractButton *>("chkLoadTipsAtStartup")->click();
        click("frmTip", "cmdOK");
        click("startup", "Command1");
        EditorWindow *editor = startup.editor();
        editor->action("mnuPP")->trigger();
        editor->findChild<QWidget *>("frmPrefs")->findChild<QAbstractButton *>("Command2")->click();
        QCOMPARE(fixture.store.read("Options", "Show Tips at Startup"), QStringLiteral("0"));
    }

    // Every startup window is turned off, so only the editor shows and the start writes nothing at
    // all.
    void tipsAndWelcomeOffShowOnlyTheEditor()
    {
        EditorFixture fixture;
        fixture.store.write("Options", "Show File Toolbox", "0");
        fixture.store.write("Options", "Show Program Toolbox", "0");
        fixture.skipFirstRunTipsAndWelcome();
        ShownWindows shown(fixture.store);
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        QCOMPARE(shown.names, QStringList{"frmEditor"});
        QVERIFY(fixture.store.writes.isEmpty());
    }

    // The switch is matched without regard to case.
    void fixSwitchInAnyCaseRepairsAndEnds_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("lower") << "/fix";
        QTest::newRow("upper") << "/FIX";
        QTest::newRow("mixed") << "/Fix";
    }
    // With the switch, run returns false, shows no window, creates no editor and gives one
    // message. The reset keys are applied and Recent1 survives. The stored clipboard setting of 1
    // is reset before anything could launch.
    void fixSwitchInAnyCaseRepairsAndEnds()
    {
        QFETCH(QString, argument);
        EditorFixture fixture;
        fixture.store.write("Options", "Recent1", "/keep/me.pl");
        fixture.store.write("Options", "Enhanced Clipboard", "1");
        ShownWindows shown(fixture.store);
        Startup startup(fixture.context, argument, [] { return 0.0; });
        QVERIFY(!startup.run());
        QVERIFY(shown.names.isEmpty());
        QVERIFY(!startup.editor());
        QCOMPARE(fixture.prompts.messages.size(), 1);
        QCOMPARE(fixture.prompts.messages[0].text, QStringLiteral("VMR Restore/Fix Operation Completed.  Please Restart VMR"));
        QCOMPARE(fixture.prompts.messages[0].title, QStringLiteral("Velmora Editor"));
        QCOMPARE(fixture.store.read("Options", "First Run"), QStringLiteral("0"));
        QCOMPARE(fixture.store.read("Options", "Enhanced Clipboard"), QStringLiteral("0"));
        QCOMPARE(fixture.store.read("Options", "Recent1"), QStringLiteral("/keep/me.pl"));
        QVERIFY(fixture.launcher.starts.isEmpty());
    }

    // An unquoted path with blanks is taken whole. Wrapped in quotes, the quotes become part of
    // the name, so no file matches and an empty new script starts.
    void commandLineScript_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("opens");
        QTest::newRow("path with blanks opens") << "my script.pl" << false << true;
        QTest::newRow("quoted path is taken with its quotes") << "my script.pl" << true << false;
    }
    void commandLineScript()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, quoted);
        QFETCH(bool, opens);
        QTemporaryDir scripts;
        // The script is written with LF endings. The expected editor text has CRLF, so opening
        // converts line ends.
        const QString path = writeScript(scripts, fileName, "print \"hi\\n\";\nexit;\n");
        const QString argument = quoted ? QLatin1Char('"') + path + QLatin1Char('"') : path;

        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        Startup startup(fixture.context, argument, [] { return 0.0; });
        QVERIFY(startup.run());
        EditorWindow *editor = startup.editor();
        // The current file is the argument resolved against the current folder, quotes included.
        QCOMPARE(editor->currentFile(), QDir::current().absoluteFilePath(argument));
        QCOMPARE(editor->document().state().savedFlag(), QStringLiteral("YES"));
        QVERIFY(fixture.prompts.messages.isEmpty());
        if (opens) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("KOR Velmora: ") + path);
            QCOMPARE(editor->textControl().text(), QStringLiteral("print \"hi\\n\";\r\nexit;\r\n"));
        } else {
            // A path that names no file yet is a new script, created by the first save.
            QCOMPARE(editor->windowTitle(), QStringLiteral("KOR Velmora: ") + editor->currentFile());
            QVERIFY(editor->textControl().text().isEmpty());
        }
    }

    // The relative argument resolves against the folder that is current when run is called. The
    // previous folder is restored before any check, so a failed check cannot leave the test
    // process in the temporary folder.
    void relativePathIsTakenFromTheStartFolder()
    {
        QTemporaryDir scripts;
        const QString path = writeScript(scripts, "rel.pl", "exit;\n");
        const QString previous = QDir::currentPath();
        QDir::setCurrent(scripts.path());
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        Startup startup(fixture.context, QStringLiteral("rel.pl"), [] { return 0.0; });
        const bool running = startup.run();
        QDir::setCurrent(previous);
        QVERIFY(running);
        QVERIFY(fixture.prompts.messages.isEmpty());
        QCOMPARE(QFileInfo(startup.editor()->currentFile()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
        QCOMPARE(startup.editor()->textControl().text(), QStringLiteral("exit;\r\n"));
    }

    // Startup Font 4 gives 12 points, which matches readWith's offset of 8. Enhanced Clipboard 1
    // makes the start launch exactly one program with normal focus.
    void storedPreferencesShapeTheStart()
    {
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        fixture.store.write("Options", "Show Toolbar at Startup", "0");
        fixture.store.write("Options", "Startup Font", "4");
        fixture.store.write("Options", "Enhanced Clipboard", "1");
        fixture.store.write("Options", "Launch Key2", "/usr/bin/gitk");
        fixture.store.write("Options", "Shortcut Key3", "use strict;");
        fixture.store.write("Options", "Recent2", "/home/u/two.pl");
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        EditorWindow *editor = startup.editor();
        QVERIFY(!editor->toolbarShown());
        QVERIFY(!editor->action("mnuShowTB")->isChecked());
        QCOMPARE(editor->textControl().baseFont().pointSize(), 12);
        QCOMPARE(editor->action("mnuUserLaunch2")->text(), QStringLiteral("/usr/bin/gitk"));
        QCOMPARE(editor->action("mnuUserKey3")->text(), QStringLiteral("use strict;"));
        QCOMPARE(editor->action("mnuRec2")->text(), QStringLiteral("/home/u/two.pl"));
        QCOMPARE(fixture.launcher.starts.size(), 1);
        QCOMPARE(fixture.launcher.starts[0].commandLine, QStringLiteral("quillet "));
        QCOMPARE(fixture.launcher.starts[0].state, WindowState::NormalFocus);
        // The launch boxes hold what is stored: a key never written shows "1" there.
        QCOMPARE(fixture.context.preferences().launches[0], QStringLiteral("1"));
    }

    // File Box Left stored as "1" counts as unset, so 210 is written. Prog Box Top keeps its
    // stored 5000, and the two unwritten keys get their defaults. Clearing the log first leaves
    // only the exit's writes to compare.
    void exitWritesPalettePositionsFromStoreOrDefaults()
    {
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        fixture.store.write("Locations", "File Box Left", "1");
        fixture.store.write("Locations", "Prog Box Top", "5000");
        fixture.store.writes.clear();
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        QSignalSpy ended(&startup, &Startup::ended);
        startup.editor()->action("mnuFileExit(5)")->trigger();
        // The exit action must end Startup exactly once and write the four palette keys in this
        // order.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(fixture.store.writes, (QStringList{"Locations/File Box Left=210", "Locations/File Box Top=1350",
                                                    "Locations/Prog Box Left=240", "Locations/Prog Box Top=5000"}));
    }
};

// Widgets are shown, so a full QApplication is required.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
