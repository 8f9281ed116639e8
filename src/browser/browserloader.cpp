/*
 * Finds the browser's factory function once and keeps it for every later window. It looks first
 * among the symbols already in the process, then in the web browser library beside the program.
 */
#include "browserloader.h"

#include <QCoreApplication>
#include <QLibrary>

#include <dlfcn.h>

namespace {

using OpenBrowser = QWidget *(*)(const QString &, QWidget *, SettingsStore &);
const char FactoryName[] = "velmora_open_browser";

} // namespace

QWidget *openBrowserWindow(const QString &startingAddress, QWidget *parent, SettingsStore &settings, QString &error)
{
    // Static, so the lookup is repeated only until it succeeds; a failed lookup is tried again on
    // the next call.
    static OpenBrowser open = nullptr;
    // A program linked with the library (the tests) has the function already.
    if (!open)
        open = reinterpret_cast<OpenBrowser>(dlsym(RTLD_DEFAULT, FactoryName));
    if (!open) {
        // The QLibrary object goes out of scope without calling unload, so the library stays
        // loaded and the resolved pointer stays valid.
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libvelmora_webbrowser.so"));
        if (!library.load()) {
            error = library.errorString();
            return nullptr;
        }
        open = reinterpret_cast<OpenBrowser>(library.resolve(FactoryName));
        if (!open) {
            error = library.errorString();
            return nullptr;
        }
    }
    return open(startingAddress, parent, settings);
}
