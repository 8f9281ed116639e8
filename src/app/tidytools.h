#pragma once

class CommandRegistry;
class EditorContext;
class EditorHost;

// Gives Tools > Tidy Script (perltidy) and Tools > Critique Script (perlcritic) their handlers.
void defineTidyCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
