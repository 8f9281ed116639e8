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
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int fromEditor = -1;
int toEditor = -1;

// The channel moves to descriptors of its own that no child process inherits; the standard
// input then reads nothing and the standard output goes to the error output, so the web
// engine's helper processes (which inherit both) and any stray output can never read from or
// write into the channel.
bool takeChannel()
{
    fromEditor = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    toEditor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const bool ok = fromEditor >= 0 && toEditor >= 0 && nothing >= 0 && dup2(nothing, STDIN_FILENO) >= 0
                    && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0;
    if (nothing >= 0)
        close(nothing);
    return ok;
}

// Writes a message for the editor whole; once the editor is gone nothing can reach it.
void writeToEditor(const QStringList &message)
{
    const QByteArray line = browserchannel::encode(message);
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(toEditor, line.constData() + done, size_t(line.size() - done));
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
    if (!takeChannel()) {
        std::perror("ondrel-browser: no channel to the editor on the standard input and output");
        return 2;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/ondrel.svg")));

    BrowserDesk desk;
    QObject::connect(&desk, &BrowserDesk::send, &desk, &writeToEditor);

    browserchannel::Reader reader;
    QSocketNotifier input(fromEditor, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &desk, [&] {
        char buffer[65536];
        const ssize_t got = ::read(fromEditor, buffer, sizeof buffer);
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
