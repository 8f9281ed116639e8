#pragma once

#include "accessories/clipboardmanager.h"
#include "accessories/scratchpad.h"

#include <QObject>
#include <QPointer>

class CommandRegistry;
class EditorContext;
class EditorHost;

// The editor's scratchpad and clipboard manager: each made on first use, once per editor.
class Accessories : public QObject {
    Q_OBJECT
public:
    Accessories(EditorHost &host, EditorContext &context);

    void showScratchpad();
    // The editor's selection, when there is one, goes in at the scratchpad's caret; the
    // scratchpad is made if need be but not shown.
    void sendToScratchpad();
    // Replaces the scratchpad's text and shows it.
    void deliverToScratchpad(const QString &text);
    void openClipboardManager();

private:
    ScratchpadWindow &scratchpad();

    EditorHost &m_host;
    EditorContext &m_context;
    QPointer<ScratchpadWindow> m_scratchpad;
    QPointer<ClipboardManagerWindow> m_clipboardManager;
};

// The editor's accessories, made on first use by whichever tool asks first.
Accessories &accessoriesOf(EditorHost &host, EditorContext &context);

// Gives the scratchpad and clipboard manager commands their handlers.
void defineAccessoryCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
