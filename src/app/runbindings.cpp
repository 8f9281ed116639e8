/*
 * Maps each run-related command to a call on one RunCommands object through a table of command and
 * handler pairs, then adds the five user launch commands. The handlers keep a raw pointer to run,
 * so it must outlive every use of them by the registry.
 */
#include "runbindings.h"

#include "commandregistry.h"
#include "execution/runcommands.h"

void defineRunCommands(CommandRegistry &commands, RunCommands &run, std::function<QString(int)> userCommandLine)
{
    using runfile::Scope;
    RunCommands *r = &run;
    // The whole-script, selection and to-cursor variants share one method each and differ only in
    // the Scope they pass.
    const std::pair<Command, std::function<void()>> handlers[] = {
        {Command::RunWhole, [r] { r->run(Scope::WholeScript); }},
        {Command::RunSelected, [r] { r->run(Scope::SelectedText); }},
        {Command::RunToCursor, [r] { r->run(Scope::ToCursor); }},
        {Command::RunWholeWithSwitches, [r] { r->runWithSwitches(Scope::WholeScript); }},
        {Command::RunSelectedWithSwitches, [r] { r->runWithSwitches(Scope::SelectedText); }},
        {Command::RunToCursorWithSwitches, [r] { r->runWithSwitches(Scope::ToCursor); }},
        {Command::DebugWhole, [r] { r->debug(Scope::WholeScript); }},
        {Command::DebugSelected, [r] { r->debug(Scope::SelectedText); }},
        {Command::DebugToCursor, [r] { r->debug(Scope::ToCursor); }},
        {Command::SyntaxWhole, [r] { r->checkSyntax(Scope::WholeScript); }},
        {Command::SyntaxSelected, [r] { r->checkSyntax(Scope::SelectedText); }},
        {Command::SyntaxToCursor, [r] { r->checkSyntax(Scope::ToCursor); }},
        {Command::Compile, [r] { r->compile(); }},
        {Command::DosWindow, [r] { r->launch(QStringLiteral("command.com ")); }},
        {Command::Notepad, [r] { r->launch(QStringLiteral("notepad.exe ")); }},
        {Command::Wordpad, [r] { r->launch(QStringLiteral("write.exe ")); }},
    };
    for (const auto &[command, handler] : handlers)
        commands.define(command, handler);
    // n is captured by value, so each of the five commands from UserLaunch1 on asks for its own
    // index, 0 to 4.
    for (int n = 0; n < 5; ++n)
        commands.define(nth(Command::UserLaunch1, n), [r, userCommandLine, n] { r->launch(userCommandLine(n)); });
}
