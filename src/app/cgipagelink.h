#pragma once

#include "perltools/cgirequest.h"
#include "perltools/cgirun.h"

#include <QObject>
#include <QStringList>

class BrowserProcess;
class QWidget;
class UserFolders;

// The CGI workbench's page, shown by the browser program in a window of its own (the editor
// never loads the web engine): each run's body goes to it through a private file in the runtime
// folder. A form sent or a link followed in the page that names the script comes back as the
// workbench's next request; one that names anything else opens in a browser window.
class CgiPageLink : public QObject {
    Q_OBJECT
public:
    CgiPageLink(BrowserProcess &browsers, const UserFolders &folders, QWidget *editorWindow, QObject *parent);
    ~CgiPageLink() override;

    // Shows the run's body in the page window, captioned.
    void show(const CgiResult &result, const QString &scriptPath, const QString &caption);

signals:
    void follow(const cgi::Request &request);
    // The page has loaded in the browser program (ok: without error).
    void shown(bool ok);
    // The page could not be shown, with the reason.
    void failed(const QString &why);

private:
    void pageForm(const QString &id, const QString &method, const QString &action, const QString &enctype,
                  const QStringList &fields);
    void pageLink(const QString &id, const QString &address);
    void removeFiles(qsizetype keep);

    BrowserProcess &m_browsers;
    const UserFolders &m_folders;
    QWidget *m_editorWindow;
    QString m_id;
    QString m_script;
    QStringList m_files; // page files not yet known to be read, oldest first
};
