#pragma once

#include <QString>

// Texts the user sees in more than one window, kept once.
namespace usertexts {

// The title of the editor's message boxes.
inline const QString ProgramTitle = QStringLiteral("Velmora Editor");
// A file could not be written.
inline const QString WriteError = QStringLiteral("Error occurred while trying to close file, please retry.");
// A script could not be read, and the title of that message.
inline const QString OpenError = QStringLiteral("Error encountered while trying to open file, please retry.");
inline const QString OpenErrorTitle = QStringLiteral("KOR Velmora");
// The main window's caption starts with this, followed by the script's path.
inline const QString CaptionPrefix = QStringLiteral("KOR Velmora: ");

// A message followed by the system's reason on a line of its own, when there is one.
inline QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}

} // namespace usertexts
