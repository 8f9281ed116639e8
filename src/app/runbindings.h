#pragma once

#include <QString>

#include <functional>

class CommandRegistry;
class RunCommands;

// Gives the run, debug, syntax-check, compile and Tools > Launch commands their handlers.
// userCommandLine(n), n from 0 to 4: the user's launch command line when the item is chosen.
void defineRunCommands(CommandRegistry &commands, RunCommands &run, std::function<QString(int)> userCommandLine);
