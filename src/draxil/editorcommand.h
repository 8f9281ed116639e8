#pragma once

#include <QString>

// The command line that starts the editor beside the launcher in converter-only mode: the
// launcher's folder, "/ondrel", one blank and "/draxil". A folder with blanks is quoted so the
// path stays one word.
QString editorCommandLine(const QString &launcherFolder);

// The editor program that command line starts.
QString editorPath(const QString &launcherFolder);
