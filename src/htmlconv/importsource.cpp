/*
 * Turns the import window's source into text: a local file is read within the editor's size limit
 * and decoded by the file rule, and a fetched page is decoded through the shared body decoder.
 */
#include "importsource.h"

#include "document/scriptreading.h"
#include "document/textfilecodec.h"
#include "platform/httpfetch.h"
#include "platform/regularfile.h"

#include <algorithm>

bool isWebAddress(const QString &field)
{
    return field.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
        || field.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

ImportFile readImportFile(const QString &path)
{
    const FileBytes read = readRegularFile(path, editableSizeLimit(), QStringLiteral("imported"));
    if (!read.ok)
        return {false, {}, read.error};
    return {true, TextFileCodec::decodeCharacters(read.bytes), {}};
}

qint64 webPageSizeLimit()
{
    // The smaller of the two wins, so an editor limit below 256 MiB also lowers the fetch cap.
    return std::min<qint64>(256 * 1024 * 1024, editableSizeLimit());
}

QString webPageText(const QByteArray &body, const QByteArray &contentType)
{
    return decodeBody(body, contentType, TextFileCodec::decodeCharacters);
}
