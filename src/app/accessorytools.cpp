/*
 * Keeps one Accessories object per editor window, as a direct child of the host window; it makes
 * the scratchpad and the clipboard manager on first use and gives the accessory commands their
 * handlers. Both windows are held through QPointer, so a window that has been deleted is made
 * again on the next call.
 */
#include "accessorytools.h"

#include "accessories/clipboardmanager.h"
#include "accessories/scratchpad.h"
#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/windowfocus.h"

Accessories::Accessories(EditorHost &host, EditorContext &context)
    : QObject(host.hostWindow()), m_host(host), m_context(context)
{
}

ScratchpadWindow &Accessories::scratchpad()
{
    // m_scratchpad is null before the first call and again once the window has been deleted (File
    // > Exit or the close box); in both cases a new, empty scratchpad is made here.
    if (!m_scratchpad) {
        // The Editor hooks send Import Into Editor and hints back to this editor's host, and the
        // host window as parent ties the scratchpad's life to that window.
        m_scratchpad = new ScratchpadWindow(m_context.services.clipboard,
                                            {[this](const QString &text) { m_host.insertOverSelection(text); },
                                             [this](const QString &text) { m_host.setHint(text); }},
                                            m_host.hostWindow());
        focusWhenShown(m_scratchpad, m_scratchpad->centralWidget());
    }
    return *m_scratchpad;
}

void Accessories::showScratchpad()
{
    scratchpad().show();
}

void Accessories::sendToScratchpad()
{
    const RichTextControl &text = m_host.textControl();
    // Without a selection nothing happens, and the scratchpad is not even made.
    if (text.selLength() < 1)
        return;
    scratchpad().insertAtCaret(text.selText());
}

void Accessories::deliverToScratchpad(const QString &text)
{
    scratchpad().setText(text);
    showScratchpad();
}

void Accessories::openClipboardManager()
{
    if (!m_clipboardManager)
        m_clipboardManager = new ClipboardManagerWindow(m_context.services.clipboard, m_host.hostWindow());
    m_clipboardManager->open();
}

Accessories &accessoriesOf(EditorHost &host, EditorContext &context)
{
    // Only a direct child is looked for, so each host window finds its own Accessories and never
    // another editor's; when one is found, the context passed now is not used.
    if (auto *made = host.hostWindow()->findChild<Accessories *>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    // The constructor parents it to the host window, so it lives and ends with that window.
    return *new Accessories(host, context);
}

void defineAccessoryCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    Accessories *accessories = &accessoriesOf(host, context);
    commands.define(Command::Scratchpad, [accessories] { accessories->showScratchpad(); });
    commands.define(Command::SendToScratchpad, [accessories] { accessories->sendToScratchpad(); });
    commands.define(Command::ClipboardManager, [accessories] { accessories->openClipboardManager(); });
}
