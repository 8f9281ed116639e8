#pragma once

#include "runfile.h"
#include "runswitchesdialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Launcher;
class Prompts;
class QWidget;
class RichTextControl;
class UserFolders;

// The commands that hand the script to perl and to outside programs: run, debug and check
// syntax (whole script, selected text, to cursor) through VMR.TMP and the companion scripts,
// the run-switches dialog, Compile to EXE and the Tools > Launch items.
class RunCommands : public QObject {
    Q_OBJECT
public:
    // What the commands need of the editor beyond the text control.
    struct Hooks {
        std::function<QString()> currentFile;              // the script's path ("" or "Untitled" too)
        std::function<void(const QString &)> saveScript;   // the plain save, with its own message
        std::function<void(const QString &)> setHint;      // the hint line
    };

    // folders gives the runtime folder VMR.TMP goes to when the current folder cannot take it.
    RunCommands(QWidget *window, RichTextControl &text, Launcher &launcher, Prompts &prompts,
                const UserFolders &folders, Hooks hooks);

    void run(runfile::Scope scope);
    void debug(runfile::Scope scope);
    void checkSyntax(runfile::Scope scope);
    // Writes the scope, then shows PopRuns without waiting; the dialog starts the run. Each
    // command starts nothing when the scope could not be written, and says why.
    void runWithSwitches(runfile::Scope scope);

    // Program > Compile to EXE: plain save under the current name, then the compiler on it.
    void compile();
    // Starts a Tools > Launch command line in a normal window.
    void launch(const QString &commandLine);

    // The switches dialog while it is open.
    RunSwitchesDialog *switchesDialog() const { return m_switches; }

private:
    void companion(runfile::Companion companion, runfile::Scope scope);
    // Writes the scope to VMR.TMP and gives the file as the command lines name it; nothing,
    // after the write-error message, when no folder took it.
    std::optional<QString> writeScope(runfile::Scope scope);
    // The scope's text; "to cursor" selects the text before the caret to read it, then puts
    // the caret back.
    QByteArray scopeText(runfile::Scope scope);
    // Starts a companion command line maximised; says so when no terminal could start it.
    void startCompanion(const QString &name, const QString &commandLine);

    QWidget *m_window;
    RichTextControl &m_text;
    Launcher &m_launcher;
    Prompts &m_prompts;
    const UserFolders &m_folders;
    Hooks m_hooks;
    QString m_switchedFile; // the file the open switches dialog runs
    QPointer<RunSwitchesDialog> m_switches;
};
