/*
 * Builds the file and program palettes from static layout tables. Each Layout lists its cells row
 * by row, and the constructor places cell i at column i % 2 and row i / 2. A Command::Count cell
 * becomes a picture label; any other cell becomes a tool button bound to its command. The window's
 * fixed size comes from sizeTwips. The palette's event filter watches every button and looks up
 * the hovered button's object name in the layout to pass its hint to the setHint callback. The
 * palette keeps a reference to its layout, which the function-local statics below outlive.
 */
#include "toolpalette.h"

#include "commandregistry.h"
#include "platform/twips.h"
#include "toolbaricons.h"

#include <QCloseEvent>
#include <QLabel>
#include <QToolButton>

const ToolPalette::Layout &ToolPalette::fileLayout()
{
    // Fourteen cells make seven rows. The last cell, Image13sd, is a picture rather than a button,
    // and tbar names the hidden label that showEditingLine writes to.
    static const Layout layout{"ToolBox",
                               "ToolBox",
                               "tbar",
                               {
                                   {"Image27", Command::New, "New", "New"},
                                   {"Image14", Command::Search, "Search/Replace", "Search/Replace"},
                                   {"Image8", Command::PaletteOpen, "Open", "Open"},
                                   {"Image9", Command::PaletteSave, "Save", "Save"},
                                   {"Image15", Command::Cut, "Cut", "Cut"},
                                   {"Image17", Command::Paste, "Paste", "Paste"},
                                   {"Image16", Command::Copy, "Copy", "Copy"},
                                   {"Image11", Command::ClipboardManager, "Show Clipboard", "Clipboard"},
                                   {"Image1", Command::Scratchpad, "Scratch Pad", "Scratch Pad"},
                                   {"Image13", Command::CodeWizard, "Code Wizard", "Code Wizard"},
                                   {"Image20", Command::LibraryBuilder, "Library Builder", "Library Builder"},
                                   {"Image12", Command::SubLibrary, "Sub Library", "Sub Library"},
                                   {"Image24", Command::ImportHtml, "Import HTML", "DRAXIL"},
                                   {"Image13sd", Command::Count, "", ""},
                               }};
    return layout;
}

const ToolPalette::Layout &ToolPalette::programLayout()
{
    // There is no line label here, so showEditingLine only changes this palette's caption. The
    // second cell, Image9, is a picture; twelve cells make six rows.
    static const Layout layout{
        "ProgTool",
        "Program",
        nullptr,
        {
            {"Image7", Command::DebugWhole, "Debug", "Debug"},
            {"Image9", Command::Count, "", ""},
            {"Image3", Command::SyntaxWhole, "Check Syntax", "Check syntax"},
            {"Image4", Command::SyntaxSelected, "Check Syntax Selected Text", "Check syntax: selected text"},
            {"Image2", Command::RunWhole, "Run", "Run"},
            {"Image6", Command::RunWholeWithSwitches, "Run w/switches", "Run w/switches"},
            {"Image25", Command::HighlightSubQuietly, "Highlight Sub", "Highlight Sub"},
            {"Image1", Command::GotoLine, "Goto Line#", ""},
            {"Image22", Command::RunSelected, "Run selected text", "Run: selected text"},
            {"Image23", Command::RunSelectedWithSwitches, "Run selected text w/switches", "Run: w/switches: selected text"},
            {"Image21", Command::RunToCursor, "Run to Cursor", "Run to cursor"},
            {"Image8", Command::RunToCursorWithSwitches, "Run to cursor w/switches", ""},
        }};
    return layout;
}

QSizeF ToolPalette::sizeTwips(const Layout &layout)
{
    // Rounds up for an odd count: 13 or 14 cells both give (n + 1) / 2 = 7 rows.
    const int rows = int(layout.cells.size() + 1) / 2;
    // The last row adds only a button's height, not a full row pitch. Seven rows are 7 * 360 -
    // (360 - 330) = 2490 twips high.
    return {double(WidthTwips), double(rows * RowTwips - (RowTwips - ButtonHeightTwips))};
}

ToolPalette::ToolPalette(const Layout &layout, CommandRegistry &commands, std::function<void(const QString &)> setHint,
                         QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus),
      m_layout(layout), m_setHint(std::move(setHint))
{
    setObjectName(QLatin1String(layout.objectName));
    setWindowTitle(QLatin1String(layout.caption));
    // Neither showing it nor clicking its buttons takes the keyboard from the script: typing
    // goes on in the script after a palette command.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The size is worked out in twips and converted through this widget, so it follows the screen
    // the palette is on.
    const QSizeF size = sizeTwips(layout);
    setFixedSize(twipsToPixels(this, size.width(), size.height()));

    for (int i = 0; i < layout.cells.size(); ++i) {
        const Cell &cell = layout.cells[i];
        // Only a PaletteSave cell gets the 360-twip width; the program layout has none.
        const bool wide = cell.command == Command::PaletteSave;
        // The fourth cell (i = 3) lands in column 1, row 1, at (360, 360) twips.
        const QRect place(twipsToPixelPoint(this, (i % 2) * ColumnTwips, (i / 2) * RowTwips),
                          twipsToPixels(this, wide ? WideButtonWidthTwips : ButtonWidthTwips, ButtonHeightTwips));
        if (cell.command == Command::Count)
            addPicture(cell, place);
        else
            addButton(cell, place, commands);
    }
    // The label gets no geometry and stays hidden; only its text is kept current.
    if (layout.lineLabel) {
        m_lineLabel = new QLabel(this);
        m_lineLabel->setObjectName(QLatin1String(layout.lineLabel));
        m_lineLabel->hide();
    }
}

void ToolPalette::addPicture(const Cell &cell, const QRect &place)
{
    auto *picture = new QLabel(this);
    picture->setObjectName(QLatin1String(cell.name));
    picture->setGeometry(place);
    // Leaves 3 pixels on each side of the smaller dimension: a place 22 pixels high gives a
    // 16-pixel square picture.
    const int side = qMin(place.width(), place.height()) - 6;
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/ondrel.svg")).pixmap(side, side));
    picture->setAlignment(Qt::AlignCenter);
}

void ToolPalette::addButton(const Cell &cell, const QRect &place, CommandRegistry &commands)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(cell.name));
    button->setGeometry(place);
    button->setAutoRaise(true);
    button->setIcon(commandIcon(cell.command));
    const int side = qMin(place.width(), place.height()) - 6;
    button->setIconSize(QSize(side, side));
    if (*cell.tooltip)
        button->setToolTip(QString::fromLatin1(cell.tooltip));
    // No focus on click, together with WA_ShowWithoutActivating, so the keyboard stays with the
    // script.
    button->setFocusPolicy(Qt::NoFocus);
    // Tracking delivers MouseMove without a button held, which eventFilter needs in order to show
    // hints.
    button->setMouseTracking(true);
    button->installEventFilter(this);
    commands.bind(button, cell.command);
}

QAbstractButton *ToolPalette::button(const QString &name) const
{
    // Pictures are QLabels, so the name of a picture cell, like an unknown name, returns null.
    return findChild<QToolButton *>(name, Qt::FindDirectChildrenOnly);
}

void ToolPalette::showEditingLine(int line)
{
    setWindowTitle(QStringLiteral("Line:") + QString::number(line));
    if (m_lineLabel)
        m_lineLabel->setText(QStringLiteral("Editing Line# ") + QString::number(line));
}

bool ToolPalette::eventFilter(QObject *watched, QEvent *event)
{
    // Every move over a button repeats setHint. A cell with an empty hint leaves the hint line as
    // it was.
    if (event->type() == QEvent::MouseMove) {
        for (const Cell &cell : m_layout.cells) {
            if (*cell.hint && watched->objectName() == QLatin1String(cell.name))
                m_setHint(QString::fromLatin1(cell.hint));
        }
    }
    // The event is passed on, so the button still handles its own mouse moves.
    return QWidget::eventFilter(watched, event);
}

void ToolPalette::closeEvent(QCloseEvent *event)
{
    // Ignoring the close request keeps the palette open and visible.
    event->ignore();
}
