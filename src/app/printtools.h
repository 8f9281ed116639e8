#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives File > Print and File > Printer Setup their handlers; the print window is made on
// first use, once per editor.
void definePrintCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
