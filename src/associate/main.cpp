/*
 * Starts the association utility: loads the program icon from the resources, builds the registry
 * for the running user's folders, and opens the association window centred on the primary screen,
 * turning its finished signal into the exit status.
 */
#include "associatewindow.h"
#include "desktopregistry.h"
#include "platform/dialogprompts.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFile icon(QStringLiteral(":/associate/velmora-ondrel.svg"));
    // The icon is compiled into the resources, so failing to open it ends the program at once
    // through qFatal.
    if (!icon.open(QIODevice::ReadOnly))
        qFatal("associate: the program icon is missing from the build");
    DesktopRegistry registry = DesktopRegistry::forCurrentUser(icon.readAll());
    DialogPrompts prompts;
    // The editor lies beside this program.
    AssociateWindow window(registry, prompts, QCoreApplication::applicationDirPath());
    // Queued, so the exit is asked for once control is back in the event loop; success gives
    // status 0, anything else 1.
    QObject::connect(&window, &AssociateWindow::finished, &app,
                     [](bool succeeded) { QCoreApplication::exit(succeeded ? 0 : 1); }, Qt::QueuedConnection);
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           app.primaryScreen()->availableGeometry()));
    window.show();
    return app.exec();
}
