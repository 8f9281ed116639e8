#include "desktopregistry.h"

#include "mimeappslist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString OpenCommandSuffix = QStringLiteral("\\shell\\open\\command");

// Extensions the shared MIME database has no type of its own for (or, for ".mod", only a music
// format), each with the type our package gives it.
struct OwnType {
    const char *extension;
    const char *mimeType;
    const char *comment;
};
const OwnType OwnTypes[] = {
    {".cgi", "application/x-velmora-cgi", "CGI program"},
    {".lib", "application/x-velmora-lib", "Perl library"},
    {".mod", "application/x-velmora-mod", "Perl module"},
};

const OwnType *ownType(const QString &extension)
{
    for (const OwnType &type : OwnTypes) {
        if (extension == QLatin1String(type.extension))
            return &type;
    }
    return nullptr;
}

// The program path of an open command: the quoted or the first word.
QString programOf(const QString &command)
{
    if (command.startsWith(QLatin1Char('"'))) {
        const int close = command.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? command.mid(1) : command.mid(1, close - 1);
    }
    return command.section(QLatin1Char(' '), 0, 0);
}

// An argument of a desktop entry's Exec key, quoted and escaped as the entry format wants.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString value = argument;
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::none_of(value.begin(), value.end(), [](QChar c) { return reserved.contains(c); }))
        return value;
    QString quoted;
    for (QChar c : std::as_const(value)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The key's value is itself escaped: each backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeWhole(const QString &path, const QByteArray &content, ClassRegistry::Failure &failure)
{
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        failure = {folder, QStringLiteral("The folder could not be created.")};
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        failure = {path, file.errorString()};
        return false;
    }
    return true;
}

// The MimeType list of an existing desktop entry; none when there is no entry yet.
QStringList listedMimeTypes(const QString &desktopEntry)
{
    QFile file(desktopEntry);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = QStringLiteral("MimeType=");
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

DesktopRegistry::DesktopRegistry(QString dataHome, QString configHome, QByteArray iconSvg)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
    , m_iconSvg(std::move(iconSvg))
{
}

DesktopRegistry DesktopRegistry::forCurrentUser(QByteArray iconSvg)
{
    auto folder = [](const char *variable, const QString &fallback) {
        const QString value = qEnvironmentVariable(variable);
        return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
    };
    return DesktopRegistry(folder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
                           folder("XDG_CONFIG_HOME", QStringLiteral("/.config")), std::move(iconSvg));
}

QStringList DesktopRegistry::mimeTypesOf(const QString &extension)
{
    if (const OwnType *own = ownType(extension))
        return {QLatin1String(own->mimeType)};
    if (extension == QLatin1String(".pl") || extension == QLatin1String(".pm"))
        return {QStringLiteral("application/x-perl"), QStringLiteral("text/x-perl")};
    if (extension == QLatin1String(".txt"))
        return {QStringLiteral("text/plain")};
    return {};
}

void DesktopRegistry::setDefault(const QString &key, const QString &value)
{
    if (key.startsWith(QLatin1Char('.'))) {
        if (!m_extensions.contains(key))
            m_extensions << key;
        m_extensionType[key] = value;
    } else if (key.endsWith(OpenCommandSuffix)) {
        m_openCommand[key.chopped(OpenCommandSuffix.size())] = value;
    }
    // A type's description alone has no counterpart on this desktop.
}

bool DesktopRegistry::commit(Failure &failure)
{
    // Each program's entry with the types it opens, in the order the extensions were written.
    QMap<QString, QPair<QString, QStringList>> programs; // desktop id -> (open command, types)
    QStringList programOrder;
    QList<QPair<QString, QString>> defaults;
    QStringList packages;
    for (const QString &extension : std::as_const(m_extensions)) {
        const QString command = m_openCommand.value(m_extensionType.value(extension));
        if (command.isEmpty())
            continue; // a type nothing opens
        const QString desktopId =
            QStringLiteral("velmora-%1.desktop").arg(QFileInfo(programOf(command)).baseName().toLower());
        if (!programOrder.contains(desktopId))
            programOrder << desktopId;
        programs[desktopId].first = command;
        if (ownType(extension))
            packages << extension;
        for (const QString &mimeType : mimeTypesOf(extension)) {
            programs[desktopId].second << mimeType;
            defaults.append({mimeType, desktopId});
        }
    }
    if (defaults.isEmpty())
        return true;
    for (const QString &desktopId : std::as_const(programOrder)) {
        if (!writeProgram(desktopId, programs[desktopId].first, programs[desktopId].second, failure))
            return false;
    }
    for (const QString &extension : std::as_const(packages)) {
        if (!writeMimePackage(extension, failure))
            return false;
    }
    if (!writeDefaults(defaults, failure))
        return false;
    if (!packages.isEmpty() && !runTool(QStringLiteral("update-mime-database"), m_dataHome + QStringLiteral("/mime"), failure))
        return false;
    return runTool(QStringLiteral("update-desktop-database"), m_dataHome + QStringLiteral("/applications"), failure);
}

bool DesktopRegistry::writeProgram(const QString &desktopId, const QString &command, const QStringList &mimeTypes,
                                   Failure &failure) const
{
    const QString iconName = QFileInfo(desktopId).completeBaseName();
    if (!writeWhole(m_dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + iconName + QStringLiteral(".svg"),
                    m_iconSvg, failure))
        return false;
    // The entry keeps the types it was made the opener of on earlier runs: desktops treat a listed
    // type as one it opens, so it lists no type the user did not tick.
    const QString path = m_dataHome + QStringLiteral("/applications/") + desktopId;
    QStringList listed = listedMimeTypes(path);
    for (const QString &type : mimeTypes) {
        if (!listed.contains(type))
            listed << type;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Velmora\n"
                                         "GenericName=Perl Editor\n"
                                         "Comment=Write, check and run Perl scripts and CGI programs\n"
                                         "Exec=%1 %f\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "Categories=Development;TextEditor;Utility;\n"
                                         "MimeType=%3;\n")
                              .arg(execArgument(programOf(command)), iconName, listed.join(QLatin1Char(';')));
    return writeWhole(path, entry.toUtf8(), failure);
}

bool DesktopRegistry::writeMimePackage(const QString &extension, Failure &failure) const
{
    const OwnType *own = ownType(extension);
    // A glob weight above the default lets the checked extension win over a music format that
    // shares it (".mod").
    const QString package = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                           "  <mime-type type=\"%1\">\n"
                                           "    <comment>%2</comment>\n"
                                           "    <sub-class-of type=\"application/x-perl\"/>\n"
                                           "    <glob pattern=\"*%3\" weight=\"60\"/>\n"
                                           "  </mime-type>\n"
                                           "</mime-info>\n")
                                .arg(QLatin1String(own->mimeType), QLatin1String(own->comment), extension);
    const QString name = QStringLiteral("velmora-%1.xml").arg(extension.mid(1));
    return writeWhole(m_dataHome + QStringLiteral("/mime/packages/") + name, package.toUtf8(), failure);
}

bool DesktopRegistry::writeDefaults(const QList<QPair<QString, QString>> &defaults, Failure &failure) const
{
    const QString path = m_configHome + QStringLiteral("/mimeapps.list");
    QFile file(path);
    QString text;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            failure = {path, file.errorString()};
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        file.close();
    }
    return writeWhole(path, withDefaultApplications(text, defaults).toUtf8(), failure);
}

bool DesktopRegistry::runTool(const QString &tool, const QString &folder, Failure &failure) const
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return true; // the desktop reads the files without the cache, only slower
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {folder});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        failure = {folder, tool + QStringLiteral(" failed") +
                               (output.isEmpty() ? process.errorString() : QStringLiteral(": ") + output)};
        return false;
    }
    return true;
}
