#pragma once

#include "rtfcontent.h"

#include <QByteArray>

namespace rtf {

// Whether the bytes are an RTF document (they start with "{\rtf").
bool isRtf(const QByteArray &bytes);

// The plain text of any RTF document, with its colours (\cf of the colour table) and its first
// font where present. Groups of unknown or ignorable destinations are skipped; \par and \line
// become CR LF. Text after the document's closing brace is ignored.
RtfContent read(const QByteArray &bytes);

} // namespace rtf
