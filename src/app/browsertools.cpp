#include "browsertools.h"

#include "browser/browserwindow.h"
#include "browser/cgidialog.h"
#include "commandregistry.h"
#include "editorhost.h"

#include <QPointer>

#include <memory>

void defineBrowserCommands(CommandRegistry &commands, EditorHost &host)
{
    auto dialog = std::make_shared<QPointer<CgiDialog>>();
    commands.define(Command::RunCgi, [dialog, &host] {
        if (!*dialog) {
            *dialog = new CgiDialog(host.hostWindow());
            QObject::connect(*dialog, &CgiDialog::runRequested, host.hostWindow(), [&host](const QString &address) {
                (new BrowserWindow(host.hostWindow()))->start(address);
            });
        }
        (*dialog)->open();
    });
}
