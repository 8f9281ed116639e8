#pragma once

class BrowserProcess;
class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Program > Run as CGI its handler: the address dialog, made on first use and kept, and
// a new browser window for each run, all of them in one browser program started with the first.
void defineBrowserCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);

// The one browser program of this editor's window (its browser windows and the CGI workbench's
// page view), made on first use; it is not started before something is shown in it.
BrowserProcess &browserProcessFor(EditorHost &host, EditorContext &context);
