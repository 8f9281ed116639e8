#include "scriptbytes.h"

#include "document/windows1252.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

ScriptBytes ScriptBytes::of(const QByteArray &utf8Text, TextFileFormat format)
{
    if (!TextFileCodec::canEncode(utf8Text, format.encoding))
        format.encoding = TextFileFormat::Encoding::Utf8;
    return {*TextFileCodec::encode(utf8Text, format), format.encoding};
}

QString ScriptBytes::decode(const QByteArray &bytes, TextFileFormat::Encoding encoding)
{
    if (encoding == TextFileFormat::Encoding::Utf8)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Windows1252::toUnicode(uchar(c)));
    return text;
}

QString toolFolder(const QString &scriptPath)
{
    const QFileInfo file(scriptPath);
    return !scriptPath.isEmpty() && file.absoluteDir().exists() ? file.absolutePath() : QDir::homePath();
}

int toolTimeoutMs(qsizetype bytes)
{
    constexpr qint64 BaseMs = 30000;
    constexpr qint64 MsPerMegabyte = 30000;
    return int(qMin<qint64>(BaseMs + bytes * MsPerMegabyte / (1 << 20), std::numeric_limits<int>::max()));
}
