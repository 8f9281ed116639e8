/*
 * Opens the printer's setup dialog over the owner when a device exists, else a message saying
 * there is none.
 */
#include "printersetup.h"

#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"

void openPrinterSetup(Printer &printer, Prompts &prompts, QWidget *owner)
{
    if (printer.device()) {
        printer.setup(owner);
        return;
    }
    prompts.message({NoPrinterMessage, usertexts::ProgramTitle, Prompts::Icon::Information, QMessageBox::Ok, owner});
}
