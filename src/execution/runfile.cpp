#include "runfile.h"

#include "platform/commandline.h"
#include "platform/userfolders.h"

#include <QFileInfo>
#include <QSaveFile>

namespace runfile {

QByteArray tempFileBytes(const QByteArray &utf8Text, TextFileFormat::Encoding encoding)
{
    if (utf8Text.isEmpty())
        return QByteArrayLiteral("\n");
    const QByteArray text = TextFileCodec::withFinalLineEnd(utf8Text);
    // Characters the script's encoding cannot hold are unsaved typing: they run as UTF-8.
    if (std::optional<QByteArray> bytes = TextFileCodec::encode(text, {encoding, TextFileFormat::LineEnds::Lf}))
        return *bytes;
    return TextFileCodec::encodeUtf8(text, TextFileFormat::LineEnds::Lf);
}

bool writeTempFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // A run may be started while the previous script still reads the file; writing in place
    // would be what it sees next.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString());
    return false;
}

TempFilePlace placeTempFile(const QByteArray &bytes, const UserFolders &folders)
{
    QString currentError;
    if (writeTempFile(TempFileName, bytes, &currentError))
        return {TempFileName, QString()};
    const UserFolders::Folder runtime = folders.makeRuntimeFolder();
    if (!runtime.ok())
        return {QString(), currentError + QLatin1Char('\n') + runtime.error};
    const QString path = runtime.path + QLatin1Char('/') + TempFileName;
    QString runtimeError;
    if (writeTempFile(path, bytes, &runtimeError))
        return {quoteArgument(path), QString()};
    return {QString(), currentError + QLatin1Char('\n') + runtimeError};
}

QString companionName(Companion companion)
{
    switch (companion) {
    case Companion::Run:
        return QStringLiteral("run.bat");
    case Companion::Debug:
        return QStringLiteral("debug.bat");
    case Companion::Syntax:
        break;
    }
    return QStringLiteral("syntax.bat");
}

QString companionCommandLine(Companion companion, const QString &fileArgument)
{
    return companionName(companion) + QLatin1Char(' ') + fileArgument;
}

QString switchedSwitches(const Switches &switches)
{
    QString text = switches.other;
    if (switches.warnings)
        text.prepend(QStringLiteral("-w "));
    if (switches.taint)
        text.prepend(QStringLiteral("-T "));
    if (switches.unsafe)
        text.prepend(QStringLiteral("-U "));
    return text;
}

QString switchedCommandLine(const Switches &switches, const QString &fileArgument)
{
    return QStringLiteral("run.bat ") + switchedSwitches(switches) + QLatin1Char(' ') + fileArgument;
}

QString compileCommandLine(const QString &scriptPath)
{
    return QStringLiteral("perl2exe.exe ") + (scriptPath.isEmpty() ? QString() : quoteArgument(scriptPath));
}

} // namespace runfile
