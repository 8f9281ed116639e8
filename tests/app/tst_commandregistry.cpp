/*
 * Checks that every entry a user can choose in an EditorWindow (a menu item, a toolbar image or a
 * palette button) is bound in the window's CommandRegistry to a command that has a handler. It
 * also checks that each entry runs the command written for it in a hand-kept table.
 * chooseableEntries() gathers the entries, and placeOf() tells the four places apart, since the
 * same objectName is used in more than one place. The last two tests use a CommandRegistry of
 * their own: bind() ties actions to a command, define() gives the command its one handler, and
 * disableUndefined() turns off what has none.
 */
#include "app/commandregistry.h"
#include "app/editorwindow.h"
#include "app/palettes.h"
#include "app/toolpalette.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Every item a user can choose: menu bar and right-button menu items (not submenus, not
// separators), the toolbar images and both palettes' buttons.
QList<QObject *> chooseableEntries(EditorWindow &window)
{
    // The menu items for both tool boxes are triggered before the palettes' buttons are gathered
    // at the end.
    window.action(QStringLiteral("mnuToolBox"))->trigger();
    window.action(QStringLiteral("mnuProgTbx"))->trigger();
    QList<QObject *> entries;
    // findChildren searches the whole tree, so submenus are visited as menus of their own. The
    // action that only opens a submenu is skipped, because that submenu's items are reached there.
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                entries << action;
        }
    }
    // Only images placed straight on the central widget count as toolbar entries; buttons nested
    // deeper there are not taken.
    for (QAbstractButton *button : window.centralWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        entries << button;
    // Palette buttons, unlike toolbar images, are gathered at any depth inside each palette.
    for (const Palettes::Kind kind : {Palettes::Kind::File, Palettes::Kind::Program}) {
        for (QAbstractButton *button : window.palettes().palette(kind)->findChildren<QAbstractButton *>())
            entries << button;
    }
    return entries;
}

// Part of the lookup key, because names repeat across places. For example, Image8 is Open on the
// toolbar, PaletteOpen on the file palette and RunToCursorWithSwitches on the program palette.
enum class Place { Menus, Toolbar, FilePalette, ProgramPalette };

// One row of the table: where the entry is, its objectName, and the command it must run.
struct Binding {
    Place place;
    const char *name;
    // Several rows may share a command, as the menu, right-button, toolbar and palette entries of
    // Cut do.
    Command command;
};

// What each entry a user can choose runs, written out apart from the tables that build them, so
// that two swapped rows there show up here.
const Binding ExpectedBindings[] = {
        {Place::Menus, "mnuNewB", Command::New},
        {Place::Menus, "mnuFileItem(0)", Command::Open},
        {Place::Menus, "mnuFileItem(1)", Command::Save},
        {Place::Menus, "mnuFileItem(2)", Command::SaveAs},
        {Place::Menus, "mnuFileItem(3)", Command::Close},
        {Place::Menus, "mnuRec1", Command::Recent1},
        {Place::Menus, "mnuRec2", Command::Recent2},
        {Place::Menus, "mnuRec3", Command::Recent3},
        {Place::Menus, "mnuRec4", Command::Recent4},
        {Place::Menus, "mnuRecMore", Command::RecentMore},
        {Place::Menus, "mnuPrint", Command::PrinterSetup},
        {Place::Menus, "mnuPrtt", Command::Print},
        {Place::Menus, "mnuFileExit(5)", Command::Exit},
        {Place::Menus, "mnuUndo", Command::Undo},
        {Place::Menus, "mnuEditItem(0)", Command::Cut},
        {Place::Menus, "mnuEditItem(1)", Command::Copy},
        {Place::Menus, "mnuEditItem(2)", Command::Paste},
        {Place::Menus, "mnuSelectAll", Command::SelectAll},
        {Place::Menus, "mnuClipB", Command::ClipboardManager},
        {Place::Menus, "mnuFnd", Command::Find},
        {Place::Menus, "mnuAgain", Command::FindAgain},
        {Place::Menus, "mnuRplc", Command::Replace},
        {Place::Menus, "mnuRunWhole", Command::DebugWhole},
        {Place::Menus, "mnuRunSelected", Command::DebugSelected},
        {Place::Menus, "mnuDebugCur", Command::DebugToCursor},
        {Place::Menus, "mnuWholeScript", Command::SyntaxWhole},
        {Place::Menus, "mnuSelectedTxt", Command::SyntaxSelected},
        {Place::Menus, "mnuChkSynCur", Command::SyntaxToCursor},
        {Place::Menus, "mnuFindSub", Command::HighlightSub},
        {Place::Menus, "mnuParseHTML2", Command::ParseHtml},
        {Place::Menus, "mnuGotoL", Command::GotoLine},
        {Place::Menus, "mnuRun2", Command::RunWhole},
        {Place::Menus, "RunProgram", Command::RunWholeWithSwitches},
        {Place::Menus, "mnuWithSw", Command::RunToCursorWithSwitches},
        {Place::Menus, "mnuWOSwitch", Command::RunToCursor},
        {Place::Menus, "mnuRSelTSw", Command::RunSelectedWithSwitches},
        {Place::Menus, "mnuRunSelWoSw", Command::RunSelected},
        {Place::Menus, "mnuRunCGI", Command::RunCgi},
        {Place::Menus, "mnuCgiWorkbench", Command::CgiWorkbench},
        {Place::Menus, "mnuCompile", Command::Compile},
        {Place::Menus, "mnuClearMarks", Command::ClearErrorMarks},
        {Place::Menus, "mnuNextError", Command::NextError},
        {Place::Menus, "mnuPrevError", Command::PreviousError},
        {Place::Menus, "mnuShowTB", Command::ShowToolbar},
        {Place::Menus, "mnuToolBox", Command::FileToolBox},
        {Place::Menus, "mnuProgTbx", Command::ProgramToolBox},
        {Place::Menus, "mnuscrp", Command::Scratchpad},
        {Place::Menus, "mnuRouteWiz", Command::CodeWizard},
        {Place::Menus, "mnuSubLib", Command::SubLibrary},
        {Place::Menus, "mnuBldr", Command::LibraryBuilder},
        {Place::Menus, "mnuHtml", Command::ImportHtml},
        {Place::Menus, "mnuLineFeed", Command::Snippet1},
        {Place::Menus, "MnuTab", Command::Snippet2},
        {Place::Menus, "mnuPrt", Command::Snippet3},
        {Place::Menus, "mnudie", Command::Snippet4},
        {Place::Menus, "mnucmt", Command::Snippet5},
        {Place::Menus, "mnusub", Command::Snippet6},
        {Place::Menus, "mnuHtmT", Command::Snippet7},
        {Place::Menus, "mnuif", Command::Snippet8},
        {Place::Menus, "mnuext", Command::Snippet9},
        {Place::Menus, "mnuUserKey1", Command::UserPhrase1},
        {Place::Menus, "mnuUserKey2", Command::UserPhrase2},
        {Place::Menus, "mnuUserKey3", Command::UserPhrase3},
        {Place::Menus, "mnuUserKey4", Command::UserPhrase4},
        {Place::Menus, "mnuUserKey5", Command::UserPhrase5},
        {Place::Menus, "mnuDosWindow", Command::DosWindow},
        {Place::Menus, "mnuNotepad", Command::Notepad},
        {Place::Menus, "mnuWordpad", Command::Wordpad},
        {Place::Menus, "mnuUserLaunch1", Command::UserLaunch1},
        {Place::Menus, "mnuUserLaunch2", Command::UserLaunch2},
        {Place::Menus, "mnuUserLaunch3", Command::UserLaunch3},
        {Place::Menus, "mnuUserLaunch4", Command::UserLaunch4},
        {Place::Menus, "mnuUserLaunch5", Command::UserLaunch5},
        {Place::Menus, "mnuTidy", Command::TidyScript},
        {Place::Menus, "mnuCritique", Command::CritiqueScript},
        {Place::Menus, "mnuFontStyle(0)", Command::FontArial},
        {Place::Menus, "mnuTimesNew", Command::FontTimes},
        {Place::Menus, "mnuCourier", Command::FontCourier},
        {Place::Menus, "mnuFontSizesItem(0)", Command::FontSize8},
        {Place::Menus, "mnuFontSizesItem(1)", Command::FontSize9},
        {Place::Menus, "mnuFontSizesItem(2)", Command::FontSize10},
        {Place::Menus, "mnuFontSizesItem(3)", Command::FontSize11},
        {Place::Menus, "mnuFontSizesItem(4)", Command::FontSize12},
        {Place::Menus, "mnuFontSizesItem(5)", Command::FontSize13},
        {Place::Menus, "mnuFontSizesItem(6)", Command::FontSize14},
        {Place::Menus, "mnuWrapOn", Command::WrapOn},
        {Place::Menus, "mnuWrapOff", Command::WrapOff},
        {Place::Menus, "mnuColorCode", Command::ColourWholeScript},
        {Place::Menus, "mnucolorsel", Command::ColourSelection},
        {Place::Menus, "mnuCrWiz", Command::CreateWizard},
        {Place::Menus, "mnuDefColor", Command::DefineColours},
        {Place::Menus, "mnuPP", Command::Preferences},
        {Place::Menus, "mnuWhatNew", Command::WhatsNew},
        {Place::Menus, "mnuVMRHelp", Command::MenuHelp},
        {Place::Menus, "mnuEditorFeHlp", Command::FeaturesHelp},
        {Place::Menus, "mnuChkUpdate", Command::CheckForUpdate},
        {Place::Menus, "mnuAbout", Command::About},
        {Place::Menus, "mnuPerlDoc", Command::PerlDocumentation},
        {Place::Menus, "mnuPCut", Command::Cut},
        {Place::Menus, "mnuPCopy", Command::Copy},
        {Place::Menus, "mnuPPaste", Command::Paste},
        {Place::Menus, "mnuPClipboard", Command::ClipboardManager},
        {Place::Menus, "mnuPrun", Command::RunWhole},
        {Place::Menus, "mnuPRwsw", Command::RunSelected},
        {Place::Menus, "mnuPRunSw", Command::RunWholeWithSwitches},
        {Place::Menus, "mnuPRuSelTxt", Command::RunSelectedWithSwitches},
        {Place::Menus, "mnuPrunwsw", Command::RunToCursorWithSwitches},
        {Place::Menus, "mnuPRuntoCur", Command::RunToCursor},
        {Place::Menus, "mnuPDebug", Command::DebugWhole},
        {Place::Menus, "mnuPDbSelTx", Command::DebugSelected},
        {Place::Menus, "mnuPdbtocur", Command::DebugToCursor},
        {Place::Menus, "mnuPwholechk", Command::SyntaxWhole},
        {Place::Menus, "mnuPChksel", Command::SyntaxSelected},
        {Place::Menus, "mnuPChktoCur", Command::SyntaxToCursor},
        {Place::Menus, "mnuPHighlight", Command::HighlightSub},
        {Place::Menus, "mnuParseHTML", Command::ParseHtml},
        {Place::Menus, "mnuSendto", Command::SendToScratchpad},
        {Place::Menus, "mnuPSelColor", Command::ColourSelection},
        {Place::Menus, "mnuPGoto", Command::GotoLine},
        {Place::Menus, "mnuPNextError", Command::NextError},
        {Place::Menus, "mnuPPrevError", Command::PreviousError},
        {Place::Toolbar, "Image8", Command::Open},
        {Place::Toolbar, "Image9", Command::SaveAndConfirm},
        {Place::Toolbar, "Image10", Command::New},
        {Place::Toolbar, "Image15", Command::Cut},
        {Place::Toolbar, "Image16", Command::Copy},
        {Place::Toolbar, "Image17", Command::Paste},
        {Place::Toolbar, "Image13", Command::ClipboardManager},
        {Place::Toolbar, "Image14", Command::Search},
        {Place::Toolbar, "Image1", Command::Scratchpad},
        {Place::Toolbar, "Image19", Command::CodeWizard},
        {Place::Toolbar, "Image12", Command::SubLibrary},
        {Place::Toolbar, "Image24", Command::ImportHtml},
        {Place::Toolbar, "Image20", Command::LibraryBuilder},
        {Place::Toolbar, "Image25", Command::HighlightSub},
        {Place::Toolbar, "Image26", Command::GotoLine},
        {Place::Toolbar, "Image4", Command::SyntaxSelected},
        {Place::Toolbar, "Image3", Command::SyntaxWhole},
        {Place::Toolbar, "Image7", Command::DebugWhole},
        {Place::Toolbar, "Image27", Command::DebugSelected},
        {Place::Toolbar, "Image2", Command::RunWhole},
        {Place::Toolbar, "Image6", Command::RunWholeWithSwitches},
        {Place::Toolbar, "Image22", Command::RunSelected},
        {Place::Toolbar, "Image23", Command::RunSelectedWithSwitches},
        {Place::Toolbar, "Image21", Command::RunToCursor},
        {Place::Toolbar, "Image28", Command::RunToCursorWithSwitches},
        {Place::Toolbar, "Image5", Command::CloseToolbar},
        {Place::Toolbar, "Image11", Command::Help},
        {Place::Toolbar, "Image29", Command::TidyScript},
        {Place::Toolbar, "Image30", Command::CritiqueScript},
        {Place::Toolbar, "Image31", Command::PerlDocumentation},
        {Place::FilePalette, "Image27", Command::New},
        {Place::FilePalette, "Image14", Command::Search},
        {Place::FilePalette, "Image8", Command::PaletteOpen},
        {Place::FilePalette, "Image9", Command::PaletteSave},
        {Place::FilePalette, "Image15", Command::Cut},
        {Place::FilePalette, "Image17", Command::Paste},
        {Place::FilePalette, "Image16", Command::Copy},
        {Place::FilePalette, "Image11", Command::ClipboardManager},
        {Place::FilePalette, "Image1", Command::Scratchpad},
        {Place::FilePalette, "Image13", Command::CodeWizard},
        {Place::FilePalette, "Image20", Command::LibraryBuilder},
        {Place::FilePalette, "Image12", Command::SubLibrary},
        {Place::FilePalette, "Image24", Command::ImportHtml},
        {Place::ProgramPalette, "Image7", Command::DebugWhole},
        {Place::ProgramPalette, "Image3", Command::SyntaxWhole},
        {Place::ProgramPalette, "Image4", Command::SyntaxSelected},
        {Place::ProgramPalette, "Image2", Command::RunWhole},
        {Place::ProgramPalette, "Image6", Command::RunWholeWithSwitches},
        {Place::ProgramPalette, "Image25", Command::HighlightSubQuietly},
        {Place::ProgramPalette, "Image1", Command::GotoLine},
        {Place::ProgramPalette, "Image22", Command::RunSelected},
        {Place::ProgramPalette, "Image23", Command::RunSelectedWithSwitches},
        {Place::ProgramPalette, "Image21", Command::RunToCursor},
        {Place::ProgramPalette, "Image8", Command::RunToCursorWithSwitches},

};

// Any QAction counts as a menu entry, from the menu bar and the right-button menu alike. A button
// whose parent is the central widget is a toolbar image. Every other button is taken as the file
// palette's if it lies inside that palette, and as the program palette's otherwise. Entries that
// are not actions come from chooseableEntries() as buttons, hence the static_cast.
Place placeOf(EditorWindow &window, QObject *entry)
{
    if (qobject_cast<QAction *>(entry))
        return Place::Menus;
    if (entry->parent() == window.centralWidget())
        return Place::Toolbar;
    return window.palettes().palette(Palettes::Kind::File)->isAncestorOf(static_cast<QWidget *>(entry))
        ? Place::FilePalette
        : Place::ProgramPalette;
}

// QAction and QAbstractButton share no base with isEnabled(), so each type is asked on its own.
bool isEnabled(QObject *entry)
{
    if (auto *action = qobject_cast<QAction *>(entry))
        return action->isEnabled();
    return static_cast<QAbstractButton *>(entry)->isEnabled();
}
} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
private slots:
    // No entry is left unconnected: each is bound to a command that has a handler, and is
    // enabled unless it waits for something.
    void everyEntryRunsACommandOrIsDisabled()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        const QList<QObject *> entries = chooseableEntries(window);
        // A floor on the count, so that a gathering that found almost nothing cannot pass the loop
        // below by having little to check; the table lists more than a hundred entries.
        QVERIFY(entries.size() > 100);
        for (QObject *entry : entries) {
            const QString name = entry->objectName();
            // isBound() asks whether the entry is tied to any command at all; isDefined() then
            // asks whether that command has a handler. commandOf() is static and reads the command
            // from the entry alone.
            QVERIFY2(window.commands().isBound(entry), qPrintable(name + " is connected to no command"));
            const Command command = CommandRegistry::commandOf(entry);
            QVERIFY2(window.commands().isDefined(command), qPrintable(name + "'s command has no handler"));
            // Only buttons must carry a tooltip; menu items are not checked for one.
            if (auto *image = qobject_cast<QAbstractButton *>(entry))
                QVERIFY2(!image->toolTip().isEmpty(), qPrintable(name + " has no tooltip"));
            // The right-button "colour selection" item waits for a selection.
            if (name != QLatin1String("mnuPSelColor"))
                QVERIFY2(isEnabled(entry), qPrintable(name + " is disabled"));
        }
    }

    // Every entry runs the command its name stands for, and every entry named here exists.
    void eachEntryRunsTheCommandOfItsName()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        // Keyed by place and name together, so the three Image8 entries stay apart. A scoped enum
        // compares by its value, which gives the pair the ordering QMap needs.
        QMap<QPair<Place, QString>, Command> expected;
        for (const Binding &binding : ExpectedBindings)
            expected.insert({binding.place, QString::fromLatin1(binding.name)}, binding.command);
        for (QObject *entry : chooseableEntries(window)) {
            // Each found entry takes its row out of the map. A second entry with the same place
            // and name therefore fails the contains() check, and whatever is left at the end was
            // named but never found.
            const auto key = qMakePair(placeOf(window, entry), entry->objectName());
            QVERIFY2(expected.contains(key), qPrintable(entry->objectName() + " is not in the expected table"));
            QVERIFY2(CommandRegistry::commandOf(entry) == expected.take(key),
                     qPrintable(entry->objectName() + " runs another command than its name says"));
        }
        // firstKey() reports only one of the missing entries, the one that sorts first.
        if (!expected.isEmpty())
            QFAIL(qPrintable(expected.firstKey().second + " was not found"));
    }

    // Menu item, right-button item and toolbar image of one command run the same handler.
    void entriesOfACommandShareItsHandler()
    {
        // A bare registry with plain QActions, outside any window, so only the registry's own
        // rules are tested.
        CommandRegistry registry;
        QAction menuItem, popupItem;
        int runs = 0;
        // Both actions are bound before the command has a handler, so binding does not depend on
        // define() coming first.
        registry.bind(&menuItem, Command::RunWhole);
        registry.bind(&popupItem, Command::RunWhole);
        registry.define(Command::RunWhole, [&runs] { ++runs; });
        QAction unbuilt;
        // Print gets no handler here, so it stands for a command that was never built.
        registry.bind(&unbuilt, Command::Print);
        // Called after every bind() and define(); it disables unbuilt and leaves the two RunWhole
        // actions enabled.
        registry.disableUndefined();
        menuItem.trigger();
        popupItem.trigger();
        unbuilt.trigger();
        // The two RunWhole triggers run the one handler twice; the Print trigger adds nothing.
        QCOMPARE(runs, 2);
        QVERIFY(menuItem.isEnabled());
        QVERIFY(!unbuilt.isEnabled());
        // Both actions come back in the order they were bound.
        QCOMPARE(registry.actions(Command::RunWhole), (QList<QAction *>{&menuItem, &popupItem}));
    }

    // A second definition of a command ends the program, in a release build too.
    void definingACommandTwiceEndsTheProgram()
    {
        // The second definition must end the process, so it happens in a forked child, and the
        // parent only reads how the child ended.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Quietly: the test's own crash report and message log are the parent's business.
            std::signal(SIGABRT, SIG_DFL);
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            CommandRegistry registry;
            registry.define(Command::RunWhole, [] {});
            // If this returns, the child leaves through _exit with status 0, skipping exit
            // handlers copied from the parent, and the check below fails.
            registry.define(Command::RunWhole, [] {});
            ::_exit(0);
        }
        int status = 0;
        // waitpid blocks until the child has ended, returns its pid and fills status.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A normal exit, or death by any signal other than SIGABRT, fails here.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT, "the second definition was taken");
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
