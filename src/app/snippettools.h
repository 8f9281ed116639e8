#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the Tools menu's stock fragments and the user's five phrases their handlers: each
// inserts its text at the caret.
void defineSnippetCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
