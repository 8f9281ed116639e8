#pragma once

#include "runfile.h"
#include "runswitchesdialog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class Launcher;
class Prompts;
class QWidget;
class RichTextControl;
class UserFolders;

// The commands that hand the script to perl and to outside programs: run, debug and check
// syntax (whole script, selected text, to cursor) through a run file of their own and the
// companion scripts, the run-switches dialog, Compile to EXE and the Tools > Launch items.
// A run file passes to the companion script that is started on it, which removes it when perl
// ends; one that no companion takes over (the start failed, the switches dialog was closed
// without running) is removed here.
class RunCommands : public QObject {
    Q_OBJECT
public:
    // A companion about to start on a run file: what the file holds of the script.
    struct RunStart {
        runfile::Scope scope = runfile::Scope::WholeScript;
        QString path;      // the run file's absolute path
        int firstLine = 1; // the script's line (from 1) that the file's first line comes from
        int lineCount = 1; // the file's lines
    };

    // What the commands need of the editor beyond the text control.
    struct Hooks {
        std::function<QString()> currentFile;              // the script's path ("" or "Untitled" too)
        std::function<void(const QString &)> saveScript;   // the plain save, with its own message
        std::function<void(const QString &)> setHint;      // the hint line
        // The switches a script's "#!" line (given with its line end) needs on perl's command
        // line ("-T"), which every run, debug and check passes.
        std::function<QStringList(QStringView)> scriptSwitches;
        // Told of every run, debug and check about to start; gives "NAME=value" entries for the
        // companion's environment.
        std::function<QStringList(const RunStart &)> runStarting;
    };

    // folders gives the runtime folder run files go to when the current folder cannot take them.
    RunCommands(QWidget *window, RichTextControl &text, Launcher &launcher, Prompts &prompts,
                const UserFolders &folders, Hooks hooks);
    ~RunCommands() override;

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
    // Writes the scope to a new run file and tells what it holds; nothing, after the
    // write-error message, when no folder took it.
    std::optional<RunStart> writeScope(runfile::Scope scope);
    // The scope's text; "to cursor" selects the text before the caret to read it, then puts
    // the caret back.
    QByteArray scopeText(runfile::Scope scope);
    // Starts a companion command line on the run file at path, maximised; when it cannot
    // start, removes the file and says why.
    void startCompanion(const QString &name, const QString &commandLine, const RunStart &run);
    // What the script's first line needs on perl's command line.
    QStringList scriptSwitches() const;
    // Removes a run file no companion took over; says so when it stays.
    void discardFile(const QString &path);
    // The switches dialog went away: its file, unless a run took it, goes too.
    void switchesDialogGone();

    QWidget *m_window;
    RichTextControl &m_text;
    Launcher &m_launcher;
    Prompts &m_prompts;
    const UserFolders &m_folders;
    Hooks m_hooks;
    RunStart m_switched; // the file the open switches dialog runs; its path is "" once started
    QPointer<RunSwitchesDialog> m_switches;
};
