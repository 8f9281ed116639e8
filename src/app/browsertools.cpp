/*
 * Gives each editor window one BrowserProcess, found again by its object name among the window's
 * direct children, and shows a warning when that program ends with a reason. The Run as CGI
 * command makes its address dialog once and sends each address the dialog asks for to that browser
 * program, which opens it at the centre of the editor window.
 */
#include "browsertools.h"

#include "browser/browserprocess.h"
#include "browser/cgidialog.h"
#include "commandregistry.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

void warn(Prompts &prompts, const QString &message, const QString &reason)
{
    prompts.message({usertexts::withReason(message, reason), usertexts::ProgramTitle, Prompts::Icon::Warning,
                     QMessageBox::Ok});
}

} // namespace

BrowserProcess &browserProcessFor(EditorHost &host, EditorContext &context)
{
    QWidget *window = host.hostWindow();
    const QString name = QStringLiteral("browserProcess");
    // The object name is the key: a second call for the same window returns the first object
    // instead of making another.
    if (auto *browsers = window->findChild<BrowserProcess *>(name, Qt::FindDirectChildrenOnly))
        return *browsers;
    // One browser program serves this editor's browser windows and ends with the editor.
    auto *browsers = new BrowserProcess(context.services.programFolder + QLatin1Char('/') + BrowserProcess::ProgramName,
                                        context.services.store, window);
    browsers->setObjectName(name);
    Prompts &prompts = context.services.prompts;
    // An empty failure means an ending without a reason and stays silent; any reason comes up as a
    // warning that names it.
    QObject::connect(browsers, &BrowserProcess::ended, window, [&prompts](const QString &failure) {
        if (!failure.isEmpty())
            warn(prompts, QStringLiteral("The browser program has ended, and its windows with it."), failure);
    });
    return *browsers;
}

void defineBrowserCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // The pointer sits in a shared holder, so every call of the handler sees the same dialog; as a
    // QPointer it turns null if the dialog is deleted, and the next call makes a new one.
    auto dialog = std::make_shared<QPointer<CgiDialog>>();
    commands.define(Command::RunCgi, [dialog, &host, &context] {
        if (!*dialog) {
            QWidget *window = host.hostWindow();
            *dialog = new CgiDialog(window);
            // The browser program is fetched only here, on the first Run as CGI, and not when the
            // command is defined.
            BrowserProcess *browsers = &browserProcessFor(host, context);
            Prompts &prompts = context.services.prompts;
            QObject::connect(*dialog, &CgiDialog::runRequested, browsers, [browsers, window, &prompts](const QString &address) {
                QString error;
                // Each address opens in a new browser window placed at the editor window's centre;
                // a refusal comes back in error and is shown as a warning.
                if (!browsers->open(address, window->frameGeometry().center(), error))
                    warn(prompts, QStringLiteral("The browser window could not be opened."), error);
            });
        }
        (*dialog)->open();
    });
}
