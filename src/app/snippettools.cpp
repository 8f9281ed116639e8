/*
 * Binds the nine stock snippet commands and the five user phrase commands to one Snippets object
 * working on the text control.
 */
#include "snippettools.h"

#include "commandregistry.h"
#include "editing/snippets.h"
#include "editorcontext.h"
#include "editorhost.h"

#include <QAction>
#include <QWidget>

void defineSnippetCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto *snippets = new Snippets(host.hostWindow(), host.textControl(),
                                  [&context](int n) { return context.preferences().phrases[n - 1]; });
    for (int n = 0; n < 9; ++n) {
        const Command command = nth(Command::Snippet1, n);
        // The stock fragment is its menu item's caption.
        const QString fragment = commands.actions(command).constFirst()->text();
        commands.define(command, [snippets, fragment] { snippets->insertFragment(fragment); });
    }
    for (int n = 1; n <= 5; ++n)
        commands.define(nth(Command::UserPhrase1, n - 1), [snippets, n] { snippets->insertPhrase(n); });
}
