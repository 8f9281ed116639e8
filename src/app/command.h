#pragma once

// Every command of the editor that a menu item, a right-button menu item, a toolbar image or
// a palette button can run. The menu and toolbar tables name these, so an entry can never
// point at a command that does not exist.
enum class Command {
    // File
    New, Open, Save, SaveAndConfirm, PaletteOpen, PaletteSave, SaveAs, Close, Recent1, Recent2, Recent3, Recent4, RecentMore, PrinterSetup, Print, Exit,
    // Edit
    Undo, Cut, Copy, Paste, SelectAll, ClipboardManager, Find, FindAgain, Replace, Search,
    // Program
    DebugWhole, DebugSelected, DebugToCursor, SyntaxWhole, SyntaxSelected, SyntaxToCursor, HighlightSub,
    HighlightSubQuietly, ParseHtml,
    GotoLine, RunWhole, RunWholeWithSwitches, RunToCursorWithSwitches, RunToCursor, RunSelectedWithSwitches,
    RunSelected, RunCgi, Compile,
    // Tools
    ShowToolbar, CloseToolbar, FileToolBox, ProgramToolBox, Scratchpad, CodeWizard, SubLibrary, LibraryBuilder,
    ImportHtml, SendToScratchpad,
    Snippet1, Snippet2, Snippet3, Snippet4, Snippet5, Snippet6, Snippet7, Snippet8, Snippet9,
    UserPhrase1, UserPhrase2, UserPhrase3, UserPhrase4, UserPhrase5,
    DosWindow, Notepad, Wordpad, UserLaunch1, UserLaunch2, UserLaunch3, UserLaunch4, UserLaunch5,
    // Options
    FontArial, FontTimes, FontCourier, FontSize8, FontSize9, FontSize10, FontSize11, FontSize12, FontSize13,
    FontSize14, WrapOn, WrapOff, ColourWholeScript, ColourSelection, CreateWizard, DefineColours, Preferences,
    // Help
    WhatsNew, MenuHelp, FeaturesHelp, CheckForUpdate, About, Help,
    // Program, after the others: perl's messages as marks
    ClearErrorMarks, NextError, PreviousError,
    // Tools, after the others: perltidy and perlcritic
    TidyScript, CritiqueScript,
    // Help, after the others: perl's documentation
    PerlDocumentation,
    // Program: the CGI workbench
    CgiWorkbench,

    Count
};

// The menu bar's menus, in their order on the bar.
enum class Menu { File, Edit, Program, Tools, Options, Help };

// The n-th command of a numbered group (Recent1 + 2 is Recent3).
constexpr Command nth(Command first, int n)
{
    return static_cast<Command>(static_cast<int>(first) + n);
}
