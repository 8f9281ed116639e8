#include "printjob.h"

#include "platform/regularfile.h"

#include <Qsci/qsciscintillabase.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <cerrno>

#include <unistd.h>

namespace {

// Why a job could not be drawn on the device or finished there.
QString whyNotPrinted(const QPrinter &device)
{
    const QString file = device.outputFileName();
    if (!file.isEmpty()) {
        // The PDF writer tells only that it failed; the file system tells why.
        const QFileInfo info(file);
        const QByteArray target = QFile::encodeName(info.exists() ? info.absoluteFilePath() : info.absolutePath());
        if (::access(target.constData(), W_OK) != 0)
            return QStringLiteral("The file cannot be written: %1.").arg(systemErrorText(errno));
        return QStringLiteral("The file could not be written.");
    }
    if (!device.isValid())
        return QStringLiteral("The printer is no longer available.");
    return QStringLiteral("The printing system did not accept the job.");
}

} // namespace

bool printFormatted(QsciScintillaBase &text, QPrinter &device, QString &error)
{
    long from = text.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long to = text.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (from == to) {
        from = 0;
        to = text.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    } else {
        // Scintilla prints whole lines up to the one holding the end; a selection that ends at
        // the start of a line does not reach into that line.
        const long lastLine = text.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, to);
        if (lastLine > 0 && text.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine) == to)
            to = text.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine - 1);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        error = whyNotPrinted(device);
        return false;
    }
    const QRect page = device.pageLayout().paintRectPixels(device.resolution());
    const QRect area(0, 0, page.width(), page.height());
    text.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, QsciScintillaBase::SC_PRINT_NORMAL);
    bool first = true;
    while (from < to) {
        if (!first && !device.newPage()) {
            painter.end();
            error = whyNotPrinted(device);
            return false;
        }
        first = false;
        const long next = text.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1, &painter, area, from, to);
        if (next <= from) // nothing fitted on a whole page: stop rather than loop for ever
            break;
        from = next;
    }
    if (!painter.end()) {
        error = whyNotPrinted(device);
        return false;
    }
    return true;
}
