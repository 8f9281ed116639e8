#include "runcommands.h"

#include "document/richtextcontrol.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "runswitchesdialog.h"

using runfile::Companion;
using runfile::Scope;

RunCommands::RunCommands(QWidget *window, RichTextControl &text, Launcher &launcher, Prompts &prompts, Hooks hooks)
    : QObject(window), m_window(window), m_text(text), m_launcher(launcher), m_prompts(prompts),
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
    const int caret = writeScope(scope);
    startCompanion(runfile::companionName(companion), runfile::companionCommandLine(companion));
    restoreCaret(scope, caret);
}

void RunCommands::runWithSwitches(Scope scope)
{
    const int caret = writeScope(scope);
    if (!m_switches) {
        m_switches = new RunSwitchesDialog(
            m_window, [this](const QString &commandLine) { startCompanion(QStringLiteral("run.bat"), commandLine); },
            m_hooks.setHint);
    }
    m_switches->show();
    m_switches->raise();
    m_switches->activateWindow();
    restoreCaret(scope, caret);
}

int RunCommands::writeScope(Scope scope)
{
    const QString path = runfile::TempFileName;
    switch (scope) {
    case Scope::WholeScript:
        if (!runfile::writeTempFile(path, runfile::tempFileBytes(m_text.utf8Text())))
            m_prompts.message({usertexts::WriteError, usertexts::ProgramTitle,
                               Prompts::Icon::Warning});
        return 0;
    case Scope::SelectedText:
        runfile::writeTempFile(path, runfile::tempFileBytes(m_text.selText().toUtf8()));
        return 0;
    case Scope::ToCursor:
        break;
    }
    const int caret = m_text.selStart();
    m_text.setSelStart(0);
    m_text.setSelLength(caret);
    runfile::writeTempFile(path, runfile::tempFileBytes(m_text.selText().toUtf8()));
    return caret;
}

void RunCommands::restoreCaret(Scope scope, int caret)
{
    if (scope == Scope::ToCursor)
        m_text.setSelStart(caret);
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
