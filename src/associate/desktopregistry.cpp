#include "desktopregistry.h"

#include "mimeappslist.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString OpenCommandSuffix = QStringLiteral("\\shell\\open\\command");
const QString OpenArguments = QStringLiteral(" %1 %2");
// The menu entry a package installs the editor with.
const QString InstalledEntry = QStringLiteral("velmora.desktop");
// Caps for the files read back: a desktop entry and the user's mimeapps.list.
constexpr qint64 DesktopEntryLimit = 1 << 20;
constexpr qint64 MimeAppsLimit = 16 << 20;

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

// The program path of an open command: the path before the file arguments, without the quotes
// put around it. Any character in between belongs to the path, quotes included.
QString programOf(QString command)
{
    if (command.endsWith(OpenArguments))
        command.chop(OpenArguments.size());
    if (command.size() >= 2 && command.startsWith(QLatin1Char('"')) && command.endsWith(QLatin1Char('"')))
        return command.mid(1, command.size() - 2);
    return command;
}

// An argument of a desktop entry's Exec key: quoted when it holds a reserved character, with ",
// `, $ and \ escaped inside the quotes. (A path with a percent sign never gets here.)
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A string value as a desktop entry holds it: backslashes, line breaks and tabs escaped, so the
// value stays on its own line and reads back as it was.
QString entryValue(const QString &value)
{
    QString written;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': written += QLatin1String("\\\\"); break;
        case '\n': written += QLatin1String("\\n"); break;
        case '\t': written += QLatin1String("\\t"); break;
        case '\r': written += QLatin1String("\\r"); break;
        default: written += c;
        }
    }
    return written;
}

// What in a program path a desktop entry cannot carry to every desktop, in words; empty when
// nothing. The format has no escape for control characters other than line breaks and tabs; a
// percent sign is written doubled, but GLib looks for the program under the doubled name and
// drops the entry.
QString unwritableCharacterIn(const QString &path)
{
    for (QChar c : path) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            || c.unicode() == 0x7f)
            return QStringLiteral("a control character");
        if (c == QLatin1Char('%'))
            return QStringLiteral("a percent sign");
    }
    return {};
}

bool writeWhole(const QString &path, const QByteArray &content, ClassRegistry::Failure &failure)
{
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        failure = {folder, QStringLiteral("The folder could not be created.")};
        return false;
    }
    const FileWriteResult written = writeWholeFile(path, content);
    if (!written.ok)
        failure = {path, written.error};
    return written.ok;
}

// The value of a key of a desktop entry's main group, as written; empty when the entry or the
// key is missing.
QString entryKey(const QString &desktopEntry, const QString &key)
{
    const FileBytes file = readRegularFile(desktopEntry, DesktopEntryLimit);
    if (!file.ok)
        return {};
    const QString prefix = key + QLatin1Char('=');
    bool mainGroup = false;
    for (const QString &line : QString::fromUtf8(file.bytes).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

} // namespace

DesktopRegistry::DesktopRegistry(QString dataHome, QString configHome, QStringList dataDirs, QByteArray iconSvg)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
    , m_dataDirs(std::move(dataDirs))
    , m_iconSvg(std::move(iconSvg))
{
}

DesktopRegistry DesktopRegistry::forCurrentUser(QByteArray iconSvg)
{
    auto folder = [](const char *variable, const QString &fallback) {
        const QString value = qEnvironmentVariable(variable);
        return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
    };
    QStringList dataDirs;
    for (const QString &dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dataDirs << dir;
    }
    if (dataDirs.isEmpty())
        dataDirs = QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return DesktopRegistry(folder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
                           folder("XDG_CONFIG_HOME", QStringLiteral("/.config")), dataDirs, std::move(iconSvg));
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
    // Each program with the types it opens, in the order the extensions were written.
    QMap<QString, QStringList> programTypes; // program path -> types
    QStringList programs;
    QStringList packages;
    for (const QString &extension : std::as_const(m_extensions)) {
        const QString command = m_openCommand.value(m_extensionType.value(extension));
        const QStringList types = mimeTypesOf(extension);
        if (command.isEmpty() || types.isEmpty())
            continue; // a type nothing opens
        const QString program = programOf(command);
        if (!programs.contains(program))
            programs << program;
        programTypes[program] << types;
        if (ownType(extension))
            packages << extension;
    }
    if (programs.isEmpty())
        return true;

    QList<QPair<QString, QString>> defaults;
    bool throughInstalledEntry = false;
    bool entryWritten = false;
    for (const QString &program : std::as_const(programs)) {
        const QString unwritable = unwritableCharacterIn(program);
        if (!unwritable.isEmpty()) {
            failure = {program, QStringLiteral("The path holds %1, which desktops cannot start a program from. "
                                               "Move the program folder to a name without it.")
                                    .arg(unwritable)};
            return false;
        }
        const QString ownEntry = QStringLiteral("velmora-%1.desktop").arg(QFileInfo(program).baseName().toLower());
        const QString installed = installedEntryFor(program);
        // Beside an installed entry the user's own one is not made; one left by an earlier run is
        // kept up to date, out of the menu.
        if (installed.isEmpty() || QFileInfo::exists(m_dataHome + QStringLiteral("/applications/") + ownEntry)) {
            if (!writeProgram(ownEntry, program, programTypes[program], !installed.isEmpty(), failure))
                return false;
            entryWritten = true;
        }
        throughInstalledEntry = throughInstalledEntry || !installed.isEmpty();
        for (const QString &type : std::as_const(programTypes[program]))
            defaults.append({type, installed.isEmpty() ? ownEntry : installed});
    }
    for (const QString &extension : std::as_const(packages)) {
        if (!writeMimePackage(extension, failure))
            return false;
    }
    if (!writeDefaults(defaults, throughInstalledEntry, failure))
        return false;
    if (!packages.isEmpty() && !runTool(QStringLiteral("update-mime-database"), m_dataHome + QStringLiteral("/mime"), failure))
        return false;
    return !entryWritten
        || runTool(QStringLiteral("update-desktop-database"), m_dataHome + QStringLiteral("/applications"), failure);
}

QString DesktopRegistry::installedEntryFor(const QString &program) const
{
    const QString target = QFileInfo(program).canonicalFilePath();
    if (target.isEmpty())
        return {};
    for (const QString &dir : m_dataDirs) {
        const QString tryExec = entryKey(dir + QStringLiteral("/applications/") + InstalledEntry, QStringLiteral("TryExec"));
        if (tryExec.isEmpty())
            continue;
        const QString found = QDir::isAbsolutePath(tryExec) ? tryExec : QStandardPaths::findExecutable(tryExec);
        if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == target)
            return InstalledEntry;
    }
    return {};
}

bool DesktopRegistry::writeProgram(const QString &desktopId, const QString &program, const QStringList &mimeTypes,
                                   bool hidden, Failure &failure) const
{
    const QString iconName = QFileInfo(desktopId).completeBaseName();
    if (!writeWhole(m_dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + iconName + QStringLiteral(".svg"),
                    m_iconSvg, failure))
        return false;
    // The entry keeps the types it was made the opener of on earlier runs: desktops treat a listed
    // type as one it opens, so it lists no type the user did not tick.
    const QString path = m_dataHome + QStringLiteral("/applications/") + desktopId;
    QStringList listed = entryKey(path, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &type : mimeTypes) {
        if (!listed.contains(type))
            listed << type;
    }
    // TryExec takes the entry off the desktop once the program is gone.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Velmora\n"
                                         "GenericName=Perl Editor\n"
                                         "Comment=Write, check and run Perl scripts and CGI programs\n"
                                         "TryExec=%1\n"
                                         "Exec=%2\n"
                                         "Icon=%3\n"
                                         "Terminal=false\n"
                                         "%4"
                                         "Categories=Development;TextEditor;Utility;\n"
                                         "MimeType=%5;\n")
                              .arg(entryValue(program), entryValue(execArgument(program) + QStringLiteral(" %f")),
                                   iconName, hidden ? QStringLiteral("NoDisplay=true\n") : QString(),
                                   listed.join(QLatin1Char(';')));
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

bool DesktopRegistry::writeDefaults(const QList<QPair<QString, QString>> &defaults, bool addAssociations,
                                    Failure &failure) const
{
    const QString path = m_configHome + QStringLiteral("/mimeapps.list");
    QString text;
    if (QFileInfo::exists(path)) {
        const FileBytes file = readRegularFile(path, MimeAppsLimit);
        if (!file.ok) {
            failure = {path, file.error};
            return false;
        }
        text = QString::fromUtf8(file.bytes);
    }
    text = withDefaultApplications(text, defaults);
    // An entry that does not list a type is the default for it only when it is also associated
    // with it.
    if (addAssociations)
        text = withAddedAssociations(text, defaults);
    return writeWhole(path, text.toUtf8(), failure);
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
