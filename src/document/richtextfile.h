#pragma once

#include "platform/wholefile.h"
#include "platform/filestamp.h"
#include "rtfcontent.h"

#include <QByteArray>
#include <QString>

class RichTextControl;

// Reading a file into the text control and writing its content as rich text (RTF), through the
// control's public members.

struct TextLoadResult {
    bool ok = false;
    QString error;         // the reason when not ok, a sentence for the user
    FileStamp stamp;       // the file as it was read
    bool richText = false; // an RTF file: only its text and colours were taken
};
// Replaces the control's whole content by the file's text (UTF-8, else Windows-1252; LF or
// CR LF), as setText does, and sets the control's file format to the file's. An RTF file gives
// its text and colours, and the default format. A file that cannot be read (see
// readScriptBytes) leaves everything as it was.
TextLoadResult loadTextFile(RichTextControl &control, const QString &path);

// The whole text with its colours and the base font, as rich text is written.
RtfContent richContent(const RichTextControl &control);
// The selection as RTF.
QByteArray selectionRtf(const RichTextControl &control);
// Writes the whole content as RTF.
FileWriteResult saveRichTextFile(const RichTextControl &control, const QString &path);
