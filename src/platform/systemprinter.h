#pragma once

#include "printer.h"

#include <memory>

// The desktop's default printer (a CUPS queue), found when first needed, and PDF files for a
// desktop without one.
class SystemPrinter : public Printer {
public:
    SystemPrinter();
    ~SystemPrinter() override;

    QString name() const override;
    QPrinter *device() override;
    QPrinter *pdfDevice(const QString &path) override;
    void setup(QWidget *parent) override;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinter> m_pdf;
};
