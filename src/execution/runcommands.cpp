#include "runcommands.h"

#include "document/richtextcontrol.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "runswitchesdialog.h"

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
    if (const std::optional<QString> file = writeScope(scope))
        startCompanion(runfile::companionName(companion), runfile::companionCommandLine(companion, *file));
}

void RunCommands::runWithSwitches(Scope scope)
{
    const std::optional<QString> file = writeScope(scope);
    if (!file) {
        // A dialog still open from before would run a file older than the one just asked for.
        if (m_switches)
            m_switches->close();
        return;
    }
    m_switchedFile = *file;
    if (!m_switches) {
        m_switches = new RunSwitchesDialog(
            m_window,
            [this](const runfile::Switches &switches) {
                startCompanion(QStringLiteral("run.bat"), runfile::switchedCommandLine(switches, m_switchedFile));
            },
            m_hooks.setHint);
    }
    m_switches->show();
    m_switches->raise();
    m_switches->activateWindow();
}

std::optional<QString> RunCommands::writeScope(Scope scope)
{
    const QByteArray bytes = runfile::tempFileBytes(scopeText(scope), m_text.fileFormat().encoding);
    const runfile::TempFilePlace place = runfile::placeTempFile(bytes, m_folders);
    if (place.ok())
        return place.argument;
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

void RunCommands::startCompanion(const QString &name, const QString &commandLine)
{
    if (m_launcher.start(commandLine, WindowState::MaximizedFocus))
        return;
    m_prompts.message({QStringLiteral("Cannot start %1: no terminal program was found to run it in.  Install xterm, "
                                      "or name your terminal for %1 in programs.map in the program folder.")
                           .arg(name),
                       usertexts::ProgramTitle, Prompts::Icon::Warning});
}

void RunCommands::compile()
{
    const QString file = m_hooks.currentFile();
    m_hooks.saveScript(file);
    if (!m_launcher.start(runfile::compileCommandLine(file), WindowState::MinimizedFocus))
        m_prompts.message({QStringLiteral("Perl2EXE Cannot Be Located.  Be sure it is installed and in your system path."),
                           usertexts::ProgramTitle});
}

void RunCommands::launch(const QString &commandLine)
{
    if (m_launcher.start(commandLine, WindowState::NormalFocus))
        return;
    m_prompts.message({QStringLiteral("Cannot start \"%1\".  Check that the program is installed, or map it in "
                                      "programs.map in the program folder.")
                           .arg(commandLine.trimmed()),
                       usertexts::ProgramTitle, Prompts::Icon::Warning});
}
