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

const QByteArray Icon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every file below folder with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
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
    void writesTheDesktopFiles();
    void runningTwiceLeavesTheFilesIdentical();
    void laterRunKeepsEarlierTypes();
    void xdgMimeFindsTheEditor();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void nothingCheckedWritesNothing();
    void readOnlyConfigFolderIsReported();

private:
    bool associate(const QStringList &extensions, ClassRegistry::Failure *failure = nullptr);

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_data;
    QString m_config;
};

void TestDesktopRegistry::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_data = m_home->filePath(".local/share");
    m_config = m_home->filePath(".config");
}

bool TestDesktopRegistry::associate(const QStringList &extensions, ClassRegistry::Failure *failure)
{
    DesktopRegistry registry(m_data, m_config, Icon);
    recordAssociations(registry, extensions, QStringLiteral("/opt/velmora"));
    ClassRegistry::Failure ignored;
    return registry.commit(failure ? *failure : ignored);
}

void TestDesktopRegistry::defaultsEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Defaults>("defaults");
    QTest::addColumn<QString>("after");

    const Defaults perl{{"application/x-perl", "v.desktop"}, {"text/x-perl", "v.desktop"}};
    QTest::newRow("no file") << "" << perl
                             << "[Default Applications]\napplication/x-perl=v.desktop;\ntext/x-perl=v.desktop;\n";
    QTest::newRow("other groups only, no final line end")
        << "[Added Associations]\nimage/png=gimp.desktop;" << perl
        << "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\n"
           "application/x-perl=v.desktop;\ntext/x-perl=v.desktop;\n";
    QTest::newRow("replaced in place, added before the next group")
        << "# mine\n[Default Applications]\ntext/html=firefox.desktop;\ntext/x-perl = geany.desktop;\n\n"
           "[Removed Associations]\ntext/plain=kate.desktop;\n"
        << perl
        << "# mine\n[Default Applications]\ntext/html=firefox.desktop;\ntext/x-perl=v.desktop;\n"
           "application/x-perl=v.desktop;\n\n[Removed Associations]\ntext/plain=kate.desktop;\n";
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
    QCOMPARE(withDefaultApplications(after, defaults), after);
}

void TestDesktopRegistry::writesTheDesktopFiles()
{
    writeFile(m_config + "/mimeapps.list",
              "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop;\n"
              "text/x-perl=geany.desktop;\n");
    ClassRegistry::Failure failure;
    QVERIFY2(associate({".pl", ".cgi", ".mod"}, &failure), qPrintable(failure.file + ": " + failure.reason));

    QCOMPARE(readAll(m_data + "/applications/velmora-ondrel.desktop"),
             QByteArray("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Velmora\n"
                        "GenericName=Perl Editor\n"
                        "Comment=Write, check and run Perl scripts and CGI programs\n"
                        "Exec=/opt/velmora/ondrel %f\n"
                        "Icon=velmora-ondrel\n"
                        "Terminal=false\n"
                        "Categories=Development;TextEditor;Utility;\n"
                        "MimeType=application/x-velmora-mod;application/x-perl;text/x-perl;application/x-velmora-cgi;\n"));
    QCOMPARE(readAll(m_data + "/icons/hicolor/scalable/apps/velmora-ondrel.svg"), Icon);
    QCOMPARE(readAll(m_config + "/mimeapps.list"),
             QByteArray("[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\n"
                        "text/html=firefox.desktop;\ntext/x-perl=velmora-ondrel.desktop;\n"
                        "application/x-velmora-mod=velmora-ondrel.desktop;\n"
                        "application/x-perl=velmora-ondrel.desktop;\n"
                        "application/x-velmora-cgi=velmora-ondrel.desktop;\n"));
    QVERIFY(QFileInfo::exists(m_data + "/mime/packages/velmora-cgi.xml"));
    QVERIFY(!QFileInfo::exists(m_data + "/mime/packages/velmora-lib.xml"));

    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        QSKIP("update-mime-database is not installed");
    // The database tool accepted the packages and knows the new extensions.
    const QByteArray globs = readAll(m_data + "/mime/globs2");
    QVERIFY2(globs.contains("60:application/x-velmora-cgi:*.cgi"), globs.constData());
    QVERIFY(globs.contains("60:application/x-velmora-mod:*.mod"));
    QVERIFY(readAll(m_data + "/mime/subclasses").contains("application/x-velmora-cgi application/x-perl"));
}

void TestDesktopRegistry::runningTwiceLeavesTheFilesIdentical()
{
    writeFile(m_config + "/mimeapps.list", "[Default Applications]\ntext/html=firefox.desktop;\n");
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
    QTest::newRow("applications folder") << "/.local/share/applications" << true << "/.local/share/applications";
    QTest::newRow("mimeapps.list") << "/.config/mimeapps.list" << false << "/.config/mimeapps.list";
}

void TestDesktopRegistry::unwritableFileIsReported()
{
    QFETCH(QString, blocked);
    QFETCH(bool, blockAsFile);
    QFETCH(QString, named);
    const QString path = m_home->path() + blocked;
    if (blockAsFile)
        writeFile(path, "not a folder\n");
    else
        QVERIFY(QDir().mkpath(path + "/inside")); // a folder where the file belongs

    ClassRegistry::Failure failure;
    QVERIFY(!associate({".pl", ".cgi"}, &failure));
    QCOMPARE(failure.file, m_home->path() + named);
    QVERIFY(!failure.reason.isEmpty());
    // Nothing half-written is left behind, and nothing points at files that were not written.
    for (const QString &file : snapshot(m_home->path()).keys()) {
        QVERIFY2(!QFileInfo(file).fileName().contains(".desktop.") && !QFileInfo(file).fileName().contains(".list."),
                 qPrintable(file));
    }
    if (blockAsFile)
        QVERIFY(!QFileInfo::exists(m_config + "/mimeapps.list"));
}

void TestDesktopRegistry::nothingCheckedWritesNothing()
{
    QVERIFY(associate({}));
    QVERIFY(snapshot(m_home->path()).isEmpty());
}

void TestDesktopRegistry::readOnlyConfigFolderIsReported()
{
    RUN_AS_ORDINARY_USER();
    const QByteArray mine = "[Default Applications]\ntext/x-perl=geany.desktop;\n";
    writeFile(m_config + "/mimeapps.list", mine);
    QVERIFY(QFile::setPermissions(m_config, QFile::ReadOwner | QFile::ExeOwner));

    ClassRegistry::Failure failure;
    const bool written = associate({".pl"}, &failure);
    QFile::setPermissions(m_config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(failure.file, m_config + "/mimeapps.list");
    QVERIFY(!failure.reason.isEmpty());
    QCOMPARE(readAll(m_config + "/mimeapps.list"), mine);
    QCOMPARE(QDir(m_config).entryList(QDir::Files | QDir::Hidden), QStringList{"mimeapps.list"});
}

QTEST_GUILESS_MAIN(TestDesktopRegistry)
#include "tst_desktopregistry.moc"
