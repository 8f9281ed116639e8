/*
 * Defines the CGI Workbench command. The first use builds the workbench window and keeps it in a
 * shared QPointer, and every use brings it to the front. Its hooks reach back into the editor:
 * they read the script as it now stands, mark errors in the text, move the caret to a line, and
 * show each run's page through a CgiPageLink. That link is made with the first page and has the
 * workbench as its parent.
 */
#include "cgitools.h"

#include "browsertools.h"
#include "cgipagelink.h"
#include "cgiworkbench.h"
#include "commandregistry.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "errormarks.h"
#include "document/documentstate.h"
#include "document/richtextcontrol.h"
#include "execution/runfile.h"
#include "platform/windowfocus.h"

#include <QDir>
#include <QPointer>

#include <memory>

namespace {

// The script as the run needs it: the text encoded as the temp file holds it, the path (empty for
// an untitled document), the line count, and whether lines end in CR LF.
CgiScript scriptOf(EditorHost &host)
{
    RichTextControl &text = host.textControl();
    const DocumentState &state = host.document().state();
    return {runfile::tempFileBytes(text.utf8Text(), text.fileFormat().encoding), state.isUntitled() ? QString() : state.path,
            text.lineCount(), text.fileFormat().lineEnds == TextFileFormat::LineEnds::CrLf};
}

} // namespace

void defineCgiCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto workbench = std::make_shared<QPointer<CgiWorkbench>>();
    commands.define(Command::CgiWorkbench, [workbench, &host, &context] {
        // The workbench turns off delete-on-close, so closing only hides it; the same window, with
        // its fields and request list, comes back on the next use.
        if (!*workbench) {
            CgiWorkbench::Hooks hooks;
            hooks.script = [&host] { return scriptOf(host); };
            hooks.showMarks = [&host](const CgiResult &result) {
                // Marks are shown only when the run produced a map from the run file back to the
                // script's lines; without one the messages cannot be placed in the text.
                if (result.map)
                    host.errorMarks().showMapped(result.messages, *result.map);
            };
            hooks.goToLine = [&host](int line) {
                RichTextControl &text = host.textControl();
                text.goToLine(line - 1);
                host.bringToFront();
                text.setFocus();
            };
            // The page window: in the browser program, started with the first page shown.
            auto page = std::make_shared<QPointer<CgiPageLink>>();
            hooks.showPage = [page, workbench, &host, &context](const CgiResult &result, const QString &script,
                                                                const QString &caption) {
                if (!*page) {
                    *page = new CgiPageLink(browserProcessFor(host, context), context.services.userFolders,
                                            host.hostWindow(), *workbench);
                    // Forms and links that name the script come back as the workbench's next run;
                    // failures become the note on its Page tab.
                    QObject::connect(*page, &CgiPageLink::follow, *workbench, &CgiWorkbench::follow);
                    QObject::connect(*page, &CgiPageLink::failed, *workbench, &CgiWorkbench::showPageNote);
                }
                (*page)->show(result, script, caption);
            };
            // Remembered requests are kept in a cgi-requests path inside the user's data folder.
            const Services &services = context.services;
            *workbench = new CgiWorkbench(host.hostWindow(), services.prompts, services.userFolders,
                                          QDir(services.userFolders.dataFolderPath()).filePath(QStringLiteral("cgi-requests")),
                                          hooks);
        }
        showInFront(*workbench);
    });
}
