#pragma once

#include "platform/filestamp.h"
#include "textfilecodec.h"

#include <QByteArray>
#include <QString>

// Writes a script to disk in its own encoding and line-end style, adding a final line end
// only when the text has none, durably and keeping the file's identity (see platform/wholefile.h).
struct ScriptWriteResult {
    bool ok = false;
    QString error;         // when not ok: why, in a sentence the user can be shown
    TextFileFormat format; // the format written: always the one asked for
    FileStamp stamp;       // the file as written (see FileWriteResult::stamp)
};
// A text the format's encoding cannot hold (TextFileCodec::canEncode) is not written at all:
// the caller asks the user first and passes UTF-8 if the user agrees.
ScriptWriteResult writeScriptFile(const QString &path, const QByteArray &utf8Text, TextFileFormat format);
