#pragma once

#include <QString>

class QPrinter;
class QsciScintillaBase;

// Prints a text control's text on a device as the control shows it (fonts, colours), page
// after page: the lines the selection covers when there is one, else the whole text. False,
// with the reason in a sentence the user can be shown, when the job could not be started or
// finished.
[[nodiscard]] bool printFormatted(QsciScintillaBase &text, QPrinter &device, QString &error);
