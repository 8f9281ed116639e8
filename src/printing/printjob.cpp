#include "printjob.h"

#include <Qsci/qsciscintillabase.h>

#include <QPainter>
#include <QPrinter>

bool printFormatted(QsciScintillaBase &text, QPrinter &device)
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
    if (!painter.begin(&device))
        return false;
    const QRect page = device.pageLayout().paintRectPixels(device.resolution());
    const QRect area(0, 0, page.width(), page.height());
    text.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, QsciScintillaBase::SC_PRINT_NORMAL);
    bool first = true;
    while (from < to) {
        if (!first && !device.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        const long next = text.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1, &painter, area, from, to);
        if (next <= from) // nothing fitted on a whole page: stop rather than loop for ever
            break;
        from = next;
    }
    return painter.end();
}
