#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Program > Run as CGI its handler: the address dialog, made on first use and kept, and
// a new browser window for each run, all of them in one browser program started with the first.
void defineBrowserCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
