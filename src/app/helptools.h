#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the Help menu's commands and the toolbar's Help image their handlers: the help files
// in the editor's help window and the update check.
void defineHelpCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
