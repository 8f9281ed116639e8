// The class registry's freedesktop mapping: the real files in a temporary home, the defaults
// edit of mimeapps.list, and what the desktop's own tools make of the result.
#include "associate/desktopregistry.h"
#include "associate/filetypes.h"
#include "associate/mimeappslist.h"
#include "ordinaryuser.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Defaults = QList<QPair<QString, QString>>;

namespace {

// A minimal SVG handed to the registry as the icon; the installed icon file must hold exactly
// these bytes.
const QByteArray Icon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";

// A file that cannot be opened reads as "<missing>", so a comparison shows its absence rather than
// empty text.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first, so a path deep in the empty home can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every file below folder with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden is included so hidden files are listed too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readAll(path);
    }
    return files;
}

} // namespace

class TestDesktopRegistry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void defaultsEdit_data();
    void defaultsEdit();
    void addedAssociationsEdit();
    void writesTheDesktopFiles();
    void runningTwiceLeavesTheFilesIdentical();
    void laterRunKeepsEarlierTypes();
    void xdgMimeFindsTheEditor();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void nothingCheckedWritesNothing();
    void readOnlyConfigFolderIsReported();
    void hostileFolderNamesReadBackWhole_data();
    void hostileFolderNamesReadBackWhole();
    void unwritableFolderNameIsRefused_data();
    void unwritableFolderNameIsRefused();
    void installedEntryBecomesTheDefault_data();
    void installedEntryBecomesTheDefault();

private:
    bool associate(const QStringList &extensions, ClassRegistry::Failure *failure = nullptr,
                   const QString &folder = QStringLiteral("/opt/velmora"));
    // An editor in folder that notes its arguments, one a line, in the file "arguments" of the home.
    QString makeEditor(const QString &folder);
    // Runs a desktop tool (gio, xdg-mime) in the temporary home; its output, trimmed.
    QByteArray runInHome(const QString &tool, const QStringList &arguments, const QString &path = QString());

    // Made anew by init before each test function, so every test starts from an empty home that
    // goes away with the QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_data;
    QString m_config;
    QString m_system; // a system data folder ($XDG_DATA_DIRS)
};

void TestDesktopRegistry::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Only the paths are set here; none of these folders exists until something writes into it.
    m_data = m_home->filePath(".local/share");
    m_config = m_home->filePath(".config");
    m_system = m_home->filePath("system");
}

bool TestDesktopRegistry::associate(const QStringList &extensions, ClassRegistry::Failure *failure,
                                    const QString &folder)
{
    // Builds a registry over the temporary data, config and system folders, records the
    // associations for the extensions and program folder, and returns what commit reports. Its
    // failure goes to the caller's Failure or to a throwaway one.
    DesktopRegistry registry(m_data, m_config, {m_system}, Icon);
    recordAssociations(registry, extensions, folder);
    ClassRegistry::Failure ignored;
    return registry.commit(failure ? *failure : ignored);
}

QString TestDesktopRegistry::makeEditor(const QString &folder)
{
    const QString program = folder + "/ondrel";
    // QVERIFY returns from the function it is in, so the checks sit in a lambda returning void
    // while makeEditor itself returns the program path.
    [&] {
        QVERIFY(QDir().mkpath(folder));
        // The script prints each argument followed by a newline into the home's arguments file, so
        // a launch with just the script's path writes that path and one newline.
        writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$HOME/arguments\"\n");
        // Owner read, write and execute, so the desktop tools can run it.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }();
    return program;
}

QByteArray TestDesktopRegistry::runInHome(const QString &tool, const QStringList &arguments, const QString &path)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders point into the temporary home, so the tool reads and writes only
    // what the test set up.
    environment.insert("HOME", m_home->path());
    environment.insert("XDG_DATA_HOME", m_data);
    environment.insert("XDG_CONFIG_HOME", m_config);
    environment.insert("XDG_DATA_DIRS", m_system);
    if (!path.isEmpty())
        environment.insert("PATH", path + ":" + environment.value("PATH"));
    // The desktop and session variables are removed so desktop-specific files and the running
    // session play no part.
    environment.remove("XDG_CURRENT_DESKTOP");
    environment.remove("DESKTOP_SESSION");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // After 30 seconds the tool is given up on, and a marker naming it comes back instead of
    // output.
    if (!process.waitForFinished(30000))
        return "<" + tool.toUtf8() + " did not end>";
    return process.readAll().trimmed();
}

// A desktop entry read back by the format's rules: groups of key=value lines (no line may be
// anything else), each value with its escapes \s, \n, \t, \r and \\ undone.
QMap<QString, QMap<QString, QString>> readEntry(const QByteArray &bytes, QString *fault)
{
    QMap<QString, QMap<QString, QString>> groups;
    QString group;
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The empty string after the final newline is not a line; an empty line anywhere else
        // fails as not a key line.
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            if (groups.contains(group))
                *fault = "group repeated: " + group;
            // Indexing creates the group, so a header with no keys still appears in the result.
            groups[group];
            continue;
        }
        const int equals = line.indexOf('=');
        // A line before any header, one without "=", and one beginning with "=" are all faults; a
        // later fault overwrites an earlier one, so an empty fault means none.
        if (group.isEmpty() || equals <= 0) {
            *fault = "not a key line: " + line;
            continue;
        }
        const QString key = line.left(equals);
        if (groups[group].contains(key))
            *fault = "key repeated: " + key;
        QString value;
        const QString raw = line.mid(equals + 1);
        for (int c = 0; c < raw.size(); ++c) {
            // A backslash ending the value is kept as it is.
            if (raw[c] != '\\' || c + 1 == raw.size()) {
                value += raw[c];
                continue;
            }
            const QChar next = raw[++c];
            // Any other escaped character is kept alone, so the raw x\sy\\z reads back as "x y\z".
            value += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t')
                : next == 'r' ? QChar('\r') : next;
        }
        groups[group][key] = value;
    }
    return groups;
}

// An Exec value split into its arguments by the format's quoting rules: blanks separate,
// double quotes group, and inside them a backslash takes the next character literally; "%%"
// is a percent sign.
QStringList execArgumentsOf(const QString &value)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    // For example "/my tools/ondrel" %f gives two arguments, /my tools/ondrel and %f; quoted and
    // unquoted text touching each other, as in a"b c", join into the single argument ab c.
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            // Inside quotes a closing quote ends the quoting but not the argument, and a backslash
            // takes the next character; outside them a backslash is an ordinary character.
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < value.size())
                current += value[++i];
            else
                current += c;
        } else if (c == ' ') {
            if (inArgument)
                arguments << current.replace("%%", "%");
            current.clear();
            inArgument = false;
        } else {
            // An opening quote also starts an argument, so "" on its own yields an empty argument.
            inArgument = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument)
        arguments << current.replace("%%", "%");
    return arguments;
}

void TestDesktopRegistry::defaultsEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Defaults>("defaults");
    QTest::addColumn<QString>("after");

    // Each row gives the mimeapps.list text before, the defaults to set, and the exact text after.
    const Defaults perl{{"application/x-perl", "v.desktop"}, {"text/x-perl", "v.desktop"}};
    QTest::newRow("no file") << "" << perl
                             << "[Default Applications]\napplication/x-perl=v.desktop;\ntext/x-perl=v.desktop;\n";
    // The missing final newline is added, a blank line separates the groups, and the new group
    // goes at the end.
    QTest::newRow("other groups only, no final line end")
        << "[Added Associations]\nimage/png=gimp.desktop;" << perl
        << "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\n"
           "application/x-perl=v.desktop;\ntext/x-perl=v.desktop;\n";
    // The key written with blanks around "=" counts as the same key and is rewritten in place
    // without them. The other new key goes after the group's last key, before the blank line, and
    // the comment and the other group stay.
    QTest::newRow("replaced in place, added before the next group")
        << "# mine\n[Default Applications]\ntext/html=firefox.desktop;\ntext/x-perl = geany.desktop;\n\n"
           "[Removed Associations]\ntext/plain=kate.desktop;\n"
        << perl
        << "# mine\n[Default Applications]\ntext/html=firefox.desktop;\ntext/x-perl=v.desktop;\n"
           "application/x-perl=v.desktop;\n\n[Removed Associations]\ntext/plain=kate.desktop;\n";
    // Only the Default Applications group is edited; the same key under Added Associations keeps
    // another application.
    QTest::newRow("same key in another group untouched")
        << "[Added Associations]\ntext/x-perl=geany.desktop;\n[Default Applications]\n" << Defaults{perl[1]}
        << "[Added Associations]\ntext/x-perl=geany.desktop;\n[Default Applications]\ntext/x-perl=v.desktop;\n";
}

void TestDesktopRegistry::defaultsEdit()
{
    QFETCH(QString, before);
    QFETCH(Defaults, defaults);
    QFETCH(QString, after);
    QCOMPARE(withDefaultApplications(before, defaults), after);
    // Editing the result again must change nothing.
    QCOMPARE(withDefaultApplications(after, defaults), after);
}

void TestDesktopRegistry::addedAssociationsEdit()
{
    // The desktop id is appended after the applications already listed for a type, and a type with
    // no key gets a new one; a second edit adds no duplicate.
    const Defaults ours{{"text/x-perl", "v.desktop"}, {"text/plain", "v.desktop"}};
    const QString before = "[Default Applications]\ntext/x-perl=v.desktop;\n\n[Added Associations]\n"
                           "text/x-perl=geany.desktop;kate.desktop;\n";
    const QString after = "[Default Applications]\ntext/x-perl=v.desktop;\n\n[Added Associations]\n"
                          "text/x-perl=geany.desktop;kate.desktop;v.desktop;\ntext/plain=v.desktop;\n";
    QCOMPARE(withAddedAssociations(before, ours), after);
    QCOMPARE(withAddedAssociations(after, ours), after);
}

void TestDesktopRegistry::writesTheDesktopFiles()
{
    // The existing file names another application as the text/x-perl default, which must be
    // replaced, while its other lines stay.
    writeFile(m_config + "/mimeapps.list",
              "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop;\n"
              "text/x-perl=geany.desktop;\n");
    ClassRegistry::Failure failure;
    QVERIFY2(associate({".pl", ".cgi", ".mod"}, &failure), qPrintable(failure.file + ": " + failure.reason));

    // MimeType does not follow the order the extensions were given: .pl brings two types, and .mod
    // and .cgi each bring one of their own.
    QCOMPARE(readAll(m_data + "/applications/velmora-ondrel.desktop"),
             QByteArray("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Velmora\n"
                        "GenericName=Perl Editor\n"
                        "Comment=Write, check and run Perl scripts and CGI programs\n"
                        "TryExec=/opt/velmora/ondrel\n"
                        "Exec=/opt/velmora/ondrel %f\n"
                        "Icon=velmora-ondrel\n"
                        "Terminal=false\n"
                        "Categories=Development;TextEditor;Utility;\n"
                        "MimeType=application/x-velmora-mod;application/x-perl;text/x-perl;application/x-velmora-cgi;\n"));
    QCOMPARE(readAll(m_data + "/icons/hicolor/scalable/apps/velmora-ondrel.svg"), Icon);
    // The replaced default stays where it was; the new types are appended after the group's
    // existing keys.
    QCOMPARE(readAll(m_config + "/mimeapps.list"),
             QByteArray("[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\n"
                        "text/html=firefox.desktop;\ntext/x-perl=velmora-ondrel.desktop;\n"
                        "application/x-velmora-mod=velmora-ondrel.desktop;\n"
                        "application/x-perl=velmora-ondrel.desktop;\n"
                        "application/x-velmora-cgi=velmora-ondrel.desktop;\n"));
    // A type package is written for .cgi, which was asked for, and none for .lib, which was not.
    QVERIFY(QFileInfo::exists(m_data + "/mime/packages/velmora-cgi.xml"));
    QVERIFY(!QFileInfo::exists(m_data + "/mime/packages/velmora-lib.xml"));

    // The files are checked before this point, so a missing database tool skips only the checks on
    // its output.
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        QSKIP("update-mime-database is not installed");
    // The database tool accepted the packages and knows the new extensions.
    const QByteArray globs = readAll(m_data + "/mime/globs2");
    // globs2 and subclasses are the database tool's output; they must list the new patterns and
    // the cgi type as a subclass of application/x-perl.
    QVERIFY2(globs.contains("60:application/x-velmora-cgi:*.cgi"), globs.constData());
    QVERIFY(globs.contains("60:application/x-velmora-mod:*.mod"));
    QVERIFY(readAll(m_data + "/mime/subclasses").contains("application/x-velmora-cgi application/x-perl"));
}

void TestDesktopRegistry::runningTwiceLeavesTheFilesIdentical()
{
    writeFile(m_config + "/mimeapps.list", "[Default Applications]\ntext/html=firefox.desktop;\n");
    // All six extensions, with an unrelated default already present; the second run must leave the
    // same set of files with the same bytes, so no leftover copy or reordering slips by.
    const QStringList extensions{".mod", ".pm", ".pl", ".cgi", ".txt", ".lib"};
    QVERIFY(associate(extensions));
    const QMap<QString, QByteArray> first = snapshot(m_home->path());
    QVERIFY(associate(extensions));
    const QMap<QString, QByteArray> second = snapshot(m_home->path());
    QCOMPARE(second.keys(), first.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestDesktopRegistry::laterRunKeepsEarlierTypes()
{
    QVERIFY(associate({".pl"}));
    // Types from the first run stay: the entry and the defaults keep the Perl types first and add
    // text/plain after them.
    QVERIFY(associate({".txt", ".pl"}));
    const QByteArray entry = readAll(m_data + "/applications/velmora-ondrel.desktop");
    QVERIFY2(entry.contains("\nMimeType=application/x-perl;text/x-perl;text/plain;\n"), entry.constData());
    QCOMPARE(readAll(m_config + "/mimeapps.list"),
             QByteArray("[Default Applications]\napplication/x-perl=velmora-ondrel.desktop;\n"
                        "text/x-perl=velmora-ondrel.desktop;\ntext/plain=velmora-ondrel.desktop;\n"));
}

void TestDesktopRegistry::xdgMimeFindsTheEditor()
{
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty())
        QSKIP("xdg-mime is not installed");
    QVERIFY(associate({".pl"}));
    QProcess query;
    // Unlike runInHome, XDG_DATA_DIRS and the session bus address are left as the system sets
    // them; only the home, the XDG home folders and the desktop variables change.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_home->path());
    environment.insert("XDG_DATA_HOME", m_data);
    environment.insert("XDG_CONFIG_HOME", m_config);
    environment.remove("XDG_CURRENT_DESKTOP");
    environment.remove("DESKTOP_SESSION");
    query.setProcessEnvironment(environment);
    query.start(xdgMime, {"query", "default", "text/x-perl"});
    QVERIFY(query.waitForFinished(30000));
    QCOMPARE(query.readAllStandardOutput().trimmed(), QByteArray("velmora-ondrel.desktop"));
}

void TestDesktopRegistry::unwritableFileIsReported_data()
{
    QTest::addColumn<QString>("blocked");  // made a folder (or a file) so it cannot be written
    QTest::addColumn<bool>("blockAsFile");
    QTest::addColumn<QString>("named");    // what the failure names
    QTest::addColumn<QString>("reason");
    // The applications folder is blocked by a plain file in its place, and mimeapps.list by a
    // folder in its place, which shows when the list is first read.
    QTest::newRow("applications folder") << "/.local/share/applications" << true << "/.local/share/applications"
                                         << "The folder could not be created.";
    QTest::newRow("mimeapps.list") << "/.config/mimeapps.list" << false << "/.config/mimeapps.list"
                                   << "It is a folder, not a file."; // from reading it first
}

void TestDesktopRegistry::unwritableFileIsReported()
{
    QFETCH(QString, blocked);
    QFETCH(bool, blockAsFile);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    const QString path = m_home->path() + blocked;
    if (blockAsFile)
        writeFile(path, "not a folder\n");
    else
        QVERIFY(QDir().mkpath(path + "/inside")); // a folder where the file belongs

    ClassRegistry::Failure failure;
    QVERIFY(!associate({".pl", ".cgi"}, &failure));
    QCOMPARE(failure.file, m_home->path() + named);
    QCOMPARE(failure.reason, reason);
    // Nothing half-written is left behind, and nothing points at files that were not written.
    for (const QString &file : snapshot(m_home->path()).keys()) {
        // A name containing ".desktop." or ".list." would be a half-written copy left beside the
        // real file.
        QVERIFY2(!QFileInfo(file).fileName().contains(".desktop.") && !QFileInfo(file).fileName().contains(".list."),
                 qPrintable(file));
    }
    // When the applications folder fails, mimeapps.list is not written at all, so no default names
    // an entry that does not exist.
    if (blockAsFile)
        QVERIFY(!QFileInfo::exists(m_config + "/mimeapps.list"));
}

void TestDesktopRegistry::nothingCheckedWritesNothing()
{
    // With no extensions the commit succeeds and leaves no file at all in the home.
    QVERIFY(associate({}));
    QVERIFY(snapshot(m_home->path()).isEmpty());
}

void TestDesktopRegistry::readOnlyConfigFolderIsReported()
{
    RUN_AS_ORDINARY_USER();
    const QByteArray mine = "[Default Applications]\ntext/x-perl=geany.desktop;\n";
    writeFile(m_config + "/mimeapps.list", mine);
    // A file we may write would be written in place.
    QVERIFY(QFile::setPermissions(m_config + "/mimeapps.list", QFile::ReadOwner));
    // The config folder loses its write permission, so no replacement file can be created beside
    // the list.
    QVERIFY(QFile::setPermissions(m_config, QFile::ReadOwner | QFile::ExeOwner));

    ClassRegistry::Failure failure;
    const bool written = associate({".pl"}, &failure);
    // Write permission comes back before any check, so a failing check cannot leave a folder the
    // temporary directory cannot remove.
    QFile::setPermissions(m_config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(failure.file, m_config + "/mimeapps.list");
    QCOMPARE(failure.reason, QStringLiteral("The file cannot be written: Permission denied."));
    // The list keeps its bytes and no other file appears in the config folder.
    QCOMPARE(readAll(m_config + "/mimeapps.list"), mine);
    QCOMPARE(QDir(m_config).entryList(QDir::Files | QDir::Hidden), QStringList{"mimeapps.list"});
}

void TestDesktopRegistry::hostileFolderNamesReadBackWhole_data()
{
    QTest::addColumn<QString>("name"); // of the program folder
    // Each row names the program folder with characters that need escaping in a desktop entry or
    // would mean something to a shell.
    QTest::newRow("blank") << "my tools";
    QTest::newRow("quotes") << "say \"hi\" it's";
    QTest::newRow("dollar") << "cost $HOME $(id)";
    QTest::newRow("backtick") << "run `id` now";
    QTest::newRow("backslash") << "back\\slash \\n \\";
    QTest::newRow("newline") << "two\nlines";
    QTest::newRow("tab and return") << "tab\there\rreturn";
    // Written unescaped, these would add an Exec key and a new group.
    QTest::newRow("injected lines") << "x\nExec=touch pwned\n[Desktop Action evil]\nExec=touch pwned";
    QTest::newRow("shell characters") << "a;b&c|d<e>f~g*h?i#j(k)l'm";
}

void TestDesktopRegistry::hostileFolderNamesReadBackWhole()
{
    QFETCH(QString, name);
    const QString folder = m_home->filePath(name);
    const QString program = makeEditor(folder);
    ClassRegistry::Failure failure;
    QVERIFY2(associate({".pl"}, &failure, folder), qPrintable(failure.file + ": " + failure.reason));

    const QString entryPath = m_data + "/applications/velmora-ondrel.desktop";
    QString fault;
    const auto groups = readEntry(readAll(entryPath), &fault);
    // The entry must parse with no fault into one group holding exactly these ten keys, which QMap
    // lists sorted.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(groups.keys(), QStringList{"Desktop Entry"});
    const QMap<QString, QString> entry = groups["Desktop Entry"];
    QCOMPARE(entry.keys(), (QStringList{"Categories", "Comment", "Exec", "GenericName", "Icon", "MimeType", "Name",
                                        "Terminal", "TryExec", "Type"}));
    QCOMPARE(entry["TryExec"], program);
    // TryExec reads back as the exact program path, and Exec splits into just that path and %f.
    QCOMPARE(execArgumentsOf(entry["Exec"]), (QStringList{program, "%f"}));
    QCOMPARE(readAll(m_config + "/mimeapps.list"),
             QByteArray("[Default Applications]\napplication/x-perl=velmora-ondrel.desktop;\n"
                        "text/x-perl=velmora-ondrel.desktop;\n"));

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        // The validator runs only if installed, and fails the check only if its output mentions an
        // error.
        const QByteArray complaints = runInHome(validate, {entryPath});
        QVERIFY2(!complaints.contains("error"), complaints.constData());
    }
    // The desktop starts the editor, and only the editor, with the file.
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    const QString script = m_home->filePath("hello.pl");
    writeFile(script, "print 1;\n");
    // gio launch prints nothing on success; the editor may write its file after gio returns, so
    // the file is polled until it holds exactly the script path and a newline.
    const QByteArray launched = runInHome(gio, {"launch", entryPath, script});
    QVERIFY2(launched.isEmpty(), launched.constData());
    QTRY_COMPARE(readAll(m_home->filePath("arguments")), script.toUtf8() + "\n");
    // A pwned file would mean an injected Exec line ran.
    QVERIFY(!QFileInfo::exists(m_home->filePath("pwned")));
}

void TestDesktopRegistry::unwritableFolderNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named"); // in the message
    QTest::newRow("control character") << "bell\x07folder" << "a control character";
    // Written doubled as the format wants, GLib looks for the program under the doubled name.
    QTest::newRow("percent sign") << "100% %f" << "a percent sign";
}

void TestDesktopRegistry::unwritableFolderNameIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    const QString folder = m_home->filePath(name);
    makeEditor(folder);
    ClassRegistry::Failure failure;
    QVERIFY(!associate({".pl"}, &failure, folder));
    // The failure names the program path, and nothing is written: neither the data nor the config
    // folder is created.
    QCOMPARE(failure.file, folder + "/ondrel");
    QVERIFY2(failure.reason.contains(named), qPrintable(failure.reason));
    QVERIFY(!QFileInfo::exists(m_data) && !QFileInfo::exists(m_config));
}

void TestDesktopRegistry::installedEntryBecomesTheDefault_data()
{
    QTest::addColumn<bool>("earlierEntry"); // an earlier run made the user's own entry
    QTest::newRow("first run") << false;
    QTest::newRow("after an earlier run") << true;
}

void TestDesktopRegistry::installedEntryBecomesTheDefault()
{
    QFETCH(bool, earlierEntry);
    // As a package installs it: the program folder, a link on the PATH, the menu entry.
    const QString folder = m_home->filePath("usr/lib/velmora");
    const QString program = makeEditor(folder);
    const QString bin = m_home->filePath("usr/bin");
    QVERIFY(QDir().mkpath(bin));
    // The relative link in usr/bin points at the program, so the bare name in the installed
    // entry's Exec resolves through PATH.
    QVERIFY(QFile::link("../lib/velmora/ondrel", bin + "/ondrel"));
    const QByteArray installed = "[Desktop Entry]\nType=Application\nName=Velmora Editor\nExec=ondrel %f\n"
                                 "TryExec=ondrel\nMimeType=application/x-perl;text/x-perl;\n";
    writeFile(m_system + "/applications/velmora.desktop", installed);
    const QByteArray path = qgetenv("PATH");
    // PATH is changed for this process so a lookup of the bare name finds the link; the guard
    // restores it when the function returns, early or not.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", bin.toLocal8Bit() + ":" + path);
    const QString ownEntry = m_data + "/applications/velmora-ondrel.desktop";
    // An earlier run's own entry, claiming only text/plain.
    if (earlierEntry)
        writeFile(ownEntry, "[Desktop Entry]\nType=Application\nName=Velmora\nExec=" + program.toUtf8() +
                                " %f\nMimeType=text/plain;\n");

    ClassRegistry::Failure failure;
    QVERIFY2(associate({".pl", ".txt", ".cgi"}, &failure, folder), qPrintable(failure.file + ": " + failure.reason));

    // Both groups name the installed entry, not the own one, for every type asked, in the order
    // shown.
    QCOMPARE(readAll(m_config + "/mimeapps.list"),
             QByteArray("[Default Applications]\napplication/x-perl=velmora.desktop;\ntext/x-perl=velmora.desktop;\n"
                        "application/x-velmora-cgi=velmora.desktop;\ntext/plain=velmora.desktop;\n\n"
                        "[Added Associations]\napplication/x-perl=velmora.desktop;\ntext/x-perl=velmora.desktop;\n"
                        "application/x-velmora-cgi=velmora.desktop;\ntext/plain=velmora.desktop;\n"));
    // One menu entry: the user's own one is not made, and one left by an earlier run is hidden,
    // and leaves the desktop with the program.
    QCOMPARE(QFileInfo::exists(ownEntry), earlierEntry);
    if (earlierEntry) {
        const QByteArray entry = readAll(ownEntry);
        QVERIFY2(entry.contains("\nNoDisplay=true\n"), entry.constData());
        QVERIFY(entry.contains("\nTryExec=" + program.toUtf8() + "\n"));
    }
    // The installed entry in the system folder is left byte for byte.
    QCOMPARE(readAll(m_system + "/applications/velmora.desktop"), installed);

    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    // The default, and associated with the type as the format wants of a default.
    for (const char *type : {"text/x-perl", "text/plain", "application/x-velmora-cgi"}) {
        // bin goes first on gio's PATH so it can find the program the installed entry names; the
        // output must show that entry as the default and as the only registered application.
        const QByteArray answer = runInHome(gio, {"mime", type}, bin);
        QVERIFY2(answer.startsWith(QByteArray("Default application for “") + type + "”: velmora.desktop\n"
                                   "Registered applications:\n\tvelmora.desktop\n"),
                 answer.constData());
    }
}

// No widgets are needed, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestDesktopRegistry)
#include "tst_desktopregistry.moc"
