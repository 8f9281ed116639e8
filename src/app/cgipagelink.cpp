/*
 * Links the CGI workbench to one page in the browser program under a random id made of "cgi-" and
 * 64 random bits in hex. show writes each run's body to a private file in the runtime folder and
 * asks the program to show it. m_files keeps those files until a pageShown with this id reports
 * them read, or until the link ends. Form and link events from the program also carry an id, and
 * any for another page are ignored. Those that followedRequest turns into a request for the script
 * go back as follow; the others open in a browser window.
 */
#include "cgipagelink.h"

#include "browser/browserprocess.h"
#include "perltools/cgifollow.h"
#include "platform/userfolders.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QWidget>

CgiPageLink::CgiPageLink(BrowserProcess &browsers, const UserFolders &folders, QWidget *editorWindow, QObject *parent)
    : QObject(parent), m_browsers(browsers), m_folders(folders), m_editorWindow(editorWindow),
      m_id(QStringLiteral("cgi-%1").arg(QRandomGenerator::global()->generate64(), 0, 16))
{
    connect(&m_browsers, &BrowserProcess::pageShown, this, [this](const QString &id, bool ok) {
        // One browser program serves every page of the editor, so events for another link's id are
        // dropped.
        if (id != m_id)
            return;
        // The program has read the page files sent so far.
        removeFiles(0);
        emit shown(ok);
    });
    connect(&m_browsers, &BrowserProcess::pageForm, this, &CgiPageLink::pageForm);
    connect(&m_browsers, &BrowserProcess::pageLink, this, &CgiPageLink::pageLink);
}

CgiPageLink::~CgiPageLink()
{
    // The page is closed before its files are deleted, so no page file outlives the link.
    m_browsers.closePage(m_id);
    removeFiles(0);
}

void CgiPageLink::removeFiles(qsizetype keep)
{
    // keep counts from the newest end, because takeFirst drops the oldest: with three files and
    // keep 1, only the last file written stays.
    while (m_files.size() > keep)
        QFile::remove(m_files.takeFirst());
}

void CgiPageLink::show(const CgiResult &result, const QString &scriptPath, const QString &caption)
{
    // Remembered for pageForm and pageLink, which hand it to followedRequest to decide whether a
    // followed address is a run of this script.
    m_script = scriptPath;
    const UserFolders::Folder folder = m_folders.makeRuntimeFolder();
    if (!folder.ok()) {
        emit failed(folder.error);
        return;
    }
    // A random 32-bit hex part after the id gives each run's body a file name of its own in the
    // runtime folder.
    const QString file = QDir(folder.path).filePath(
        QStringLiteral("%1-%2.page").arg(m_id).arg(QRandomGenerator::global()->generate(), 0, 16));
    // A failed write returns before the name is added to m_files, so there is nothing left to
    // delete for it.
    const FileWriteResult written = writeWholeFile(file, result.response.body, WriteMode::CreatePrivate);
    if (!written.ok) {
        emit failed(QStringLiteral("%1: %2").arg(file, written.error));
        return;
    }
    m_files << file;
    QString type = QString::fromLatin1(result.response.header("Content-Type"));
    // A response without a Content-Type header is shown as HTML.
    if (type.isEmpty())
        type = QStringLiteral("text/html");
    // The base address lets the page resolve relative links: the script's own address, or the home
    // folder when the script is untitled.
    const QString base = (scriptPath.isEmpty() ? QUrl::fromLocalFile(QDir::homePath() + QLatin1Char('/'))
                                               : cgi::scriptUrl(scriptPath))
                             .toString();
    QString error;
    if (!m_browsers.showPage(m_id, file, type, base, caption, m_editorWindow->frameGeometry().center(), error)) {
        // The program never got this file, so every file listed is deleted now instead of waiting
        // for a pageShown that will not come.
        removeFiles(0);
        emit failed(error);
    }
}

void CgiPageLink::pageForm(const QString &id, const QString &method, const QString &action, const QString &enctype,
                           const QStringList &fields)
{
    if (id != m_id)
        return;
    const cgi::Followed page{method, QUrl(action), enctype, fields, true};
    // When the form resolves to a request for m_script, the workbench runs it; otherwise the
    // action is opened as an ordinary address in a new browser window.
    if (const std::optional<cgi::Request> request = cgi::followedRequest(page, m_script)) {
        emit follow(*request);
        return;
    }
    QString error;
    if (!m_browsers.open(action, m_editorWindow->frameGeometry().center(), error))
        emit failed(error);
}

void CgiPageLink::pageLink(const QString &id, const QString &address)
{
    if (id != m_id)
        return;
    // A followed link is a GET with no enctype and no fields.
    const cgi::Followed page{QStringLiteral("GET"), QUrl(address), QString(), {}, false};
    if (const std::optional<cgi::Request> request = cgi::followedRequest(page, m_script)) {
        emit follow(*request);
        return;
    }
    QString error;
    // A link that is not a run of the script opens in a new browser window at the editor's centre;
    // a refusal is reported through failed.
    if (!m_browsers.open(address, m_editorWindow->frameGeometry().center(), error))
        emit failed(error);
}
