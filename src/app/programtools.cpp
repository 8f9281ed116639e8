/*
 * Wires the run commands and the typing check to the editor. RunCommands gets callbacks for the
 * current file, saving, the hint line, the shebang switches and the error marks, and its handlers
 * are registered through defineRunCommands. A TypingCheck is fed on every text change and hands
 * its results to the error marks, which also back the clear, next and previous error commands.
 */
#include "programtools.h"

#include "commandregistry.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "errormarks.h"
#include "execution/runcommands.h"
#include "document/documentstate.h"
#include "document/richtextcontrol.h"
#include "perltools/shebangswitches.h"
#include "perltools/typingcheck.h"
#include "runbindings.h"

void defineProgramCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    const Services &services = context.services;
    // The lambdas below capture these raw pointers and the host by reference, so the document, the
    // marks and the host must outlive the run commands and the check.
    DocumentController *document = &host.document();
    ErrorMarks *marks = &host.errorMarks();
    auto *run = new RunCommands(host.hostWindow(), host.textControl(), services.launcher, services.prompts,
                                services.userFolders,
                                {[document] { return document->currentFile(); },
                                 [document](const QString &path) { document->saveEditorFile(path); },
                                 [&host](const QString &text) { host.setHint(text); },
                                 shebang::commandLineSwitches,
                                 [marks](const RunCommands::RunStart &start) { return marks->runStarting(start); }});
    // The user's command line is the item's caption at the moment it is chosen.
    defineRunCommands(commands, *run, [&commands](int n) { return commands.caption(nth(Command::UserLaunch1, n)); });
    // Check while typing: on every change of the text, as long as the preference is on.
    auto *check = new TypingCheck(
        [&host] {
            RichTextControl &text = host.textControl();
            const DocumentState &script = host.document().state();
            // The text becomes bytes through runfile::tempFileBytes in the file's own encoding; an
            // untitled script passes an empty path.
            return TypingCheck::Script{runfile::tempFileBytes(text.utf8Text(), text.fileFormat().encoding),
                                       script.isUntitled() ? QString() : script.path, text.lineCount()};
        },
        host.hostWindow());
    QObject::connect(&host.textControl(), &RichTextControl::change, check, [check, &context] {
        // The preference is read on every change, so turning it off in Preferences takes effect at
        // the next edit; the enabled state is set before textChanged so that call sees it.
        check->setEnabled(context.preferences().checkWhileTyping);
        check->textChanged();
    });
    // Check results become error marks, while a check that could not run only puts its reason on
    // the hint line.
    QObject::connect(check, &TypingCheck::checked, marks, &ErrorMarks::showMapped);
    QObject::connect(check, &TypingCheck::failed, marks, [&host](const QString &why) { host.setHint(why); });
    commands.define(Command::ClearErrorMarks, [marks] { marks->clear(); });
    commands.define(Command::NextError, [marks] { marks->next(); });
    commands.define(Command::PreviousError, [marks] { marks->previous(); });
}
