#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the Options menu's commands their handlers: font and font size, wrapping, colour
// coding, the preferences and the about window.
void defineOptionCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
