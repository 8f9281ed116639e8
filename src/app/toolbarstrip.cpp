/*
 * Builds the toolbar as a row of tool buttons, one per row of a static table, placed at absolute
 * twips positions over the client area. Each button gets its command's icon and tooltip and is
 * bound to the command through the registry. hint() looks up the status text of a button by its
 * object name. place() converts the twips to pixels for the client area and sets each button's
 * geometry and icon size.
 */
#include "toolbarstrip.h"

#include "commandregistry.h"
#include "toolbaricons.h"
#include "platform/twips.h"

#include <QToolButton>

const QList<ToolbarStrip::Image> &ToolbarStrip::images()
{
    // Each row holds the object name, the command, the left edge in twips, the tooltip and the
    // hint. Most steps are 360 twips; larger steps such as 840 to 1560 leave gaps between groups.
    static const QList<Image> table = {
        {"Image8", Command::Open, 120, "Open File", "    Open a File"},
        {"Image9", Command::SaveAndConfirm, 480, "Save", "Save Current File"},
        {"Image10", Command::New, 840, "New Editor", "Open New Editor"},
        {"Image15", Command::Cut, 1560, "Cut", "Cut"},
        {"Image16", Command::Copy, 1920, "Copy", "Copy"},
        {"Image17", Command::Paste, 2280, "Paste", "Paste"},
        {"Image13", Command::ClipboardManager, 2640, "Clipboard", "Open Clipboard Manager"},
        {"Image14", Command::Search, 3000, "Search", "Search In Script"},
        {"Image1", Command::Scratchpad, 3720, "Scratchpad", "Show Scratch Pad"},
        {"Image19", Command::CodeWizard, 4080, "Code Wizard", "Code Wizard"},
        {"Image12", Command::SubLibrary, 4440, "Sub Library", "Open Subroutine Library"},
        {"Image24", Command::ImportHtml, 4800, "Import HTML", "Import HTML"},
        {"Image20", Command::LibraryBuilder, 5160, "Library Builder", "Library Builder"},
        {"Image25", Command::HighlightSub, 5520, "Highlight Sub", "Highlight sub"},
        {"Image26", Command::GotoLine, 5880, "Goto Line", "Goto line"},
        {"Image4", Command::SyntaxSelected, 6600, "Check Syntax: Selected Text", "Check Syntax of Selected Text"},
        {"Image3", Command::SyntaxWhole, 6960, "Check Syntax", "Check Syntax of Entire Script"},
        {"Image7", Command::DebugWhole, 7320, "Debug", "Debug Current Script"},
        {"Image27", Command::DebugSelected, 7680, "Debug selected text", ""},
        {"Image2", Command::RunWhole, 8040, "Run", "Run Current Script"},
        {"Image6", Command::RunWholeWithSwitches, 8400, "Run w/switches", "Run Current Script With Switches"},
        {"Image22", Command::RunSelected, 8760, "Run selected text", "Run selected text"},
        {"Image23", Command::RunSelectedWithSwitches, 9120, "Run selected text w/switches", "Run selected text w/switches"},
        {"Image21", Command::RunToCursor, 9480, "Run to cursor", "Run To Cursor"},
        {"Image28", Command::RunToCursorWithSwitches, 9840, "Run to cursor w/switches", "Run to cursor with switches"},
        {"Image5", Command::CloseToolbar, 10680, "Close Toolbar", "Hide ToolBar"},
        {"Image11", Command::Help, 11040, "Help", "Help"},
        {"Image29", Command::TidyScript, 11400, "Tidy Script (perltidy)", "Tidy the script, or the selected lines, with perltidy"},
        {"Image30", Command::CritiqueScript, 11760, "Critique Script (perlcritic)", "Critique the script with Perl::Critic"},
        {"Image31", Command::PerlDocumentation, 12120, "Perl Documentation (F1)",
         "Perl documentation for the word under the caret"},
    };
    return table;
}

ToolbarStrip::ToolbarStrip(QWidget *clientArea, CommandRegistry &commands) : m_clientArea(clientArea)
{
    for (const Image &image : images()) {
        auto *button = new QToolButton(clientArea);
        const QString name = QString::fromLatin1(image.name);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setIcon(commandIcon(image.command));
        // An empty tooltip is skipped, so Image27 gets none.
        if (*image.tooltip)
            button->setToolTip(QString::fromLatin1(image.tooltip));
        // No focus, so a click leaves the keyboard focus in the text.
        button->setFocusPolicy(Qt::NoFocus);
        // Tracking gives the button mouse-move events even with no mouse button held.
        button->setMouseTracking(true);
        commands.bind(button, image.command);
        // Buttons are keyed by object name, which place() uses to find each button again.
        m_buttons.insert(name, button);
    }
    place();
}

QString ToolbarStrip::hint(const QString &name)
{
    for (const Image &image : images()) {
        // An unknown name gives an empty hint.
        if (name == QLatin1String(image.name))
            return QString::fromLatin1(image.hint);
    }
    return {};
}

void ToolbarStrip::place()
{
    const int top = twipsToPixelsY(m_clientArea, TopTwips);
    const int height = twipsToPixelsY(m_clientArea, HeightTwips);
    for (const Image &image : images()) {
        // Image9, the Save button, is the only one given WideWidthTwips.
        const int widthTwips = qstrcmp(image.name, "Image9") == 0 ? WideWidthTwips : WidthTwips;
        // Every table name was inserted by the constructor, so the lookup always finds a button.
        QToolButton *button = m_buttons.value(QString::fromLatin1(image.name));
        button->setGeometry(twipsToPixelsX(m_clientArea, image.leftTwips), top,
                            twipsToPixelsX(m_clientArea, widthTwips), height);
        // The icon is 6 pixels smaller than the button's shorter side: a 24x24 button gets an
        // 18x18 icon.
        const int side = qMin(button->width(), button->height()) - 6;
        button->setIconSize(QSize(side, side));
    }
}
