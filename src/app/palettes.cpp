/*
 * Keeps two palette slots, each with its layout, setting keys, View command, window and cached
 * place in twips. ensure makes a slot's window on first show and puts it at loadedPlace, which
 * reads the settings once and falls back to the default when the frame is unreachable. Hiding and
 * program end write the place back, after place has picked up any move made by the user. A change
 * in application state hides shown palettes and brings them back only while their View item is
 * still ticked.
 */
#include "palettes.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "editorhost.h"
#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "toolpalette.h"

#include <QAction>
#include <QGuiApplication>

Palettes::Palettes(CommandRegistry &commands, const Settings &settings, EditorHost &host)
    : QObject(host.hostWindow()), m_commands(commands), m_settings(settings), m_host(host),
      m_file{ToolPalette::fileLayout(), FilePaletteKeys, Command::FileToolBox, {}, {}, {}},
      m_program{ToolPalette::programLayout(), ProgramPaletteKeys, Command::ProgramToolBox, {}, {}, {}}
{
    for (const Kind kind : {Kind::File, Kind::Program}) {
        const Command command = slot(kind).command;
        // The View item's tick is read when the command runs, and it alone decides show or hide.
        commands.define(command, [this, kind, command] {
            applyTick(kind, m_commands.actions(command).constFirst()->isChecked());
        });
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Palettes::followApplicationState);
}

void Palettes::followApplicationState(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    for (const Kind kind : {Kind::File, Kind::Program}) {
        Slot &s = slot(kind);
        if (!s.window)
            continue;
        if (!active && s.window->isVisible()) {
            place(kind); // a move by the user is kept while the palette is away
            s.window->hide();
            // Marks the palette as hidden by deactivation rather than by the user, so only such a
            // palette comes back.
            s.asideWhileInactive = true;
        } else if (active && s.asideWhileInactive) {
            s.asideWhileInactive = false;
            if (m_commands.actions(s.command).constFirst()->isChecked())
                s.window->show();
        }
    }
}

Palettes::Slot &Palettes::slot(Kind kind)
{
    return kind == Kind::File ? m_file : m_program;
}

ToolPalette *Palettes::palette(Kind kind) const
{
    return kind == Kind::File ? m_file.window : m_program.window;
}

QPointF Palettes::loadedPlace(Slot &slot)
{
    if (!slot.place) {
        QPointF place = loadPalettePlace(m_settings, slot.keys);
        const QSizeF size = ToolPalette::sizeTwips(slot.layout);
        const QRect frame(twipsToPixelPoint(nullptr, place.x(), place.y()),
                          twipsToPixels(nullptr, size.width(), size.height()));
        // A stored place is kept only if the palette's whole frame, in pixels, is reachable on an
        // available screen. The result is then cached.
        if (!isReachable(frame, availableScreenAreas()))
            place = slot.keys.defaultPlace;
        slot.place = place;
    }
    return *slot.place;
}

QPointF Palettes::place(Kind kind)
{
    Slot &s = slot(kind);
    // placedAt is the pixel position the code last set, so a different pos means the user dragged
    // the window. While it is unmoved, the twips place stays as it is, so repeated conversions
    // cannot drift it.
    if (s.window && s.window->pos() != s.placedAt) {
        // Moved by the user: its new place, kept exact in twips from now on.
        s.placedAt = s.window->pos();
        s.place = QPointF(pixelsToTwipsX(s.window, s.placedAt.x()), pixelsToTwipsY(s.window, s.placedAt.y()));
    }
    return loadedPlace(s);
}

ToolPalette &Palettes::ensure(Kind kind)
{
    Slot &s = slot(kind);
    if (!s.window) {
        const QPointF place = loadedPlace(s);
        s.window = new ToolPalette(s.layout, m_commands, [this](const QString &hint) { m_host.setHint(hint); },
                                   m_host.hostWindow());
        s.placedAt = twipsToPixelPoint(s.window, place.x(), place.y());
        s.window->move(s.placedAt);
        // A line recorded before the file palette existed is passed on now. A value of 0 means
        // there is none.
        if (kind == Kind::File && m_editingLine > 0)
            s.window->showEditingLine(m_editingLine);
    }
    return *s.window;
}

void Palettes::applyTick(Kind kind, bool ticked)
{
    if (ticked)
        show(kind);
    else
        hide(kind);
}

void Palettes::show(Kind kind)
{
    ToolPalette &window = ensure(kind);
    window.show();
    window.raise();
    // Keyboard focus returns to the text control after each show and hide.
    giveFocusBack();
}

void Palettes::hide(Kind kind)
{
    Slot &s = slot(kind);
    // Cleared so that a palette the user hid does not reappear when the application is activated
    // again.
    s.asideWhileInactive = false;
    if (s.window) {
        s.window->hide();
        storePalettePlace(m_settings, s.keys, place(kind));
    }
    giveFocusBack();
}

void Palettes::showAtStartup(Kind kind)
{
    // Ticks the item directly and, unlike show, leaves focus where it is.
    m_commands.actions(slot(kind).command).constFirst()->setChecked(true);
    ToolPalette &window = ensure(kind);
    window.show();
    window.raise();
}

void Palettes::storePlaces()
{
    // A palette that was never made stores its loaded place.
    for (const Kind kind : {Kind::File, Kind::Program})
        storePalettePlace(m_settings, slot(kind).keys, place(kind));
}

void Palettes::showEditingLine(int line)
{
    m_editingLine = line;
    if (m_file.window)
        m_file.window->showEditingLine(line);
}

void Palettes::giveFocusBack()
{
    m_host.hostWindow()->activateWindow();
    m_host.textControl().setFocus();
}
