#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the Edit menu's commands their handlers (undo, cut, copy, paste, select all; Cut and Copy
// are enabled only with a selection) and the search commands: find, find again, replace,
// search, highlight sub, go to line.
void defineEditCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
