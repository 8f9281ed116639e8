/*
 * Starts the tray program: parses the show option, lets only one instance per session run, and
 * connects show requests and the host's end request to the application.
 */
#include "clipboardenhancer.h"
#include "platform/systemclipboard.h"
#include "singleinstance.h"
#include "trayhost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program keeps running with no window open, until the host asks to end.
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A second clipboard beside the system clipboard, in the tray."));
    parser.addHelpOption();
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("Open the window with the clipboard's text (also of a quillet "
                                                 "that runs already)."));
    parser.addOption(show);
    parser.process(app);

    SingleInstance instance(SingleInstance::sessionSocketPath());
    // A later start returns at once, after passing show on to the running instance when it was
    // given.
    if (!instance.claim(parser.isSet(show)))
        return 0;

    SystemClipboard clipboard;
    ClipboardEnhancer enhancer(clipboard);
    TrayHost host(enhancer, QSystemTrayIcon::isSystemTrayAvailable());
    QObject::connect(&instance, &SingleInstance::showRequested, &host, &TrayHost::restore);
    QObject::connect(&host, &TrayHost::endRequested, &app, &QCoreApplication::quit);
    host.start();
    if (parser.isSet(show))
        host.restore();
    return app.exec();
}
