/*
 * Hands out print devices for the default printer and for PDF files. The default printer's
 * QPrinter is made on the first device() call and kept, so setup() and later jobs share its
 * settings. name() gives that printer's name once it exists, else the system default's name.
 */
#include "systemprinter.h"

#include "windowplacement.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

SystemPrinter::SystemPrinter() = default;
SystemPrinter::~SystemPrinter() = default;

QString SystemPrinter::name() const
{
    return m_printer ? m_printer->printerName() : QPrinterInfo::defaultPrinterName();
}

QPrinter *SystemPrinter::device()
{
    if (!m_printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no default printer, null is returned and nothing is kept, so a later call looks
        // again.
        if (info.isNull())
            return nullptr;
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // A queue removed since it was chosen cannot take a job.
    return m_printer->isValid() ? m_printer.get() : nullptr;
}

QPrinter *SystemPrinter::pdfDevice(const QString &path)
{
    // Each call replaces the previous PDF device, so a pointer from an earlier call must not be
    // used after this.
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setOutputFileName(path);
    return m_pdf.get();
}

void SystemPrinter::setup(QWidget *parent)
{
    QPrinter *printer = device();
    if (!printer)
        return;
    QPrintDialog dialog(printer, parent);
    keepAboveOwner(&dialog);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec();
}
