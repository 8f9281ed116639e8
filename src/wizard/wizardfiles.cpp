/*
 * Reads a wizard or template file within SizeLimit and gives its plain text, taking RTF through
 * the RTF reader and anything else through the character decoder; failure() then joins a caller's
 * message with the reason read() kept.
 */
#include "wizardfiles.h"

#include "document/rtfreader.h"
#include "document/textfilecodec.h"
#include "platform/regularfile.h"
#include "platform/usertexts.h"

#include <QFileInfo>

namespace wizardfiles {

QString templatePath(const QString &wizardPath)
{
    return wizardPath + QStringLiteral(".tpl");
}

Text read(const QString &path)
{
    const FileBytes file = readRegularFile(path, SizeLimit, QStringLiteral("used in a code wizard"));
    Text result;
    // The reason stays empty for a missing file, so failure() gives the caller's message alone.
    if (!file.ok) {
        // A missing file says so through the message itself; only a refusal needs its reason.
        if (QFileInfo::exists(path))
            result.reason = QStringLiteral("%1: %2").arg(path, file.error);
        return result;
    }
    result.ok = true;
    result.text = rtf::isRtf(file.bytes) ? rtf::read(file.bytes).text : TextFileCodec::decodeCharacters(file.bytes);
    return result;
}

QString failure(const QString &message, const Text &file)
{
    return usertexts::withReason(message, file.reason);
}

} // namespace wizardfiles
