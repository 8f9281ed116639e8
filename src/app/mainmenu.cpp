/*
 * Builds the menu bar and the editor's pop-up menu from two static tables of MenuEntry. addEntries
 * walks a table recursively, turning entries with children into submenus, "-" captions into
 * separators and the rest into actions. It names each one by its table name and binds it to its
 * Command through the CommandRegistry. buildMainMenu adds each top-level entry as a menu of the
 * bar. topMenu later finds those menus by position, so the bar must hold exactly the actions added
 * here, in table order.
 */
#include "mainmenu.h"

#include "commandregistry.h"

#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

// One entry of the menu table; a caption of "-" is a separator, children make a submenu.
struct MenuEntry {
    // Becomes the object name of the action, or of both the submenu and the action that opens it;
    // read as Latin-1.
    const char *name;
    // Only leaf entries are bound; an entry with children is never bound, whatever it holds here.
    Command command; // Command::Count for submenus and separators
    // Read as UTF-8 for the text shown; an ampersand marks the mnemonic letter, as Qt does, so
    // "&File" marks F.
    const char *caption;
    // Empty means no shortcut; otherwise parsed by QKeySequence from its portable text, such as
    // "Ctrl+Shift+W".
    const char *shortcut = "";
    // Non-empty turns the entry into a submenu; its command, shortcut and checkable flag are then
    // not used.
    std::vector<MenuEntry> children = {};
    // Set on leaf actions only, here the View toggles and the font sizes; this code sets no
    // checked state.
    bool checkable = false;
};

// A function-local static, built once on the first call with C++11's thread-safe initialization;
// the returned reference stays valid for the rest of the program.
const std::vector<MenuEntry> &menuTable()
{
    // Each top-level entry must have children, since buildMainMenu passes only its children to
    // addEntries. The top-level order File, Edit, Program, Tools, Options, Help is the position
    // topMenu looks a Menu value up by, so moving or inserting a top-level entry changes which
    // menu each value finds. Every key sequence appears once; if two enabled actions shared one,
    // Qt would treat it as ambiguous and trigger neither. The same command may sit in several
    // entries, as each action is bound on its own.
    static const std::vector<MenuEntry> table = {
        {"mnuFile", Command::Count, "&File", "", {
            {"mnuNewB", Command::New, "&New"},
            {"mnuFileItem(0)", Command::Open, "&Open..."},
            {"mnuFileItem(1)", Command::Save, "&Save"},
            {"mnuFileItem(2)", Command::SaveAs, "Save &As..."},
            {"mnuFileItem(3)", Command::Close, "&Close"},
            {"mnuFileItem(4)", Command::Count, "-"},
            {"mnuRecent", Command::Count, "Recent", "", {
                {"mnuRec1", Command::Recent1, "Untitled"},
                {"mnuRec2", Command::Recent2, "Untitled"},
                {"mnuRec3", Command::Recent3, "Untitled"},
                {"mnuRec4", Command::Recent4, "Untitled"},
                {"mnuRecMore", Command::RecentMore, "More..."},
            }},
            {"mnuhjkds", Command::Count, "-"},
            {"mnuPrint", Command::PrinterSetup, "P&rinter Setup"},
            {"mnuPrtt", Command::Print, "Print"},
            {"mnudev", Command::Count, "-"},
            {"mnuFileExit(5)", Command::Exit, "E&xit"},
        }},
        {"mnuEdit", Command::Count, "&Edit", "", {
            {"mnuUndo", Command::Undo, "&Undo"},
            {"mnuEditItem(0)", Command::Cut, "Cu&t"},
            {"mnuEditItem(1)", Command::Copy, "C&opy"},
            {"mnuEditItem(2)", Command::Paste, "&Paste"},
            {"mnuSelectAll", Command::SelectAll, "&Select All"},
            {"mnudevII", Command::Count, "-"},
            {"mnuClipB", Command::ClipboardManager, "C&lipboard"},
            {"mnudev92", Command::Count, "-"},
            {"mnuFnd", Command::Find, "&Find"},
            {"mnuAgain", Command::FindAgain, "Find &Again", "F3"},
            {"mnuRplc", Command::Replace, "&Replace"},
        }},
        {"programMenu", Command::Count, "&Program", "", {
            {"DebugProgram", Command::Count, "&Debug", "", {
                {"mnuRunWhole", Command::DebugWhole, "&Whole Script"},
                {"mnuRunSelected", Command::DebugSelected, "&Selected Text"},
                {"mnuDebugCur", Command::DebugToCursor, "&To Cursor"},
            }},
            {"mnuSyntax", Command::Count, "Check &Syntax", "", {
                {"mnuWholeScript", Command::SyntaxWhole, "&Whole Script"},
                {"mnuSelectedTxt", Command::SyntaxSelected, "&Selected Text"},
                {"mnuChkSynCur", Command::SyntaxToCursor, "&To cursor"},
            }},
            {"mnuFindSub", Command::HighlightSub, "&Highlight Sub", "Ctrl+F"},
            {"mnuParseHTML2", Command::ParseHtml, "&Parse HTML"},
            {"mnuGotoL", Command::GotoLine, "&Goto Line #", "Ctrl+G"},
            {"mnxDev10", Command::Count, "-"},
            {"mnuRun2", Command::RunWhole, "R&un"},
            {"RunProgram", Command::RunWholeWithSwitches, "&Run w/switches"},
            {"mnuRunToC", Command::Count, "&Run To Cursor", "", {
                {"mnuWithSw", Command::RunToCursorWithSwitches, "&With Switches"},
                {"mnuWOSwitch", Command::RunToCursor, "With&out Switches"},
            }},
            {"mnuRunSelTex", Command::Count, "R&un Selected Text", "", {
                {"mnuRSelTSw", Command::RunSelectedWithSwitches, "&With Switches"},
                {"mnuRunSelWoSw", Command::RunSelected, "With&out Switches"},
            }},
            {"mnuRunCGI", Command::RunCgi, "Run as &CGI"},
            {"mnuCgiWorkbench", Command::CgiWorkbench, "CGI &Workbench", "Ctrl+Shift+W"},
            {"mnuos", Command::Count, "-"},
            {"mnuCompile", Command::Compile, "&Compile to EXE"},
            {"mnuErrorSep", Command::Count, "-"},
            {"mnuClearMarks", Command::ClearErrorMarks, "C&lear Error Marks"},
            {"mnuNextError", Command::NextError, "Next &Error", "F8"},
            {"mnuPrevError", Command::PreviousError, "Pre&vious Error", "Shift+F8"},
        }},
        {"mnuTools", Command::Count, "&Tools", "", {
            {"MnuVwmnu", Command::Count, "&View", "", {
                {"mnuShowTB", Command::ShowToolbar, "&Show Toolbar", "Ctrl+T", {}, true},
                {"mnuToolBox", Command::FileToolBox, "&File/Edit ToolBox", "", {}, true},
                {"mnuProgTbx", Command::ProgramToolBox, "&Program ToolBox", "", {}, true},
            }},
            {"mnuisdaklh", Command::Count, "-"},
            {"mnuscrp", Command::Scratchpad, "Scratch &Pad", "F2"},
            {"mnuRouteWiz", Command::CodeWizard, "C&ode Wizard", "F7"},
            {"mnuSubLib", Command::SubLibrary, "&Sub Library", "F4"},
            {"mnuBldr", Command::LibraryBuilder, "&Library Builder", "F5"},
            {"mnuHtml", Command::ImportHtml, "&Import HTML File", "F6"},
            {"mnulskk", Command::Count, "-"},
            {"MnuShortct", Command::Count, "Shortcuts", "", {
                {"mnuLineFeed", Command::Snippet1, "\\n\";", "Ctrl+L"},
                {"MnuTab", Command::Snippet2, "print MAIL \"", "Ctrl+R"},
                {"mnuPrt", Command::Snippet3, "print \"", "Ctrl+P"},
                {"mnudie", Command::Snippet4, "die;", "Ctrl+D"},
                {"mnucmt", Command::Snippet5, "######", "Ctrl+K"},
                {"mnusub", Command::Snippet6, "sub ", "Ctrl+S"},
                {"mnuHtmT", Command::Snippet7, "print \"Content-type: text/html\\n\\n\";", "Ctrl+H"},
                {"mnuif", Command::Snippet8, "if (", "Ctrl+I"},
                {"mnuext", Command::Snippet9, "exit;", "Ctrl+E"},
                {"mnuUserKey1", Command::UserPhrase1, "UserDefined 1", "Ctrl+F1"},
                {"mnuUserKey2", Command::UserPhrase2, "UserDefined 2", "Ctrl+F2"},
                {"mnuUserKey3", Command::UserPhrase3, "UserDefined 3", "Ctrl+F3"},
                {"mnuUserKey4", Command::UserPhrase4, "UserDefined 4", "Ctrl+F4"},
                {"mnuUserKey5", Command::UserPhrase5, "UserDefined 5", "Ctrl+F5"},
            }},
            {"mnuLaunch", Command::Count, "&Launch", "", {
                {"mnuDosWindow", Command::DosWindow, "&Dos Window", "Shift+F1"},
                {"mnuNotepad", Command::Notepad, "&Notepad", "Shift+F2"},
                {"mnuWordpad", Command::Wordpad, "&Wordpad", "Shift+F3"},
                {"mnuUserLaunch1", Command::UserLaunch1, "User Defined Key", "Ctrl+Shift+F1"},
                {"mnuUserLaunch2", Command::UserLaunch2, "User Defined Key", "Ctrl+Shift+F2"},
                {"mnuUserLaunch3", Command::UserLaunch3, "User Defined Key", "Ctrl+Shift+F3"},
                {"mnuUserLaunch4", Command::UserLaunch4, "User Defined Key", "Ctrl+Shift+F4"},
                {"mnuUserLaunch5", Command::UserLaunch5, "User Defined Key", "Ctrl+Shift+F5"},
            }},
            {"mnuPerlToolsSep", Command::Count, "-"},
            {"mnuTidy", Command::TidyScript, "&Tidy Script", "Ctrl+Shift+T"},
            {"mnuCritique", Command::CritiqueScript, "Cri&tique Script", "Ctrl+Shift+C"},
        }},
        {"mnuSettings", Command::Count, "&Options", "", {
            {"mnuSettingsFont", Command::Count, "&Font", "", {
                {"mnuFontStyle(0)", Command::FontArial, "Arial"},
                {"mnuTimesNew", Command::FontTimes, "Times New Roman"},
                {"mnuCourier", Command::FontCourier, "Courier New"},
            }},
            {"mnuSettingsItem(1)", Command::Count, "&Font Sizes", "", {
                {"mnuFontSizesItem(0)", Command::FontSize8, "8", "", {}, true},
                {"mnuFontSizesItem(1)", Command::FontSize9, "9", "", {}, true},
                {"mnuFontSizesItem(2)", Command::FontSize10, "10", "", {}, true},
                {"mnuFontSizesItem(3)", Command::FontSize11, "11", "", {}, true},
                {"mnuFontSizesItem(4)", Command::FontSize12, "12", "", {}, true},
                {"mnuFontSizesItem(5)", Command::FontSize13, "13", "", {}, true},
                {"mnuFontSizesItem(6)", Command::FontSize14, "14", "", {}, true},
            }},
            {"mnuWrap", Command::Count, "&Text Wrap", "", {
                {"mnuWrapOn", Command::WrapOn, "On"},
                {"mnuWrapOff", Command::WrapOff, "Off"},
            }},
            {"mnuRef", Command::Count, "&Refresh Color Coding", "", {
                {"mnuColorCode", Command::ColourWholeScript, "&Whole script"},
                {"mnucolorsel", Command::ColourSelection, "&Selected Text"},
            }},
            {"mnuCrWiz", Command::CreateWizard, "&Create Wizard"},
            {"mnedev", Command::Count, "-"},
            {"mnuDefColor", Command::DefineColours, "&Define Syntax Colors"},
            {"mnuPP", Command::Preferences, "&Preferences"},
        }},
        {"mnuHelp", Command::Count, "&Help", "", {
            {"mnuWhatNew", Command::WhatsNew, "&What's New"},
            {"mnuVMRHelp", Command::MenuHelp, "&Menu Item Help"},
            {"mnuEditorFeHlp", Command::FeaturesHelp, "&Editor Features Help"},
            {"mnusep", Command::Count, "-"},
            {"mnuChkUpdate", Command::CheckForUpdate, "&Check For Update"},
            {"mnusp2", Command::Count, "-"},
            {"mnuAbout", Command::About, "&About"},
            {"mnuPerlDocSep", Command::Count, "-"},
            {"mnuPerlDoc", Command::PerlDocumentation, "&Perl Documentation", "F1"},
        }},
    };
    // Later calls return the same vector without rebuilding it.
    return table;
}

// Entries of the pop-up menu at its top level; unlike menuTable, leaves may sit at the top here
// because the whole table goes to addEntries.
const std::vector<MenuEntry> &popupTable()
{
    // No entry here has a shortcut or is checkable, and several commands repeat main-menu ones,
    // such as Cut and ParseHtml, so such a command gets more than one bound action.
    static const std::vector<MenuEntry> table = {
        {"mnuPCut", Command::Cut, "Cut"},
        {"mnuPCopy", Command::Copy, "Copy"},
        {"mnuPPaste", Command::Paste, "Paste"},
        {"mnuPClipboard", Command::ClipboardManager, "Clipboard"},
        {"mnuPSep1", Command::Count, "-"},
        {"mnuPRunMenu", Command::Count, "Run", "", {
            {"mnuPRunScript", Command::Count, "script", "", {
                {"mnuPrun", Command::RunWhole, "whole script"},
                {"mnuPRwsw", Command::RunSelected, "selected text"},
            }},
            {"mnuPRunSwitches", Command::Count, "w/switches", "", {
                {"mnuPRunSw", Command::RunWholeWithSwitches, "whole script"},
                {"mnuPRuSelTxt", Command::RunSelectedWithSwitches, "selected text"},
            }},
            {"mnuPRunToCursor", Command::Count, "to cursor", "", {
                {"mnuPrunwsw", Command::RunToCursorWithSwitches, "with switches"},
                {"mnuPRuntoCur", Command::RunToCursor, "without switches"},
            }},
        }},
        {"mnuPDebugMenu", Command::Count, "Debug", "", {
            {"mnuPDebug", Command::DebugWhole, "script"},
            {"mnuPDbSelTx", Command::DebugSelected, "selected text"},
            {"mnuPdbtocur", Command::DebugToCursor, "to cursor"},
        }},
        {"mnuPCheckMenu", Command::Count, "Check syntax", "", {
            {"mnuPwholechk", Command::SyntaxWhole, "script"},
            {"mnuPChksel", Command::SyntaxSelected, "selected text"},
            {"mnuPChktoCur", Command::SyntaxToCursor, "to cursor"},
        }},
        {"mnuPHighlight", Command::HighlightSub, "Highlight sub"},
        {"mnuPSep2", Command::Count, "-"},
        {"mnuParseHTML", Command::ParseHtml, "Parse HTML"},
        {"mnuSendto", Command::SendToScratchpad, "Send to scratchpad"},
        {"mnuPSep3", Command::Count, "-"},
        {"mnuPSelColor", Command::ColourSelection, "Color code selected"},
        {"mnuPGoto", Command::GotoLine, "Goto line"},
        {"mnuPErrorSep", Command::Count, "-"},
        {"mnuPNextError", Command::NextError, "Next error"},
        {"mnuPPrevError", Command::PreviousError, "Previous error"},
    };
    // Same static lifetime as menuTable.
    return table;
}

// Adds entries to menu in table order, recursing once per level of children; the pop-up path Run,
// script, whole script, for example, puts its action three menus deep, counting the pop-up itself.
void addEntries(QMenu *menu, const std::vector<MenuEntry> &entries, CommandRegistry &commands)
{
    for (const MenuEntry &entry : entries) {
        // Converted once and used alike for the submenu, its opening action or the leaf action.
        const QString name = QString::fromLatin1(entry.name);
        if (!entry.children.empty()) {
            QMenu *submenu = menu->addMenu(QString::fromUtf8(entry.caption));
            submenu->setObjectName(name);
            // Both the submenu and its opening action carry the name, so either can be found by
            // it.
            submenu->menuAction()->setObjectName(name);
            // Children are added before the next sibling, so menu order follows the table exactly.
            addEntries(submenu, entry.children, commands);
            continue;
        }
        // A caption of exactly "-" gives a separator; separators still receive the name and flags
        // below, and in both tables they are the only leaves with Command::Count.
        QAction *action = QString::fromLatin1(entry.caption) == QLatin1String("-")
            ? menu->addSeparator()
            : menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(name);
        // Set for every leaf, false unless the entry asks for it.
        action->setCheckable(entry.checkable);
        // An empty shortcut starts with its terminating NUL, so the test skips it without building
        // a QString.
        if (*entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // Command::Count means no command, so separators are left unbound; every other leaf is
        // bound to its command.
        if (entry.command != Command::Count)
            commands.bind(action, entry.command);
    }
}

} // namespace

// The pop-up is parented to parent, which deletes it along with itself; the caller gets a pointer
// it need not free.
QMenu *buildPopupMenu(QWidget *parent, CommandRegistry &commands)
{
    auto *popup = new QMenu(QStringLiteral("Pop Up"), parent);
    popup->setObjectName(QStringLiteral("mnuPopup1"));
    addEntries(popup, popupTable(), commands);
    return popup;
}

// Each top-level entry becomes one menu of the bar, in table order; only its caption, name and
// children are used, not its command, shortcut or checkable flag.
void buildMainMenu(QMenuBar *menuBar, CommandRegistry &commands)
{
    for (const MenuEntry &menu : menuTable()) {
        QMenu *top = menuBar->addMenu(QString::fromUtf8(menu.caption));
        top->setObjectName(QString::fromLatin1(menu.name));
        top->menuAction()->setObjectName(QString::fromLatin1(menu.name));
        addEntries(top, menu.children, commands);
    }
}

// Returns the menu of the bar action at the Menu's integer value, so Menu values count from 0 in
// the order buildMainMenu added the menus. The value must be below the number of top menus, since
// QList::at takes no out-of-range index. Actions added to the bar before these would shift every
// position.
QMenu *topMenu(const QMenuBar *menuBar, Menu menu)
{
    return menuBar->actions().at(static_cast<int>(menu))->menu();
}
