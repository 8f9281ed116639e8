#include "runfile.h"

#include "platform/commandline.h"
#include "platform/regularfile.h"
#include "platform/userfolders.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <unistd.h>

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

namespace {

// Tries this many names before giving a folder up: each clash is with a file of another run
// (or a name someone put there), so more than a few in a row means something is wrong.
constexpr int NameAttempts = 100;

QString newFileName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral("VMR.");
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return name + QStringLiteral(".TMP");
}

// "path: reason", the path made absolute: a relative name lies in the current folder, which
// may be gone (then it has no path).
QString failure(const QString &path, const QString &reason)
{
    const QString current = QDir::currentPath();
    const QString shown = QDir::isAbsolutePath(path) ? path
                          : current.isEmpty()        ? QStringLiteral("The current folder")
                                                     : QDir(current).absoluteFilePath(path);
    return QStringLiteral("%1: %2").arg(shown, reason);
}

// A new run file in folder ("" for the current folder, named relative to it: a folder that
// was removed then fails rather than give a path outside it), under a name no other file has.
// path receives its absolute path.
NewFile writeInFolder(const QString &folder, const QByteArray &bytes, QString *path)
{
    NewFile result;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = newFileName();
        const QString target = folder.isEmpty() ? name : QDir(folder).filePath(name);
        result = writeNewFile(target, bytes);
        if (result.ok()) {
            *path = QDir(QDir::currentPath()).absoluteFilePath(target);
            return result;
        }
        if (result.errorNumber != EEXIST)
            return result;
    }
    return result;
}

} // namespace

NewFile writeNewFile(const QString &path, const QByteArray &bytes)
{
    const FileWriteResult written = writeWholeFile(path, bytes, WriteMode::CreatePrivate);
    if (written.ok)
        return {};
    return {written.systemError ? written.systemError : EIO, failure(path, written.error)};
}

TempFilePlace placeTempFile(const QByteArray &bytes, const UserFolders &folders)
{
    QString path;
    const NewFile current = writeInFolder(QString(), bytes, &path);
    if (current.ok())
        return {path, fileArgument(path), QString()};
    const UserFolders::Folder runtime = folders.makeRuntimeFolder();
    if (!runtime.ok())
        return {QString(), QString(), current.error + QLatin1Char('\n') + runtime.error};
    const NewFile fallback = writeInFolder(runtime.path, bytes, &path);
    if (fallback.ok())
        return {path, fileArgument(path), QString()};
    return {QString(), QString(), current.error + QLatin1Char('\n') + fallback.error};
}

QString fileArgument(const QString &path)
{
    const QFileInfo file(path);
    if (file.absolutePath() == QDir::current().absolutePath())
        return file.fileName();
    return quoteArgument(file.absoluteFilePath());
}

bool removeTempFile(const QString &path, QString *error)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *error = failure(path, systemErrorText(errno));
    return false;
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

QString companionCommandLine(Companion companion, const QStringList &scriptSwitches, const QString &fileArgument)
{
    QStringList words{companionName(companion)};
    return (words << scriptSwitches << fileArgument).join(QLatin1Char(' '));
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

QString switchedCommandLine(const Switches &switches, const QStringList &scriptSwitches, const QString &fileArgument)
{
    const QString typed = switchedSwitches(switches);
    const QStringList typedWords = splitCommandLine(typed);
    QString line = QStringLiteral("run.bat ");
    for (const QString &needed : scriptSwitches)
        if (!typedWords.contains(needed))
            line += needed + QLatin1Char(' ');
    return line + typed + QLatin1Char(' ') + fileArgument;
}

QString compileCommandLine(const QString &scriptPath)
{
    return QStringLiteral("perl2exe.exe ") + (scriptPath.isEmpty() ? QString() : quoteArgument(scriptPath));
}

} // namespace runfile
