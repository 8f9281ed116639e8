#include "app/editorcontext.h"
#include "settings/inisettingsstore.h"
#include "app/startup.h"
#include "app/toolbaricons.h"
#include "platform/dataplaces.h"
#include "platform/dialogprompts.h"
#include "platform/httpfetch.h"
#include "platform/systemprinter.h"
#include "platform/lockkeys.h"
#include "platform/processlauncher.h"
#include "platform/systemclipboard.h"
#include "platform/userfolders.h"

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The main window ends the program; the tip and welcome windows come and go before it.
    app.setQuitOnLastWindowClosed(false);
    chooseFallbackIconTheme();

    const QString programFolder = QCoreApplication::applicationDirPath();
    // The settings belong to the program file's own name: a renamed copy starts afresh.
    const QString applicationName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCoreApplication::setApplicationName(applicationName);

    IniSettingsStore store(IniSettingsStore::defaultPath(applicationName));
    const UserFolders userFolders = UserFolders::fromSystemEnvironment();
    ProcessLauncher launcher(programFolder, ProgramMap::load(DataPlaces(programFolder, userFolders)
                                                                 .findReadable(QStringLiteral("programs.map"))));
    DialogPrompts prompts;
    SystemClipboard clipboard;
    const auto lockKeys = LockKeys::forDesktop();
    NetworkHttpFetch http;
    SystemPrinter printer;
    EditorContext context(
        {store, launcher, prompts, clipboard, *lockKeys, http, programFolder, userFolders, printer});

    QRandomGenerator random(QRandomGenerator::system()->generate());
    Startup startup(context, QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')),
                    [&random] { return random.generateDouble(); });
    // The other windows get their close events (and keep their places), but the end does not hang
    // on one that refuses (the palettes and the Subroutine Library do), as quit() would: that
    // would leave their windows up with no main window.
    QObject::connect(&startup, &Startup::ended, &app, [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
    if (!startup.run())
        return 0;
    return app.exec();
}
