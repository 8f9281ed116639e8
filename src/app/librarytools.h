#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Tools > Sub Library and Tools > Library Builder their handlers. The record editor and
// the builder are made on first use and then only shown again; when the program ends, the record
// editor's shown record is stored if it changed.
void defineLibraryCommands(CommandRegistry &commands, EditorHost &editor, EditorContext &context);
