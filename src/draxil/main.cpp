/*
 * Starts the launcher: the title window gets a process launcher with the program map found among
 * the data places. The process exits with 0 only when the editor started.
 */
#include "platform/dataplaces.h"
#include "platform/dialogprompts.h"
#include "platform/processlauncher.h"
#include "titlewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const DataPlaces places(folder, UserFolders::fromSystemEnvironment());
    ProcessLauncher launcher(folder, ProgramMap::load(places.findReadable(QStringLiteral("programs.map"))));
    DialogPrompts prompts;
    TitleWindow window(launcher, prompts, folder);
    // The connection is queued, so exit is called from the event loop after the window's emit has
    // returned.
    QObject::connect(&window, &TitleWindow::finished, &app,
                     [](bool editorStarted) { QCoreApplication::exit(editorStarted ? 0 : 1); }, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
