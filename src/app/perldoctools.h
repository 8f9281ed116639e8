#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Help > Perl Documentation (F1) its handler: perl's documentation for the word under
// the caret, or the selection, in the documentation window.
void definePerlDocCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
