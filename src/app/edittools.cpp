/*
 * Creates one edit-command object and one search-command object for the host's text control and
 * binds each Edit and search command to one of their methods; every handler captures the raw
 * pointer. Before the Edit menu drops down, Cut and Copy are enabled according to whether text is
 * selected.
 */
#include "edittools.h"

#include "commandregistry.h"
#include "editing/editcommands.h"
#include "editing/searchcommands.h"
#include "editorcontext.h"
#include "editorhost.h"

#include <QAction>
#include <QMenu>

void defineEditCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto *edit = new EditCommands(host.hostWindow(), host.textControl(), context.services.clipboard);
    commands.define(Command::Undo, [edit] { edit->undo(); });
    commands.define(Command::Cut, [edit] { edit->cut(); });
    commands.define(Command::Copy, [edit] { edit->copy(); });
    commands.define(Command::Paste, [edit] { edit->paste(); });
    commands.define(Command::SelectAll, [edit] { edit->selectAll(); });
    // The edit object is the connection's context, so the enabling handler lasts as long as it
    // does; actionIn looks for the command's item in this menu only, and a command missing from it
    // is skipped.
    host.whenMenuShown(Menu::Edit, edit, [edit, &commands](QMenu &menu) {
        const bool selected = edit->hasSelection();
        for (Command command : {Command::Cut, Command::Copy}) {
            if (QAction *item = commands.actionIn(&menu, command))
                item->setEnabled(selected);
        }
    });

    auto *search = new SearchCommands(host.hostWindow(), host.textControl(), host.editorState(),
                                      context.services.prompts, [&host](const QString &hint) { host.setHint(hint); });
    commands.define(Command::Find, [search] { search->openFind(); });
    commands.define(Command::FindAgain, [search] { search->findAgain(); });
    commands.define(Command::Replace, [search] { search->openReplace(); });
    commands.define(Command::Search, [search] { search->openSearch(); });
    commands.define(Command::HighlightSub, [search] { search->highlightSub(); });
    commands.define(Command::HighlightSubQuietly, [search] { search->highlightSubQuietly(); });
    commands.define(Command::GotoLine, [search] { search->openGoto(); });
}
