#pragma once

#include "platform/printer.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

// Prints to a PDF file in a folder of its own; with available off it acts as a desktop
// without printers (where only PDF files can be printed). Counts the setup dialogs asked for.
class PdfPrinter : public Printer {
public:
    bool available = true;
    int setups = 0;

    QString pdfPath() const { return m_folder.filePath(QStringLiteral("printed.pdf")); }

    QString name() const override { return available ? QStringLiteral("PDF test printer") : QString(); }
    QPrinter *device() override
    {
        if (!available)
            return nullptr;
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfPath());
        return m_printer.get();
    }
    QPrinter *pdfDevice(const QString &path) override
    {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(path);
        return m_printer.get();
    }
    void setup(QWidget *) override { ++setups; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QPrinter> m_printer;
};
