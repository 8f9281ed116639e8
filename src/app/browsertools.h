#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Program > Run as CGI its handler: the address dialog, made on first use and kept, and
// a new browser window for each run.
void defineBrowserCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
