#include "clipboardenhancer.h"
#include "platform/systemclipboard.h"
#include "singleinstance.h"
#include "trayhost.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    SingleInstance instance(SingleInstance::sessionSocketPath());
    if (!instance.claim())
        return 0;

    SystemClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, QSystemTrayIcon::isSystemTrayAvailable());
    QObject::connect(&instance, &SingleInstance::showRequested, &host, &TrayHost::restore);
    QObject::connect(&host, &TrayHost::endRequested, &app, &QCoreApplication::quit);
    host.start();
    return app.exec();
}
