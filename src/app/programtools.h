#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the Program menu's run, debug, syntax-check and compile commands and Tools > Launch
// their handlers.
void defineProgramCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
