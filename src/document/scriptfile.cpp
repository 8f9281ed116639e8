/*
 * Adds a final line end when there is none, encodes the text in the asked-for format and writes it
 * whole; an encoding failure returns before the file is touched, with ok false and a default
 * stamp.
 */
#include "scriptfile.h"

#include "platform/wholefile.h"

ScriptWriteResult writeScriptFile(const QString &path, const QByteArray &utf8Text, TextFileFormat format)
{
    ScriptWriteResult result;
    result.format = format;
    const std::optional<QByteArray> bytes = TextFileCodec::encode(TextFileCodec::withFinalLineEnd(utf8Text), format);
    if (!bytes) {
        result.error = QStringLiteral("The text has characters that its encoding (Windows-1252) cannot hold.");
        return result;
    }
    const FileWriteResult written = writeWholeFile(path, *bytes);
    result.ok = written.ok;
    result.error = written.error;
    result.stamp = written.stamp;
    return result;
}
