#pragma once

#include "launcher.h"
#include "programmap.h"

// Starts programs for real: splits the command line, maps the program through programs.map,
// and starts the first alternative whose program (and every program it needs) exists, detached,
// in the current directory, with the options the entry names for the window state. A failure
// says what was tried and why each try failed.
class ProcessLauncher : public Launcher {
public:
    ProcessLauncher(QString programFolder, ProgramMap map);
    using Launcher::start;
    LaunchResult start(const QString &commandLine, WindowState state, const QStringList &environment) override;

private:
    QString m_programFolder;
    ProgramMap m_map;
};

// A program as found, or why it was not.
struct ResolvedProgram {
    QString path;   // absolute; "" when not found
    QString reason; // a sentence, when not found
    bool ok() const { return !path.isEmpty(); }
};
// Finds a program the way a command line names it: an absolute path, else a program in one of
// the PATH's absolute folders. Never from the current folder, which is the opened script's
// folder and may hold anything: a relative path, and empty, "." or relative PATH entries, are
// not used.
ResolvedProgram resolveProgram(const QString &program);
