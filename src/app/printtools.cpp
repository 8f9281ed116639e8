/*
 * Registers File > Print and File > Printer Setup. The print window is held through a shared
 * QPointer captured by the Print handler, so it is made on the first Print and made again if it
 * has since been destroyed.
 */
#include "printtools.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/printer.h"
#include "printing/printersetup.h"
#include "printing/printwindow.h"

#include <QPointer>

#include <memory>

void definePrintCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto window = std::make_shared<QPointer<PrintWindow>>();
    commands.define(Command::Print, [window, &host, &context] {
        // QPointer becomes null once the window is destroyed, so a deleted window is rebuilt here
        // rather than used after deletion.
        if (!*window) {
            *window = new PrintWindow(context.services.printer, context.services.prompts, host.textControl(),
                                      [&host] { return host.document().currentFile(); }, host.hostWindow());
        }
        // Scintilla prints the styles it holds: colours still put off are written first.
        host.textControl().completeStyles();
        (*window)->open();
    });
    commands.define(Command::PrinterSetup, [&host, &context] {
        openPrinterSetup(context.services.printer, context.services.prompts, host.hostWindow());
    });
}
