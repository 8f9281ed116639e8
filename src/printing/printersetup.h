#pragma once

#include <QString>

class Printer;
class Prompts;
class QWidget;

inline const QString NoPrinterMessage =
    QStringLiteral("No printer is set up on this computer, so there is no printer to set up. Add one in the "
                   "desktop's printer settings; until then Print writes the script to a PDF file.");

// File > Printer Setup and the print window's "Printer Setup": the printer's setup dialog over
// the owner window, or, on a desktop without a printer, a message over it that says so.
void openPrinterSetup(Printer &printer, Prompts &prompts, QWidget *owner);
