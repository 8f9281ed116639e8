#pragma once

#include "command.h"
#include "palettepositions.h"
#include "toolpalette.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <optional>

class CommandRegistry;
class EditorHost;
class QAction;

// The main window's two tool palettes. Each is made on first use and then only shown and hidden
// through its Tools > View item, whose tick says whether it is on show. A palette opens where it
// was left (its default place when none is stored or the stored one is off every screen), and
// its place is written when it is hidden and when the program ends. While another program (another
// editor among them) is active, the palettes stand aside: they hide, and come back when this editor
// is active again, so a click on a palette always acts on the editor the user is looking at.
class Palettes : public QObject {
    Q_OBJECT
public:
    enum class Kind { File, Program };

    // Defines the two View items' commands.
    Palettes(CommandRegistry &commands, const Settings &settings, EditorHost &host);

    // Start-up: ticks the item and shows the palette above the other windows.
    void showAtStartup(Kind kind);
    // Program end: the file palette's left and top, then the program palette's, shown or not.
    void storePlaces();
    // The line being edited, shown by the file palette (now or once it is made).
    void showEditingLine(int line);

    // The palette, or null before its first use.
    ToolPalette *palette(Kind kind) const;
    // Where the palette stands, in twips (its loaded place before it is made).
    QPointF place(Kind kind);

private:
    struct Slot {
        const ToolPalette::Layout &layout;
        const PaletteKeys &keys;
        Command command;
        QPointer<ToolPalette> window;
        std::optional<QPointF> place; // twips, once loaded
        QPoint placedAt;              // where the window was put, in pixels
        bool asideWhileInactive = false;
    };

    Slot &slot(Kind kind);
    void applyTick(Kind kind, bool ticked);
    void show(Kind kind);
    void hide(Kind kind);
    ToolPalette &ensure(Kind kind);
    QPointF loadedPlace(Slot &slot);
    void giveFocusBack();
    void followApplicationState(Qt::ApplicationState state);

    CommandRegistry &m_commands;
    const Settings &m_settings;
    EditorHost &m_host;
    Slot m_file;
    Slot m_program;
    int m_editingLine = 0; // 0: nothing typed yet
};
