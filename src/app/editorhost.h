#pragma once

#include <QString>

#include <functional>

class DocumentController;
class QObject;
class QWidget;
class RichTextControl;

// What the editor offers the tool windows (HTML import, library, wizards, scratchpad, browser,
// palettes): the script's text control and document, the hint line, and a parent for their
// windows. Tool windows reach the editor only through this.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual RichTextControl &textControl() const = 0;
    // Replaces the selection by the text (inserts it at the caret when nothing is selected);
    // the script counts as changed like after typing.
    virtual void insertOverSelection(const QString &text) = 0;
    // The script's path, state and the open/save commands.
    virtual DocumentController &document() const = 0;
    virtual void setHint(const QString &text) = 0;
    // The File menu, disabled while the wizard creator is open.
    virtual void setFileMenuEnabled(bool enabled) = 0;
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
