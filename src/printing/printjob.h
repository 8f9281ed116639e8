#pragma once

class QPrinter;
class QsciScintillaBase;

// Prints a text control's text on a device as the control shows it (fonts, colours), page
// after page: the lines the selection covers when there is one, else the whole text. False
// when the job could not be started or finished.
bool printFormatted(QsciScintillaBase &text, QPrinter &device);
