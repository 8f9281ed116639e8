#pragma once

#include "command.h"

#include <QString>

#include <functional>

class ColourCoding;
class DocumentController;
class ErrorMarks;
class QMenu;
class QObject;
class QWidget;
class RichTextControl;
struct EditorState;

// What the editor offers its tools (the commands of every menu, HTML import, library, wizards,
// scratchpad, browser, palettes): the script's text control and document, the editing state,
// the hint line, the menus, and a parent for their windows. Tools reach the editor only
// through this.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual RichTextControl &textControl() const = 0;
    // Replaces the selection by the text (inserts it at the caret when nothing is selected);
    // the script counts as changed like after typing.
    virtual void insertOverSelection(const QString &text) = 0;
    // The script's path, state and the open/save commands.
    virtual DocumentController &document() const = 0;
    // The colour mark and the auto-indent counts beside the script.
    virtual EditorState &editorState() = 0;
    // Colouring of the script (while typing, by the menu, the colour window).
    virtual ColourCoding &colourCoding() const = 0;
    virtual void setHint(const QString &text) = 0;
    // The marks of messages on the script's lines (perl's, perltidy's, perlcritic's), F8 walks.
    virtual ErrorMarks &errorMarks() const = 0;
    // A menu of the menu bar, greyed while disabled (the File menu while the wizard creator is
    // open, Help during the update check).
    virtual void setMenuEnabled(Menu menu, bool enabled) = 0;
    // Calls handler, while context lives, each time the menu is about to drop down.
    virtual void whenMenuShown(Menu menu, QObject *context, std::function<void(QMenu &)> handler) = 0;
    // The window tool windows belong to and centre on.
    virtual QWidget *hostWindow() = 0;
    // Help > About's window.
    virtual void showAbout() = 0;
    // Brings the editor's window to the front, active, as when the user clicks it.
    virtual void bringToFront() = 0;
    // Calls handler, while context lives, when the user ends the editor (File > Exit or the close
    // box), before it goes.
    virtual void whenEnding(QObject *context, std::function<void()> handler) = 0;
};
