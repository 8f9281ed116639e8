#pragma once

#include "perltools/cgirequest.h"
#include "perltools/cgirequeststore.h"
#include "perltools/cgirun.h"

#include <QWidget>

#include <functional>

class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QsciScintilla;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// The CGI workbench (CgiWorkbench): a request put together in the window (method, path info,
// query, form fields, a raw body, cookies, headers, variables) is run on the script's unsaved
// text as a web server would run it (see perltools/cgirun.h), and the response is shown in four
// views: Page (the page itself is shown by the browser program in a window of its own),
// Headers (the server's checks first), Body and Errors (double-click goes to the line). The last requests of the script are kept and listed; Send Again (F5) runs the one
// shown again on the current text.
class CgiWorkbench : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<CgiScript()> script;                       // the script as it is now
        std::function<void(const CgiResult &)> showMarks;        // perl's messages as marks
        std::function<void(int line)> goToLine;                  // the script's line, from 1
        // Shows the body in the page window (made on first use) with the caption; none: the
        // Page view says the page cannot be shown.
        std::function<void(const CgiResult &, const QString &scriptPath, const QString &caption)> showPage;
    };

    CgiWorkbench(QWidget *parent, Prompts &prompts, const UserFolders &folders, QString requestFolder, Hooks hooks);

    // Runs the request in the fields; the request list gains it.
    void run();
    void stop();
    // Runs the request chosen in the list (else the one in the fields) again on the current text.
    void sendAgain();
    // A request the page made (a form sent, a link followed): shown in the fields and run.
    void follow(const cgi::Request &request);

    // A line in the Page view in place of the page (why it cannot be shown).
    void showPageNote(const QString &note);

    cgi::Request request() const;
    void setRequest(const cgi::Request &request);
    bool isRunning() const { return m_run.isRunning(); }

    static QString captionFor(const QString &scriptPath);

signals:
    // A run has ended and its views are filled.
    void ranToEnd();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window ends a run still going on.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildRequestArea(QWidget *area);
    void buildViews();
    void finished(const CgiResult &result);
    void showResult(const CgiResult &result);
    void reloadRequests();
    void addFileField();
    void errorActivated(QListWidgetItem *item);
    void setBusy(bool busy);
    QString pageCaption() const;

    Prompts &m_prompts;
    Hooks m_hooks;
    CgiRun m_run;
    CgiRequestStore m_store;
    QString m_script;              // the script of the list and the caption
    QList<cgi::Request> m_requests; // the list's requests

    QComboBox *m_method;
    QLineEdit *m_pathInfo;
    QLineEdit *m_query;
    QTableWidget *m_form;
    QComboBox *m_bodyKind;
    QLineEdit *m_contentType;
    QPlainTextEdit *m_rawBody;
    QPlainTextEdit *m_cookies;
    QPlainTextEdit *m_headers;
    QPlainTextEdit *m_environment;
    QSpinBox *m_timeout;
    QPushButton *m_runButton;
    QPushButton *m_stopButton;
    QPushButton *m_againButton;
    QListWidget *m_list;
    QTabWidget *m_views;
    QLabel *m_pageNote;
    QsciScintilla *m_headersView;
    QsciScintilla *m_bodyView;
    QListWidget *m_errorsView;
    QLabel *m_status;
};
