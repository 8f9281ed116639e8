/*
 * Tests the two floating tool palettes, the file ToolBox and the Program palette, which are
 * reached through the editor window's palettes(). The Editor helper holds a fixture and a window
 * built on it, and opens and closes a palette the way the View item does. The tests check each
 * cell against a table of tooltip, hint and mirrored main-window command. They also check the
 * palettes' window flags, where a palette opens the first time, which positions are written to the
 * store and in what order, the start-up preferences, and the caption that follows the edited line.
 * The last group checks that the palette's Open, Save and Highlight Sub keep their own rules about
 * the folder and the hint line. Positions are given in twips and turned into pixels with
 * twipsToPixelPoint.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "app/savechangesprompt.h"
#include "app/palettes.h"
#include "app/startup.h"
#include "app/toolpalette.h"
#include "document/richtextcontrol.h"
#include "document/scriptpaths.h"
#include "editorfixture.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
using Kind = Palettes::Kind;

// Bundles one fixture with one window so that each test starts from a fresh store and fresh
// prompts.
struct Editor {
    // Declared before window on purpose, because members are built in declaration order and window
    // takes the fixture's context.
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    // File maps to the mnuToolBox item and every other kind maps to mnuProgTbx.
    QAction *item(Kind kind) const { return window.action(kind == Kind::File ? "mnuToolBox" : "mnuProgTbx"); }
    // Returns null until the palette has first been shown; viewItemShowsAndHides relies on that.
    ToolPalette *palette(Kind kind) const { return window.palettes().palette(kind); }
    // Chooses the View item as the user does.
    ToolPalette *toggle(Kind kind)
    {
        item(kind)->trigger();
        return palette(kind);
    }
    // Converts a twips position to pixels for this window, so the expected positions match on any
    // screen.
    QPoint pixels(double left, double top) const { return twipsToPixelPoint(&window, left, top); }
    QString stored(const char *key) const { return fixture.store.read("Locations", key); }
};

// A main-window entry (menu item, right-button item or toolbar image) by its name.
const QObject *mainEntry(const EditorWindow &window, const QString &name)
{
    // Menu and right-button items are looked up as actions first; toolbar images are not actions
    // and fall through to the button search.
    if (QAction *item = window.action(name))
        return item;
    // Only direct children of the central widget are searched, which is where the toolbar images
    // sit.
    return window.centralWidget()->findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
}

// A failed open records the test failure and returns from this helper only; the caller carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

class TestPalettes : public QObject {
    Q_OBJECT
private slots:
    // Every cell of both palettes: a button with its tooltip and hint that runs the same command
    // as the main-window entry it mirrors, or a picture that does nothing.
    void cellsMatchTheirTable_data()
    {
        // kind is stored as int so the column works with QFETCH without registering a new type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("hint");
        // A picture cell has an empty tooltip and hint. Image14 mirrors a toolbar image of the
        // same name, and names with a bracketed number are menu items in an indexed group.
        QTest::addColumn<QString>("mirrors"); // "" for the palette's own command or a picture
        const auto row = [](Kind kind, const char *name, const char *tooltip, const char *hint, const char *mirrors) {
            // Row names start with the palette's caption and then the cell name, because the same
            // cell name, such as Image9, appears in both palettes.
            QTest::addRow("%s %s", kind == Kind::File ? "ToolBox" : "ProgTool", name)
                << int(kind) << name << tooltip << hint << mirrors;
        };
        row(Kind::File, "Image27", "New", "New", "mnuNewB");
        row(Kind::File, "Image14", "Search/Replace", "Search/Replace", "Image14");
        row(Kind::File, "Image8", "Open", "Open", "");
        row(Kind::File, "Image9", "Save", "Save", "");
        row(Kind::File, "Image15", "Cut", "Cut", "mnuEditItem(0)");
        row(Kind::File, "Image17", "Paste", "Paste", "mnuEditItem(2)");
        row(Kind::File, "Image16", "Copy", "Copy", "mnuEditItem(1)");
        row(Kind::File, "Image11", "Show Clipboard", "Clipboard", "mnuClipB");
        row(Kind::File, "Image1", "Scratch Pad", "Scratch Pad", "mnuscrp");
        row(Kind::File, "Image13", "Code Wizard", "Code Wizard", "mnuRouteWiz");
        row(Kind::File, "Image20", "Library Builder", "Library Builder", "mnuBldr");
        row(Kind::File, "Image12", "Sub Library", "Sub Library", "mnuSubLib");
        // The hint is deliberately different from the tooltip here, so the hint check cannot pass
        // by reading the tooltip.
        row(Kind::File, "Image24", "Import HTML", "DRAXIL", "mnuHtml");
        // This cell and the program palette's Image9 below are pictures, with neither tooltip nor
        // hint.
        row(Kind::File, "Image13sd", "", "", "");
        row(Kind::Program, "Image7", "Debug", "Debug", "mnuRunWhole");
        row(Kind::Program, "Image9", "", "", "");
        row(Kind::Program, "Image3", "Check Syntax", "Check syntax", "mnuWholeScript");
        row(Kind::Program, "Image4", "Check Syntax Selected Text", "Check syntax: selected text", "mnuSelectedTxt");
        row(Kind::Program, "Image2", "Run", "Run", "mnuRun2");
        row(Kind::Program, "Image6", "Run w/switches", "Run w/switches", "RunProgram");
        row(Kind::Program, "Image25", "Highlight Sub", "Highlight Sub", "");
        // Tooltip without hint: moving the mouse over this button must leave the hint line as it
        // was.
        row(Kind::Program, "Image1", "Goto Line#", "", "mnuGotoL");
        row(Kind::Program, "Image22", "Run selected text", "Run: selected text", "mnuRunSelWoSw");
        row(Kind::Program, "Image23", "Run selected text w/switches", "Run: w/switches: selected text", "mnuRSelTSw");
        row(Kind::Program, "Image21", "Run to Cursor", "Run to cursor", "mnuWOSwitch");
        row(Kind::Program, "Image8", "Run to cursor w/switches", "", "mnuWithSw");
    }
    void cellsMatchTheirTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, tooltip);
        QFETCH(QString, hint);
        QFETCH(QString, mirrors);
        Editor editor;
        ToolPalette *palette = editor.toggle(Kind(kind));
        // Only direct children are searched, so a same-named widget inside another cell cannot
        // match.
        QWidget *cell = palette->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(cell);
        // isVisibleTo checks visibility relative to the palette, which allows for the palette's
        // own window state.
        QVERIFY(cell->isVisibleTo(palette));
        QCOMPARE(cell->toolTip(), tooltip);
        auto *button = qobject_cast<QAbstractButton *>(cell);
        // A cell with neither tooltip nor hint must be a plain picture, so it must not be a
        // button, and nothing more is checked.
        if (tooltip.isEmpty() && hint.isEmpty()) {
            QVERIFY2(!button, "a picture-only cell is no button");
            return;
        }
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->isEnabled());
        // The command is read from the button itself, then checked to be one the window's registry
        // defines.
        const Command command = CommandRegistry::commandOf(button);
        QVERIFY(editor.window.commands().isDefined(command));
        if (!mirrors.isEmpty()) {
            const QObject *entry = mainEntry(editor.window, mirrors);
            QVERIFY(entry);
            // Sharing one command with the main-window entry means both run the same code.
            QCOMPARE(command, CommandRegistry::commandOf(entry));
        }

        // A known hint is set first, so a button that leaves the hint alone can be told apart from
        // one that clears it.
        editor.window.setHint(QStringLiteral("before"));
        // A mouse move is sent straight to the button at (3, 3) with no buttons pressed, which is
        // what sets the hint. An empty expected hint means the line must still read "before".
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        QCOMPARE(editor.window.hint(), hint.isEmpty() ? QStringLiteral("before") : hint);
    }

    void palettesAreToolWindowsAboveTheOthers()
    {
        Editor editor;
        for (const Kind kind : {Kind::File, Kind::Program}) {
            ToolPalette *palette = editor.toggle(kind);
            const Qt::WindowFlags flags = palette->windowFlags();
            QVERIFY(flags.testFlag(Qt::Tool));
            // The palette floats above the other windows as a tool window.
            QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
            // Clicking a button leaves the keyboard in the script.
            QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
            // With the title-bar close, minimise and maximise buttons off, the palette can only be
            // closed through its View item.
            QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // A window manager's close leaves it shown, as its ticked View item says.
            QVERIFY(!palette->close());
            QVERIFY(palette->isVisible());
        }
        QCOMPARE(editor.palette(Kind::File)->windowTitle(), QStringLiteral("ToolBox"));
        QCOMPARE(editor.palette(Kind::Program)->windowTitle(), QStringLiteral("Program"));
    }

    // The View item's tick follows the palette; hiding stores left and then top.
    void viewItemShowsAndHides()
    {
        Editor editor;
        QVERIFY(!editor.palette(Kind::Program));
        ToolPalette *palette = editor.toggle(Kind::Program);
        QVERIFY(palette->isVisible());
        QVERIFY(editor.item(Kind::Program)->isChecked());
        // Showing a palette writes nothing to the store; only hiding does.
        QVERIFY(editor.fixture.store.writes.isEmpty());

        palette->move(editor.pixels(3000, 2400));
        editor.toggle(Kind::Program);
        QVERIFY(!palette->isVisible());
        QVERIFY(!editor.item(Kind::Program)->isChecked());
        // Hiding writes the position in twips, left first and then top, and the order is part of
        // the check.
        QCOMPARE(editor.fixture.store.writes,
                 (QStringList{"Locations/Prog Box Left=3000", "Locations/Prog Box Top=2400"}));

        // Shown again: the same window, where it was.
        QCOMPARE(editor.toggle(Kind::Program), palette);
        QCOMPARE(palette->pos(), editor.pixels(3000, 2400));
        // Toggling one palette never creates the other.
        QVERIFY(!editor.palette(Kind::File));
    }

    // Where a palette opens the first time, from what the store holds.
    void firstPlace_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QPointF>("fileAt");
        QTest::addColumn<QPointF>("programAt");
        // With nothing stored, each palette uses its own default: (210, 1350) for File and (240,
        // 4275) for Program, in twips.
        QTest::newRow("nothing stored") << QString() << QString() << QPointF(210, 1350) << QPointF(240, 4275);
        QTest::newRow("stored") << "600" << "900" << QPointF(600, 900) << QPointF(600, 900);
        // Left and top are judged separately: a left of exactly 1, or one that is not a number,
        // gives that palette's default left and keeps the stored top of 900.
        QTest::newRow("exactly 1 means the default") << "1" << "900" << QPointF(210, 900) << QPointF(240, 900);
        QTest::newRow("not a number") << "left" << "900" << QPointF(210, 900) << QPointF(240, 900);
        // A place that lies off every screen, or puts the caption above the screen, resets both
        // coordinates to the defaults.
        QTest::newRow("off every screen") << "900000" << "900000" << QPointF(210, 1350) << QPointF(240, 4275);
        QTest::newRow("caption above the screen") << "600" << "-3000" << QPointF(210, 1350) << QPointF(240, 4275);
    }
    void firstPlace()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QPointF, fileAt);
        QFETCH(QPointF, programAt);
        Editor editor;
        // A null left marks the "nothing stored" row. Otherwise the same values are written for
        // both palettes, so one row tests both defaults.
        if (!left.isNull()) {
            for (const char *key : {"File Box Left", "Prog Box Left"})
                editor.fixture.store.write("Locations", key, left);
            for (const char *key : {"File Box Top", "Prog Box Top"})
                editor.fixture.store.write("Locations", key, top);
        }
        QCOMPARE(editor.toggle(Kind::File)->pos(), editor.pixels(fileAt.x(), fileAt.y()));
        QCOMPARE(editor.toggle(Kind::Program)->pos(), editor.pixels(programAt.x(), programAt.y()));
        // place() reports twips, not pixels, so it can be compared with the table's values
        // directly.
        QCOMPARE(editor.window.palettes().place(Kind::File), fileAt);
    }

    // At the end both places are written, file palette first, left before top: a moved palette
    // that is still on show, and one never shown with its stored place.
    void endStoresWhereThePalettesAre()
    {
        Editor editor;
        // Skipping the first-run tips and welcome keeps their windows out of the exit path.
        editor.fixture.skipFirstRunTipsAndWelcome();
        editor.fixture.store.write("Locations", "Prog Box Left", "1500");
        editor.fixture.store.write("Locations", "Prog Box Top", "2000");
        // The setup writes are cleared so that only the writes made at exit are compared.
        editor.fixture.store.writes.clear();
        editor.toggle(Kind::File)->move(editor.pixels(4500, 3000));
        // Exiting through the File menu stores both palettes, including the program palette that
        // was never shown, whose stored values are written back unchanged.
        editor.window.action("mnuFileExit(5)")->trigger();
        QCOMPARE(editor.fixture.store.writes, (QStringList{"Locations/File Box Left=4500", "Locations/File Box Top=3000",
                                                            "Locations/Prog Box Left=1500", "Locations/Prog Box Top=2000"}));
    }

    // The two start-up preferences show the palettes with their ticks; the first start shows none.
    void startupShowsTheTickedPalettes_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("showFile");
        QTest::addColumn<QString>("showProgram");
        QTest::addColumn<bool>("fileShown");
        QTest::addColumn<bool>("programShown");
        QTest::newRow("both") << false << "1" << "1" << true << true;
        QTest::newRow("program only") << false << "0" << "1" << false << true;
        QTest::newRow("none") << false << "0" << "0" << false << false;
        // On the first start no palette is shown, even with both preferences set to 1.
        QTest::newRow("first start") << true << "1" << "1" << false << false;
    }
    void startupShowsTheTickedPalettes()
    {
        QFETCH(bool, firstRun);
        QFETCH(QString, showFile);
        QFETCH(QString, showProgram);
        QFETCH(bool, fileShown);
        QFETCH(bool, programShown);
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        if (firstRun)
            fixture.store.write("Options", "First Run", "1");
        fixture.store.write("Options", "Show File Toolbox", showFile);
        fixture.store.write("Options", "Show Program Toolbox", showProgram);
        // Startup is given an empty string and a function that always returns 0.0; run() must
        // succeed for the editor to exist.
        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        EditorWindow *editor = startup.editor();
        for (const auto &[kind, shown, item] : {std::tuple{Kind::File, fileShown, "mnuToolBox"},
                                                std::tuple{Kind::Program, programShown, "mnuProgTbx"}}) {
            ToolPalette *palette = editor->palettes().palette(kind);
            // A palette that was never created counts as not shown.
            QCOMPARE(palette && palette->isVisible(), shown);
            // The View item's tick must match whether the palette is visible.
            QCOMPARE(editor->action(item)->isChecked(), shown);
        }
    }

    // Typing shows the line in the file palette's caption and its hidden label, also when the
    // palette is made later.
    void fileCaptionFollowsTheEditedLine()
    {
        Editor editor;
        editor.window.textControl().setText(QStringLiteral("one\ntwo\nthree\n"));
        editor.window.show();
        editor.window.textControl().setFocus();
        editor.window.textControl().setSelStart(editor.window.textControl().text().indexOf(QLatin1String("two")));
        QTest::keyClick(&editor.window.textControl(), Qt::Key_X);
        // The palette is created only after the edit, so the caption must come from the remembered
        // line, not from an edit the palette saw.
        ToolPalette *palette = editor.toggle(Kind::File);
        QCOMPARE(palette->windowTitle(), QStringLiteral("Line:2"));
        QCOMPARE(palette->findChild<QLabel *>("tbar")->text(), QStringLiteral("Editing Line# 2"));
        // The label holds the longer text, but it stays hidden.
        QVERIFY(!palette->findChild<QLabel *>("tbar")->isVisible());
        editor.window.textControl().setSelStart(editor.window.textControl().text().indexOf(QLatin1String("three")));
        QTest::keyClick(&editor.window.textControl(), Qt::Key_Y);
        QCOMPARE(palette->windowTitle(), QStringLiteral("Line:3"));
        // Only the file palette's caption follows edits; the program palette keeps its title.
        QCOMPARE(editor.toggle(Kind::Program)->windowTitle(), QStringLiteral("Program"));
    }

    // The palette's Open offers no PHP type and leaves the remembered folder alone; the entry
    // still goes to the recent list.
    void paletteOpenKeepsTheRememberedFolder()
    {
        Editor editor;
        QTemporaryDir scripts;
        const QString script = scripts.filePath(QStringLiteral("p.pl"));
        writeBytes(script, "print 1;\n");
        editor.fixture.store.write("Options", "InitDir", QStringLiteral("/elsewhere/x.pl"));
        // The current folder is where the palette's Open must start, and it differs from the
        // remembered InitDir.
        QDir::setCurrent(scripts.path());
        // Queues the path that the fixture's prompts hand back to the next file request.
        editor.fixture.prompts.queueFile(script);
        editor.toggle(Kind::File)->button(QStringLiteral("Image8"))->click();

        QCOMPARE(editor.window.currentFile(), script);
        const Prompts::FileRequest request = editor.fixture.prompts.openRequests.constLast();
        QCOMPARE(request.initialDir, scripts.path());
        // The palette offers only the first six filters of scriptFilters(), with the fifth, index
        // 4, preselected.
        QCOMPARE(request.filters.size(), 6);
        QCOMPARE(request.filters, scriptFilters().mid(0, 6));
        QCOMPARE(request.selectedFilter, 4);
        // The remembered folder must not change after opening through the palette.
        QCOMPARE(editor.fixture.store.read("Options", "InitDir"), QStringLiteral("/elsewhere/x.pl"));
        // The file still becomes the first entry of the recent-file list.
        QCOMPARE(editor.window.action("mnuRec1")->text(), script);
    }

    // With unsaved changes the palette's Open asks first, and "No" goes on with the palette's
    // rules: the current folder, no PHP type, the remembered folder left alone.
    void paletteOpenBehindThePromptKeepsThePaletteRules()
    {
        Editor editor;
        QTemporaryDir scripts;
        const QString script = scripts.filePath(QStringLiteral("p.pl"));
        writeBytes(script, "print 1;\n");
        QDir::setCurrent(scripts.path());
        editor.fixture.store.write("Options", "InitDir", QStringLiteral("/elsewhere/x.pl"));
        // Inserting text makes the document unsaved, so Open has to ask about saving first.
        editor.window.insertOverSelection(QStringLiteral("changed"));
        editor.toggle(Kind::File)->button(QStringLiteral("Image8"))->click();
        QVERIFY(editor.window.document().prompt()->isVisible());
        // No file request has been made yet; the save prompt comes before the open dialog.
        QVERIFY(editor.fixture.prompts.openRequests.isEmpty());
        editor.fixture.prompts.queueFile(script);
        // Command2 is the prompt's No. The open goes on from there and must still follow the
        // palette's rules.
        editor.window.document().prompt()->findChild<QAbstractButton *>("Command2")->click();
        QCOMPARE(editor.fixture.prompts.openRequests.size(), 1);
        QCOMPARE(editor.fixture.prompts.openRequests[0].filters, scriptFilters().mid(0, 6));
        QCOMPARE(editor.fixture.prompts.openRequests[0].initialDir, scripts.path());
        QCOMPARE(editor.window.currentFile(), script);
        QCOMPARE(editor.fixture.store.read("Options", "InitDir"), QStringLiteral("/elsewhere/x.pl"));
        // The current folder must not move. It is compared in canonical form, since the reported
        // current path may have symbolic links resolved.
        QCOMPARE(QDir::currentPath(), QDir(scripts.path()).canonicalPath());
    }

    // The palette's Save of a new script asks for a name in the current folder, saves, and
    // does not store the folder.
    void paletteSaveKeepsTheRememberedFolder()
    {
        Editor editor;
        QTemporaryDir scripts;
        QDir::setCurrent(scripts.path());
        editor.fixture.store.write("Options", "InitDir", QStringLiteral("/elsewhere/x.pl"));
        // Unsaved text with no file name makes Save ask for a name.
        editor.window.insertOverSelection(QStringLiteral("print 2;"));
        const QString script = scripts.filePath(QStringLiteral("new.pl"));
        editor.fixture.prompts.queueFile(script);
        editor.toggle(Kind::File)->button(QStringLiteral("Image9"))->click();
        // The name request starts in the current folder, not in the remembered InitDir.
        QCOMPARE(editor.fixture.prompts.saveRequests.constLast().initialDir, scripts.path());
        QVERIFY(QFile::exists(script));
        // After a successful save the document's saved flag reads YES.
        QCOMPARE(editor.window.document().state().savedFlag(), QStringLiteral("YES"));
        QCOMPARE(editor.fixture.store.read("Options", "InitDir"), QStringLiteral("/elsewhere/x.pl"));
        QCOMPARE(editor.window.action("mnuRec1")->text(), script);
    }

    // The program palette's Highlight Sub selects the block without touching the hint line.
    void paletteHighlightSubLeavesTheHintLine()
    {
        Editor editor;
        RichTextControl &text = editor.window.textControl();
        text.setText(QStringLiteral("sub a { if (1) { x } }\n"));
        // Offset 6 is the opening brace of the sub's body, so the selection runs from there to its
        // matching brace, over the nested block.
        text.setSelStart(6);
        editor.window.setHint(QStringLiteral("kept"));
        editor.toggle(Kind::Program)->button(QStringLiteral("Image25"))->click();
        QCOMPARE(text.selText(), QStringLiteral("{ if (1) { x } }"));
        // The palette button selects the block without touching the hint line.
        QCOMPARE(editor.window.hint(), QStringLiteral("kept"));
        editor.window.action("mnuFindSub")->trigger();
        // The menu item runs the same highlight but also sets its hint, which shows the two paths
        // differ only in that.
        QCOMPARE(editor.window.hint(), QStringLiteral("Searching..."));
    }
};

// Generates main(), which creates the application and runs the slots; the .moc include is needed
// for the Q_OBJECT class in this file.
QTEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
