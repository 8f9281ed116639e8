#include "programtools.h"

#include "commandregistry.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "errormarks.h"
#include "execution/runcommands.h"
#include "perltools/shebangswitches.h"
#include "runbindings.h"

void defineProgramCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    const Services &services = context.services;
    DocumentController *document = &host.document();
    auto *marks = new ErrorMarks(host.textControl(), services.userFolders,
                                 {[document] { return document->currentFile(); },
                                  [&host](const QString &text) { host.setHint(text); }},
                                 host.hostWindow());
    auto *run = new RunCommands(host.hostWindow(), host.textControl(), services.launcher, services.prompts,
                                services.userFolders,
                                {[document] { return document->currentFile(); },
                                 [document](const QString &path) { document->saveEditorFile(path); },
                                 [&host](const QString &text) { host.setHint(text); },
                                 shebang::commandLineSwitches,
                                 [marks](const RunCommands::RunStart &start) { return marks->runStarting(start); }});
    // The user's command line is the item's caption at the moment it is chosen.
    defineRunCommands(commands, *run, [&commands](int n) { return commands.caption(nth(Command::UserLaunch1, n)); });
    commands.define(Command::ClearErrorMarks, [marks] { marks->clear(); });
    commands.define(Command::NextError, [marks] { marks->next(); });
    commands.define(Command::PreviousError, [marks] { marks->previous(); });
}
