#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives every command of the menus, toolbar and palettes its handler: runs each tool's
// define…Commands in turn. A new tool adds its definer to the table in editortools.cpp.
void defineToolCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
