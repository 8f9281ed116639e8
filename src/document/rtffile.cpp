/*
 * Reads a file's bytes; RTF goes through the RTF reader, anything else becomes plain decoded text
 * without colours, font name or size.
 */
#include "rtffile.h"

#include "rtfreader.h"
#include "scriptreading.h"
#include "textfilecodec.h"

RichFile readRichFile(const QString &path)
{
    const ScriptBytes file = readScriptBytes(path);
    if (!file.ok)
        return {false, {}, file.error};
    RichFile result{true, {}, {}};
    if (rtf::isRtf(file.bytes))
        result.content = rtf::read(file.bytes);
    else
        result.content.text = TextFileCodec::decodeCharacters(file.bytes);
    return result;
}
