#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Program > CGI Workbench its handler: the workbench window of this editor, made on first
// use and kept, shown again with each use.
void defineCgiCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
