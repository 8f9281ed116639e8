#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives the File menu's commands their handlers: new, open, save, save as, close, the four recent
// scripts and their history, exit; also the toolbar's and the file palette's open and save.
void defineFileCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
