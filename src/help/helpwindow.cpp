/*
 * Wraps a QTextBrowser in a top-level window. showFile records the path, loads the file or an
 * inline message, then shows the window and brings it forward.
 */
#include "helpwindow.h"

#include "platform/windowplacement.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

HelpWindow::HelpWindow(QWidget *parent) : QMainWindow(parent, Qt::Window), m_text(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Velmora Help"));
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setOpenExternalLinks(true);
    setCentralWidget(m_text);
    resize(720, 560);
    centreWhenFirstShown(this);
    keepOnScreen(this);
}

void HelpWindow::showFile(const QString &path, bool maximized)
{
    m_path = path;
    const QFileInfo file(path);
    // A file that cannot be read shows a message naming the HTML-escaped path, instead of an empty
    // browser.
    if (file.isFile() && file.isReadable()) {
        m_text->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    } else {
        m_text->setHtml(QStringLiteral("<h2>Help file missing</h2><p>The help file <b>%1</b> could not be read. "
                                       "It is delivered beside the program; reinstalling the program restores it.</p>")
                            .arg(path.toHtmlEscaped()));
    }
    if (maximized)
        showMaximized();
    else
        showNormal();
    // The window is raised and activated on every call, so a help window left open behind the
    // editor comes back to the front.
    raise();
    activateWindow();
}
