#pragma once

#include <QString>

class DocumentController;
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
};
