#include "runcommands.h"

#include "document/richtextcontrol.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"
#include "runswitchesdialog.h"

#include <utility>

using runfile::Companion;
using runfile::Scope;

RunCommands::RunCommands(QWidget *window, RichTextControl &text, Launcher &launcher, Prompts &prompts,
                         const UserFolders &folders, Hooks hooks)
    : QObject(window), m_window(window), m_text(text), m_launcher(launcher), m_prompts(prompts), m_folders(folders),
      m_hooks(std::move(hooks))
{
}

void RunCommands::run(Scope scope)
{
    companion(Companion::Run, scope);
}

void RunCommands::debug(Scope scope)
{
    companion(Companion::Debug, scope);
}

void RunCommands::checkSyntax(Scope scope)
{
    companion(Companion::Syntax, scope);
}

void RunCommands::companion(Companion companion, Scope scope)
{
    if (const std::optional<RunStart> run = writeScope(scope))
        startCompanion(runfile::companionName(companion),
                       runfile::companionCommandLine(companion, scriptSwitches(), runfile::fileArgument(run->path)), *run);
}

void RunCommands::runWithSwitches(Scope scope)
{
    const std::optional<RunStart> run = writeScope(scope);
    // The file of a dialog still open from before is not run now: the dialog runs the new one,
    // or, when none could be written, closes rather than run an older text.
    if (!m_switched.path.isEmpty())
        discardFile(std::exchange(m_switched.path, QString()));
    if (!run) {
        if (m_switches)
            m_switches->close();
        return;
    }
    m_switched = *run;
    if (!m_switches) {
        m_switches = new RunSwitchesDialog(
            m_window,
            [this](const runfile::Switches &switches) {
                // Named as it is from the current folder now: File > Open may have moved it.
                RunStart started = m_switched;
                m_switched.path.clear();
                startCompanion(QStringLiteral("run.bat"),
                               runfile::switchedCommandLine(switches, scriptSwitches(), runfile::fileArgument(started.path)),
                               started);
            },
            m_hooks.setHint);
        connect(m_switches, &QObject::destroyed, this, &RunCommands::switchesDialogGone);
    }
    showInFront(m_switches);
}

void RunCommands::switchesDialogGone()
{
    if (!m_switched.path.isEmpty())
        discardFile(std::exchange(m_switched.path, QString()));
}

RunCommands::~RunCommands()
{
    // The editor is closing with the switches dialog open: nothing will run its file. No message
    // box while the window goes away; a file that stays is only a leftover.
    QString error;
    if (!m_switched.path.isEmpty() && !runfile::removeTempFile(m_switched.path, &error))
        qWarning("%s", qPrintable(error));
}

std::optional<RunCommands::RunStart> RunCommands::writeScope(Scope scope)
{
    const QByteArray bytes = runfile::tempFileBytes(scopeText(scope), m_text.fileFormat().encoding);
    const runfile::TempFilePlace place = runfile::placeTempFile(bytes, m_folders);
    if (place.ok()) {
        // The file ends with its last line's LF. Lines of the text, not of the display.
        const int firstLine = scope == Scope::SelectedText
            ? int(m_text.textPiece(0, m_text.selStart()).text.count(QLatin1Char('\n'))) + 1
            : 1;
        return RunStart{scope, place.path, firstLine, int(bytes.count('\n'))};
    }
    m_prompts.message({usertexts::WriteError + QLatin1Char('\n') + place.error, usertexts::ProgramTitle,
                       Prompts::Icon::Warning});
    return std::nullopt;
}

QByteArray RunCommands::scopeText(Scope scope)
{
    switch (scope) {
    case Scope::WholeScript:
        return m_text.utf8Text();
    case Scope::SelectedText:
        return m_text.selText().toUtf8();
    case Scope::ToCursor:
        break;
    }
    const int caret = m_text.selStart();
    m_text.setSelStart(0);
    m_text.setSelLength(caret);
    const QByteArray text = m_text.selText().toUtf8();
    m_text.setSelStart(caret);
    return text;
}

void RunCommands::startCompanion(const QString &name, const QString &commandLine, const RunStart &run)
{
    const LaunchResult started = m_launcher.start(commandLine, WindowState::MaximizedFocus, m_hooks.runStarting(run));
    if (started.ok)
        return;
    discardFile(run.path);
    m_prompts.message({QStringLiteral("Cannot start %1:\n%2").arg(name, started.reason), usertexts::ProgramTitle,
                       Prompts::Icon::Warning});
}

QStringList RunCommands::scriptSwitches() const
{
    // The script's own first line, for every scope: the run file of a selection or of the text
    // before the caret is the same script, and runs with the same switches.
    return m_hooks.scriptSwitches(m_text.text(0));
}

void RunCommands::discardFile(const QString &path)
{
    QString error;
    if (!runfile::removeTempFile(path, &error))
        m_prompts.message({QStringLiteral("The temporary run file could not be removed:\n") + error,
                           usertexts::ProgramTitle, Prompts::Icon::Warning});
}

void RunCommands::compile()
{
    const QString file = m_hooks.currentFile();
    m_hooks.saveScript(file);
    const LaunchResult started = m_launcher.start(runfile::compileCommandLine(file), WindowState::MinimizedFocus);
    if (!started.ok)
        m_prompts.message({QStringLiteral("Perl2EXE Cannot Be Located.  Be sure it is installed and in your system path.\n\n")
                               + started.reason,
                           usertexts::ProgramTitle});
}

void RunCommands::launch(const QString &commandLine)
{
    const LaunchResult started = m_launcher.start(commandLine, WindowState::NormalFocus);
    if (started.ok)
        return;
    m_prompts.message({QStringLiteral("Cannot start \"%1\".  Check that the program is installed, or map it in "
                                      "programs.map in the program folder.\n\n%2")
                           .arg(commandLine.trimmed(), started.reason),
                       usertexts::ProgramTitle, Prompts::Icon::Warning});
}
