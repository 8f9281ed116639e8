#pragma once

#include "rtfcontent.h"

#include <QByteArray>

namespace rtf {

// Writes text as a small RTF document: one font, a colour table of the colours in use, \par
// for every line break, \'xx for characters of Windows-1252 and \uN? for all others, so any
// RTF reader gets the text back intact.
QByteArray write(const RtfContent &content);

} // namespace rtf
