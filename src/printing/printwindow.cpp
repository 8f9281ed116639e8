/*
 * Builds the print dialog and runs a job from it. Open fills the printer and file labels once per
 * loading, and reject clears that flag so the next open reads them again. A print disables the
 * buttons, gets a device from chooseDevice, hands the text to printFormatted and ends in finish,
 * which turns the buttons back on and leaves a status text; only a job that succeeds hides the
 * window.
 */
#include "printwindow.h"

#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"
#include "printersetup.h"
#include "printjob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    // Without auto-default a focused button does not become the dialog's default, which Enter
    // would press.
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const char *name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

PrintWindow::PrintWindow(Printer &printer, Prompts &prompts, QsciScintillaBase &text,
                         std::function<QString()> currentFile, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_printer(printer), m_prompts(prompts), m_text(text), m_currentFile(std::move(currentFile))
{
    setObjectName(QStringLiteral("PrintWin"));
    setWindowTitle(QStringLiteral("Print"));
    // Centred over the editor at its first showing; later it opens where it was left.
    centreWhenFirstShown(this);
    // Every later show also pulls the window back onto a screen, for example when the place it was
    // left in lies on a monitor that is gone.
    keepOnScreen(this);

    auto *frame = new QGroupBox(QStringLiteral("Print Script"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(label("Label1(0)", QStringLiteral("Printer:"), frame), 0, 0);
    grid->addWidget(m_printerName = label("pname", {}, frame), 0, 1);
    grid->addWidget(label("Label1(1)", QStringLiteral("Filename:"), frame), 1, 0);
    grid->addWidget(m_fileName = label("ptwo", {}, frame), 1, 1);
    grid->setColumnStretch(1, 1);

    m_print = button("Command1", QStringLiteral("Print"), this);
    m_setup = button("Command3", QStringLiteral("Printer Setup"), this);
    m_cancel = button("Command2", QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_setup);
    buttons->addWidget(m_cancel);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    // The window takes its layout's size hint and cannot be resized, so the longest name in the
    // labels sets its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_print, &QPushButton::clicked, this, &PrintWindow::print);
    // The setup dialog or the no-printer message is owned by this stay-on-top window, so it opens
    // above it.
    connect(m_setup, &QPushButton::clicked, this, [this] { openPrinterSetup(m_printer, m_prompts, this); });
    connect(m_cancel, &QPushButton::clicked, this, &PrintWindow::reject);
}

void PrintWindow::open()
{
    // Names are read only on the first open after construction or after a Cancel; an open after a
    // finished print keeps the names shown, even if the current file has changed since.
    if (!m_loaded) {
        m_printerName->setText(m_printer.name());
        m_fileName->setText(m_currentFile());
        m_loaded = true;
    }
    showInFront(this);
}

void PrintWindow::reject()
{
    // Only hides; clearing the flag makes the next open read both names again.
    m_loaded = false;
    hide();
}

void PrintWindow::setStatus(const QString &text)
{
    m_status->showMessage(text);
    // The window stays responsive to painting while the job blocks the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PrintWindow::setButtonsEnabled(bool enabled)
{
    m_print->setEnabled(enabled);
    m_setup->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
}

void PrintWindow::print()
{
    // Every path out of this method ends in finish, which turns the buttons back on.
    setButtonsEnabled(false);
    // Each setStatus repaints through processEvents, so each text shows briefly before the next
    // replaces it.
    setStatus(QStringLiteral("Preparing Document"));
    const QString printing = QStringLiteral("Printing: ") + m_currentFile();
    setStatus(printing);
    setStatus(QStringLiteral("Preparing Header"));
    setStatus(printing);
    QPrinter *device = chooseDevice();
    if (!device) {
        finish(QStringLiteral("Not printed"));
        return;
    }
    QString error;
    if (!printFormatted(m_text, *device, error)) {
        // The message names the PDF file when the device writes one, else the printer.
        const QString where = device->outputFileName().isEmpty() ? device->printerName() : device->outputFileName();
        // Owned by this window, which stays on top: over the editor the message would open behind it.
        m_prompts.message({usertexts::withReason(QStringLiteral("The script could not be printed on %1.").arg(where), error),
                           usertexts::ProgramTitle, Prompts::Icon::Warning, QMessageBox::Ok, this});
        // The window stays open with its buttons back, so the user can try again or change the
        // setup.
        finish(QStringLiteral("Printing Failed"));
        return;
    }
    // Only a finished job hides the window; the flag stays set, so the next open keeps these
    // names.
    finish(Done);
    hide();
}

QPrinter *PrintWindow::chooseDevice()
{
    if (QPrinter *device = m_printer.device())
        return device;
    // No print queue on this desktop: the job goes to a PDF file beside the script.
    const QString script = m_currentFile();
    const QFileInfo scriptFile(script);
    // A relative or empty path gives the home folder and script.pdf; /work/a.tar.txt gives /work
    // and a.tar.pdf, as completeBaseName drops only the last suffix.
    const QString folder = scriptFile.isAbsolute() ? scriptFile.absolutePath() : QDir::homePath();
    const QString name = (scriptFile.isAbsolute() ? scriptFile.completeBaseName() : QStringLiteral("script"))
                         + QStringLiteral(".pdf");
    const std::optional<QString> path = m_prompts.saveFile(
        {QStringLiteral("No printer is set up: print to a PDF file"), folder, name,
         {{QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("*.pdf")}}, 0, {}, this});
    return path ? m_printer.pdfDevice(*path) : nullptr;
}

void PrintWindow::finish(const QString &status)
{
    setButtonsEnabled(true);
    setStatus(status);
}
