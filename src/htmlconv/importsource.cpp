#include "importsource.h"

#include "document/scriptreading.h"
#include "document/textfilecodec.h"

bool isWebAddress(const QString &field)
{
    return field.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
        || field.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

ImportFile readImportFile(const QString &path)
{
    const ScriptBytes read = readScriptBytes(path);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, TextFileCodec::decodeCharacters(read.bytes), {}};
}
