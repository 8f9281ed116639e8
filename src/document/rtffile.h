#pragma once

#include "rtfcontent.h"

#include <QString>

// Reads a file as the text control's LoadFile does: an RTF document gives its text and colours,
// any other file is plain text (UTF-8, else Windows-1252) with its line ends as they are.
struct RichFile {
    bool ok = false;
    RtfContent content;
    QString error; // when not ok: why, in a sentence the user can be shown
};
RichFile readRichFile(const QString &path);
