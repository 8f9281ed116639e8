/*
 * Defines the HTML import commands around one lazily made ImportHtmlWindow per call of
 * defineHtmlCommands, and a standalone converter window owned by its caller. The editor hooks
 * insert converted text over the selection and write hints.
 */
#include "htmltools.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "htmlconv/importhtmlwindow.h"
#include "platform/windowfocus.h"

#include <QPointer>

namespace {
ImportHtmlWindow::Services windowServices(EditorContext &context)
{
    return {context.services.prompts, context.services.clipboard, context.services.http};
}
} // namespace

void defineHtmlCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // Shared so every copy of bringUp refers to the same QPointer slot.
    auto window = std::make_shared<QPointer<ImportHtmlWindow>>();
    auto bringUp = [window, &host, &context]() -> ImportHtmlWindow & {
        if (!*window) {
            ImportHtmlWindow::Editor editor{[&host](const QString &text) { host.insertOverSelection(text); },
                                            [&host](const QString &text) { host.setHint(text); }};
            auto *created = new ImportHtmlWindow(windowServices(context), editor, host.hostWindow());
            // Only discarding deletes the window; the QPointer then turns null and the next
            // command builds a new one, while a window that is merely hidden is reused.
            QObject::connect(created, &ImportHtmlWindow::discarded, created, &QObject::deleteLater);
            *window = created;
        }
        ImportHtmlWindow &shown = **window;
        showInFront(&shown);
        return shown;
    };
    commands.define(Command::ImportHtml, [bringUp] { bringUp(); });
    commands.define(Command::ParseHtml, [bringUp, &host] { bringUp().convertText(host.textControl().selText()); });
}

std::unique_ptr<ImportHtmlWindow> showConverterOnly(EditorContext &context, std::function<void()> ended)
{
    auto window = std::make_unique<ImportHtmlWindow>(windowServices(context), std::nullopt);
    // Both signals run ended; the window is the connection's context, so the connections end when
    // it is destroyed.
    QObject::connect(window.get(), &ImportHtmlWindow::done, window.get(), ended);
    QObject::connect(window.get(), &ImportHtmlWindow::discarded, window.get(), ended);
    window->show();
    return window;
}
