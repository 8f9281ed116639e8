#include "browsertools.h"

#include "browser/browserloader.h"
#include "browser/cgidialog.h"
#include "commandregistry.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"

#include <QPointer>

#include <memory>

void defineBrowserCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto dialog = std::make_shared<QPointer<CgiDialog>>();
    commands.define(Command::RunCgi, [dialog, &host, &context] {
        if (!*dialog) {
            *dialog = new CgiDialog(host.hostWindow());
            QObject::connect(*dialog, &CgiDialog::runRequested, host.hostWindow(), [&host, &context](const QString &address) {
                QString error;
                if (!openBrowserWindow(address, host.hostWindow(), context.services.store, error)) {
                    context.services.prompts.message(
                        {usertexts::withReason(QStringLiteral("The browser window could not be opened."), error),
                         usertexts::ProgramTitle, Prompts::Icon::Warning, QMessageBox::Ok});
                }
            });
        }
        (*dialog)->open();
    });
}
