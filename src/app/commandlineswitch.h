#pragma once

#include <QString>

// What the editor's argument text asks for: one of the switches (any case), a recovery copy to
// restore ("--recover " and the copy's path), a script path (any other text, taken whole, quotes
// and blanks included), or nothing.
enum class StartSwitch { None, Draxil, ProjMgr, Fix, Recover, Script };

StartSwitch classifyArguments(const QString &argumentText);

// The recovery copy's path of a Recover argument text.
QString recoveryCopyArgument(const QString &argumentText);
// The command line that starts an editor restoring the copy.
QString recoverCommandLine(const QString &copyPath);
