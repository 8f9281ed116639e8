// The editor's browser windows, in a program of their own so that the editor never loads the
// web engine or OpenGL. The editor starts it with the first browser window and sends its
// requests on the standard input (see browser/browserchannel.h); the program answers on the
// standard output and ends, closing its windows, when the editor closes that input or ends.

#include "browser/browserchannel.h"
#include "browser/browserdesk.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Writes a message for the editor whole; once the editor is gone nothing can reach it.
void writeToEditor(const QStringList &message)
{
    const QByteArray line = browserchannel::encode(message);
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The web engine shares OpenGL contexts with the widgets; this must be set before the
    // application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A write to an editor that has gone fails instead of ending the program before its windows
    // are closed.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/ondrel.svg")));

    BrowserDesk desk;
    QObject::connect(&desk, &BrowserDesk::send, &desk, &writeToEditor);

    browserchannel::Reader reader;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &desk, [&] {
        char buffer[65536];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (got <= 0) {
            // The editor has closed the channel or ended: so do the windows (each keeps its
            // size), then the program.
            input.setEnabled(false);
            QApplication::closeAllWindows();
            QCoreApplication::quit();
            return;
        }
        reader.feed(QByteArray(buffer, got));
        while (const auto message = reader.next())
            desk.receive(*message);
    });
    return app.exec();
}
