/*
 * A window that runs the editor's script as a CGI program. request() reads the widgets into a
 * cgi::Request and setRequest fills them from one. run hands the request and the script to CgiRun,
 * stores it in the script's list of remembered requests and marks the window busy. finished shows
 * the headers, body and messages, passes marks and the page to the hooks, and emits ranToEnd. The
 * script is read through a hook at construction, on each show and on each run, and a new path
 * reloads the remembered requests.
 */
#include "cgiworkbench.h"

#include "platform/prompts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace {

// Column order of the form table; setRequest, addFileField and request() all index cells by these
// values.
enum FormColumn { NameColumn, ValueColumn, FileColumn };

// Each kept line is trimmed: "  a=1 \n\n b=2" gives "a=1" and "b=2", and the blank line is
// dropped.
QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

QPlainTextEdit *textBox(const QString &name, const QString &placeholder)
{
    auto *box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

// A view of the response: the text component, which takes a page of megabytes at once where a
// plain text box would lay all of it out first.
QsciScintilla *responseView(const QString &name)
{
    auto *view = new QsciScintilla;
    view->setObjectName(name);
    view->setUtf8(true);
    view->setReadOnly(true);
    // No undo history, since each run refills the whole view.
    view->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, false);
    // Width 0 hides margin 1, leaving only the text.
    view->setMarginWidth(1, 0);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

// Puts UTF-8 text into a response view as it is (a NUL byte too), without a copy through
// QString and without keeping it for undo.
void setViewText(QsciScintilla *view, const QByteArray &utf8)
{
    // Scintilla refuses changes to a read-only document even from the program, so the view is
    // opened for the refill and shut again.
    view->setReadOnly(false);
    view->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // APPENDTEXT takes an explicit byte count, so NUL bytes inside the body get through instead of
    // ending the text.
    view->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(utf8.size()), utf8.constData());
    view->setReadOnly(true);
}

QString scriptName(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

QString statusLineOf(const CgiResult &result)
{
    // A run that exited shows its code; otherwise the failure text stands first, e.g. "exit status
    // 0, 42 ms, headers 120 bytes, body 5000 bytes".
    QString status = result.run.exited() ? QStringLiteral("exit status %1").arg(result.run.exitCode) : result.run.failure;
    status += QStringLiteral(", %1 ms, headers %2 bytes, body %3 bytes")
                  .arg(result.elapsedMs)
                  .arg(result.response.headerBytes)
                  .arg(result.response.body.size());
    if (result.run.outputCut)
        status += QStringLiteral(" (output cut at %1 MB)").arg(CgiRun::OutputCap >> 20);
    return status;
}

} // namespace

CgiWorkbench::CgiWorkbench(QWidget *parent, Prompts &prompts, const UserFolders &folders, QString requestFolder,
                           Hooks hooks)
    : QWidget(parent, Qt::Window), m_prompts(prompts), m_hooks(std::move(hooks)),
      m_run(folders, QProcessEnvironment::systemEnvironment().toStringList(), this), m_store(std::move(requestFolder))
{
    setObjectName(QStringLiteral("CgiWorkbench"));
    // Closing hides the window and keeps it, so its fields and run object persist between uses;
    // closeEvent stops any run that is going on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 700);

    auto *splitter = new QSplitter(Qt::Vertical);
    auto *requestArea = new QWidget;
    buildRequestArea(requestArea);
    splitter->addWidget(requestArea);
    m_views = new QTabWidget;
    m_views->setObjectName(QStringLiteral("cgiViews"));
    buildViews();
    splitter->addWidget(m_views);
    // The views get the stretch factor 2, so they take the larger share of the height.
    splitter->setStretchFactor(1, 2);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("cgiStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addWidget(m_status);

    connect(&m_run, &CgiRun::finished, this, &CgiWorkbench::finished);
    // The script's path at creation decides which remembered requests are loaded first.
    m_script = m_hooks.script().path;
    setWindowTitle(captionFor(m_script));
    reloadRequests();
    // reloadRequests selects row 0 with the list's signals blocked, so the fields are filled by
    // hand here.
    if (!m_requests.isEmpty())
        setRequest(m_requests.first());
    // The window starts idle, with Run and Send Again on and Stop off.
    setBusy(false);
    m_query->setFocus();
}

QString CgiWorkbench::captionFor(const QString &scriptPath)
{
    return QStringLiteral("CGI Workbench: ") + scriptName(scriptPath);
}

void CgiWorkbench::buildRequestArea(QWidget *area)
{
    m_method = new QComboBox;
    m_method->setObjectName(QStringLiteral("cgiMethod"));
    m_method->addItems(cgi::Methods);
    m_pathInfo = new QLineEdit;
    m_pathInfo->setObjectName(QStringLiteral("cgiPathInfo"));
    m_pathInfo->setPlaceholderText(QStringLiteral("/path/info"));
    m_query = new QLineEdit;
    m_query->setObjectName(QStringLiteral("cgiQuery"));
    m_query->setPlaceholderText(QStringLiteral("name=value&other=value"));
    connect(m_query, &QLineEdit::returnPressed, this, &CgiWorkbench::run);
    m_timeout = new QSpinBox;
    m_timeout->setObjectName(QStringLiteral("cgiTimeout"));
    // Seconds, from 1 to 3600; run multiplies by 1000 because CgiRun takes milliseconds.
    m_timeout->setRange(1, 3600);
    m_timeout->setValue(CgiRun::DefaultTimeoutMs / 1000);
    m_timeout->setSuffix(QStringLiteral(" s"));

    m_runButton = new QPushButton(QStringLiteral("&Run"));
    m_runButton->setObjectName(QStringLiteral("cgiRun"));
    connect(m_runButton, &QPushButton::clicked, this, &CgiWorkbench::run);
    m_stopButton = new QPushButton(QStringLiteral("S&top"));
    m_stopButton->setObjectName(QStringLiteral("cgiStop"));
    connect(m_stopButton, &QPushButton::clicked, this, &CgiWorkbench::stop);
    m_againButton = new QPushButton(QStringLiteral("Send &Again"));
    m_againButton->setObjectName(QStringLiteral("cgiSendAgain"));
    m_againButton->setToolTip(QStringLiteral("F5"));
    connect(m_againButton, &QPushButton::clicked, this, &CgiWorkbench::sendAgain);
    // The shortcut belongs to the window, so F5 sends again from any field in it.
    auto *again = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(again, &QShortcut::activated, this, &CgiWorkbench::sendAgain);

    auto *line = new QHBoxLayout;
    line->addWidget(m_method);
    line->addWidget(new QLabel(QStringLiteral("Path info:")));
    line->addWidget(m_pathInfo, 1);
    auto *queryLabel = new QLabel(QStringLiteral("&Query:"));
    queryLabel->setBuddy(m_query);
    line->addWidget(queryLabel);
    line->addWidget(m_query, 3);
    line->addWidget(new QLabel(QStringLiteral("Time-out:")));
    line->addWidget(m_timeout);
    line->addWidget(m_runButton);
    line->addWidget(m_stopButton);
    line->addWidget(m_againButton);

    // The form fields, and how a request with a body sends them.
    m_form = new QTableWidget(0, 3);
    m_form->setObjectName(QStringLiteral("cgiForm"));
    m_form->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("File")});
    m_form->horizontalHeader()->setStretchLastSection(true);
    auto *addField = new QPushButton(QStringLiteral("Add &Field"));
    addField->setObjectName(QStringLiteral("cgiAddField"));
    // The new row is empty, and request() skips it until a name or a file is filled in.
    connect(addField, &QPushButton::clicked, this, [this] { m_form->insertRow(m_form->rowCount()); });
    auto *addFile = new QPushButton(QStringLiteral("Add F&ile..."));
    addFile->setObjectName(QStringLiteral("cgiAddFile"));
    connect(addFile, &QPushButton::clicked, this, &CgiWorkbench::addFileField);
    auto *remove = new QPushButton(QStringLiteral("Remo&ve"));
    remove->setObjectName(QStringLiteral("cgiRemoveField"));
    connect(remove, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no row is current, and then nothing is removed.
        if (m_form->currentRow() >= 0)
            m_form->removeRow(m_form->currentRow());
    });
    m_bodyKind = new QComboBox;
    m_bodyKind->setObjectName(QStringLiteral("cgiBodyKind"));
    // The order of the items must match cgi::BodyKind, because request() and setRequest cast
    // between the index and that enum.
    m_bodyKind->addItems({QStringLiteral("application/x-www-form-urlencoded"), QStringLiteral("multipart/form-data"),
                          QStringLiteral("Raw body")});
    auto *formButtons = new QHBoxLayout;
    formButtons->addWidget(addField);
    formButtons->addWidget(addFile);
    formButtons->addWidget(remove);
    formButtons->addStretch();
    formButtons->addWidget(new QLabel(QStringLiteral("Body of POST, PUT, DELETE:")));
    formButtons->addWidget(m_bodyKind);
    auto *formPage = new QWidget;
    auto *formLayout = new QVBoxLayout(formPage);
    formLayout->addWidget(m_form);
    formLayout->addLayout(formButtons);

    m_contentType = new QLineEdit(QStringLiteral("application/json"));
    m_contentType->setObjectName(QStringLiteral("cgiContentType"));
    m_rawBody = textBox(QStringLiteral("cgiRawBody"), QStringLiteral("The body, sent as UTF-8"));
    auto *rawPage = new QWidget;
    auto *rawLayout = new QFormLayout(rawPage);
    rawLayout->addRow(QStringLiteral("Content type:"), m_contentType);
    rawLayout->addRow(m_rawBody);

    m_cookies = textBox(QStringLiteral("cgiCookies"), QStringLiteral("name=value, one a line"));
    m_headers = textBox(QStringLiteral("cgiHeaders"), QStringLiteral("Name: value, one a line (sent as HTTP_NAME)"));
    m_environment = textBox(QStringLiteral("cgiEnvironment"), QStringLiteral("NAME=value, one a line"));

    auto *parts = new QTabWidget;
    parts->setObjectName(QStringLiteral("cgiRequestParts"));
    parts->addTab(formPage, QStringLiteral("Form"));
    parts->addTab(rawPage, QStringLiteral("Raw Body"));
    parts->addTab(m_cookies, QStringLiteral("Cookies"));
    parts->addTab(m_headers, QStringLiteral("Headers"));
    parts->addTab(m_environment, QStringLiteral("Environment"));

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("cgiRequests"));
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list is cleared or empty, and any row outside m_requests is
        // ignored.
        if (row >= 0 && row < m_requests.size())
            setRequest(m_requests.at(row));
    });
    auto *listArea = new QWidget;
    auto *listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("Last requests:")));
    listLayout->addWidget(m_list);

    auto *below = new QSplitter(Qt::Horizontal);
    below->addWidget(parts);
    below->addWidget(listArea);
    below->setStretchFactor(0, 3);
    below->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(line);
    layout->addWidget(below);
}

void CgiWorkbench::buildViews()
{
    m_pageNote = new QLabel(QStringLiteral("After a run the page opens in a window of its own, beside this one."));
    m_pageNote->setObjectName(QStringLiteral("cgiPageView"));
    m_pageNote->setAlignment(Qt::AlignCenter);
    m_pageNote->setWordWrap(true);
    m_headersView = responseView(QStringLiteral("cgiHeadersView"));
    m_bodyView = responseView(QStringLiteral("cgiBodyView"));
    m_errorsView = new QListWidget;
    m_errorsView->setObjectName(QStringLiteral("cgiErrorsView"));
    m_errorsView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(m_errorsView, &QListWidget::itemActivated, this, &CgiWorkbench::errorActivated);
    m_views->addTab(m_pageNote, QStringLiteral("Page"));
    m_views->addTab(m_headersView, QStringLiteral("Headers"));
    m_views->addTab(m_bodyView, QStringLiteral("Body"));
    m_views->addTab(m_errorsView, QStringLiteral("Errors"));
}

void CgiWorkbench::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The editor may hold another script than when the window was last shown.
    const QString script = m_hooks.script().path;
    if (script != m_script) {
        m_script = script;
        setWindowTitle(captionFor(m_script));
        reloadRequests();
    }
    m_query->setFocus();
}

void CgiWorkbench::closeEvent(QCloseEvent *event)
{
    // The window is only hidden, so the run is stopped here to keep no program running behind it.
    m_run.stop();
    QWidget::closeEvent(event);
}

cgi::Request CgiWorkbench::request() const
{
    cgi::Request request;
    request.method = m_method->currentText();
    request.pathInfo = m_pathInfo->text().trimmed();
    request.queryString = m_query->text().trimmed();
    for (int row = 0; row < m_form->rowCount(); ++row) {
        const auto cell = [this, row](int column) {
            const QTableWidgetItem *item = m_form->item(row, column);
            return item ? item->text() : QString();
        };
        // A row is sent when it has a name or a file; a row with a file and no name is kept.
        if (!cell(NameColumn).isEmpty() || !cell(FileColumn).isEmpty())
            request.form << cgi::Field{cell(NameColumn), cell(ValueColumn), cell(FileColumn)};
    }
    request.bodyKind = static_cast<cgi::BodyKind>(m_bodyKind->currentIndex());
    request.rawContentType = m_contentType->text().trimmed();
    request.rawBody = m_rawBody->toPlainText().toUtf8();
    request.cookies = nonEmptyLines(m_cookies->toPlainText());
    for (const QString &line : nonEmptyLines(m_headers->toPlainText())) {
        // A line without a colon becomes a header named by the whole line, with an empty value;
        // "X-Test: 1 " gives the name "X-Test" and the value "1".
        const qsizetype colon = line.indexOf(u':');
        request.headers << cgi::Header{colon < 0 ? line : line.left(colon).trimmed(),
                                       colon < 0 ? QString() : line.mid(colon + 1).trimmed()};
    }
    request.environment = nonEmptyLines(m_environment->toPlainText());
    return request;
}

void CgiWorkbench::setRequest(const cgi::Request &request)
{
    m_method->setCurrentText(request.method);
    m_pathInfo->setText(request.pathInfo);
    m_query->setText(request.queryString);
    // Old rows go first, so the table holds only this request's fields.
    m_form->setRowCount(0);
    for (const cgi::Field &field : request.form) {
        const int row = m_form->rowCount();
        m_form->insertRow(row);
        m_form->setItem(row, NameColumn, new QTableWidgetItem(field.name));
        m_form->setItem(row, ValueColumn, new QTableWidgetItem(field.value));
        m_form->setItem(row, FileColumn, new QTableWidgetItem(field.filePath));
    }
    m_bodyKind->setCurrentIndex(static_cast<int>(request.bodyKind));
    // An empty content type leaves the field's current text instead of blanking it.
    if (!request.rawContentType.isEmpty())
        m_contentType->setText(request.rawContentType);
    m_rawBody->setPlainText(QString::fromUtf8(request.rawBody));
    m_cookies->setPlainText(request.cookies.join(u'\n'));
    QStringList headers;
    for (const cgi::Header &header : request.headers)
        headers << header.name + QStringLiteral(": ") + header.value;
    m_headers->setPlainText(headers.join(u'\n'));
    m_environment->setPlainText(request.environment.join(u'\n'));
}

void CgiWorkbench::addFileField()
{
    const std::optional<QString> file = m_prompts.openFile({QStringLiteral("File to Send"), QString(), QString(),
                                                            {{QStringLiteral("All Files"), QStringLiteral("*")}}, 0, {}, this});
    // A cancelled dialog leaves the form as it was.
    if (!file)
        return;
    const int row = m_form->rowCount();
    m_form->insertRow(row);
    m_form->setItem(row, NameColumn, new QTableWidgetItem(QStringLiteral("file")));
    m_form->setItem(row, FileColumn, new QTableWidgetItem(*file));
    // Adding a file switches the body to multipart/form-data.
    m_bodyKind->setCurrentIndex(static_cast<int>(cgi::BodyKind::Multipart));
}

void CgiWorkbench::run()
{
    // One run at a time: Run, Enter or F5 during a run does nothing.
    if (m_run.isRunning())
        return;
    const CgiScript script = m_hooks.script();
    // The editor may have switched to another script since the last show or run; its own
    // remembered requests are loaded before this one is stored.
    if (script.path != m_script) {
        m_script = script.path;
        reloadRequests();
    }
    // Resetting the title drops the page title or status of the previous run.
    setWindowTitle(captionFor(m_script));
    const cgi::Request sent = request();
    QString error;
    // If start fails, its reason goes to the status line, nothing is stored and the window stays
    // idle.
    if (!m_run.start(script, sent, m_timeout->value() * 1000, &error)) {
        m_status->setText(error);
        return;
    }
    QString notKept;
    // The request is stored only after the run has started; if keeping it fails, a warning is
    // logged and the run goes on.
    if (!m_store.remember(m_script, sent, &notKept))
        qWarning("The request could not be kept: %s", qPrintable(notKept));
    // The list is refilled so that it shows the request just stored; with signals blocked, this
    // does not reload the fields.
    reloadRequests();
    m_status->setText(QStringLiteral("Running..."));
    setBusy(true);
}

void CgiWorkbench::stop()
{
    m_run.stop();
}

void CgiWorkbench::sendAgain()
{
    // The selected remembered request replaces whatever is in the fields before the run; with no
    // selection, the fields are sent as they stand.
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_requests.size())
        setRequest(m_requests.at(row));
    run();
}

void CgiWorkbench::follow(const cgi::Request &request)
{
    // A form or link followed during a run is dropped, not queued.
    if (m_run.isRunning())
        return;
    setRequest(request);
    run();
}

void CgiWorkbench::reloadRequests()
{
    m_requests = m_store.load(m_script);
    // currentRowChanged is blocked, so clearing and refilling the list does not overwrite the
    // fields through setRequest.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const cgi::Request &request : m_requests)
        m_list->addItem(cgi::summary(request));
    m_list->setCurrentRow(m_requests.isEmpty() ? -1 : 0);
}

void CgiWorkbench::setBusy(bool busy)
{
    m_runButton->setEnabled(!busy);
    m_againButton->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
}

void CgiWorkbench::finished(const CgiResult &result)
{
    // Run and Send Again come back on before the hooks run, so a follow request that arrives from
    // the page can start the next run.
    setBusy(false);
    showResult(result);
    // The hook may be unset, and then no marks are shown.
    if (m_hooks.showMarks)
        m_hooks.showMarks(result);
    emit ranToEnd();
}

void CgiWorkbench::showResult(const CgiResult &result)
{
    const cgi::Response &response = result.response;
    QString headers;
    // Each check heads the headers view, marked "! ", and a blank line follows the checks when
    // there are any.
    for (const QString &check : result.checks)
        headers += QStringLiteral("! ") + check + QLatin1Char('\n');
    if (!result.checks.isEmpty())
        headers += QLatin1Char('\n');
    headers += QString::fromUtf8(response.statusLine()) + QLatin1Char('\n');
    for (const cgi::ResponseHeader &header : response.headers)
        headers += QString::fromUtf8(header.name + ": " + header.value) + QLatin1Char('\n');
    setViewText(m_headersView, headers.toUtf8());

    QString note;
    // When bodyUtf8 returns a note, the note goes above the body with a blank line between them.
    const QByteArray body = cgi::bodyUtf8(response, &note);
    setViewText(m_bodyView, note.isEmpty() ? body : note.toUtf8() + "\n\n" + body);

    m_errorsView->clear();
    // The map's first name is taken as the run's temp file, and in each message it is replaced by
    // the script path, so the texts name the script.
    const QString runFile = result.map ? result.map->names().value(0) : QString();
    for (const perlmessages::Message &message : result.messages) {
        QString text = message.text;
        if (!m_script.isEmpty() && !runFile.isEmpty())
            text.replace(runFile, m_script);
        auto *item = new QListWidgetItem(text, m_errorsView);
        // Each item keeps the script line its message maps to, or 0 when there is no map or no
        // mapping; errorActivated ignores 0.
        const std::optional<int> line = result.map ? result.map->scriptLine(message.file, message.line) : std::nullopt;
        item->setData(Qt::UserRole, line.value_or(0));
        // Errors are dark red; messages of any other severity are shown in a brownish amber.
        item->setForeground(message.severity == perlmessages::Severity::Error ? Qt::darkRed : QColor(0x99, 0x66, 0));
    }
    // The tab shows the count, e.g. "Errors (3)", or just "Errors" when the list is empty.
    m_views->setTabText(m_views->indexOf(m_errorsView),
                        m_errorsView->count() ? QStringLiteral("Errors (%1)").arg(m_errorsView->count())
                                              : QStringLiteral("Errors"));

    const QString status = statusLineOf(result);
    m_status->setText(status);
    // The title stands in the page's head.
    const QString title = response.mediaType() == "text/html" ? cgi::pageTitle(QString::fromUtf8(body.left(1 << 16)))
                                                               : QString();
    // The title becomes e.g. "CGI Workbench: run.cgi - Home", or ends with the status line when
    // the page has no title.
    setWindowTitle(captionFor(m_script) + QStringLiteral(" - ") + (title.isEmpty() ? status : title));

    // Without a showPage hook, the Body view is the only view of the page.
    if (m_hooks.showPage) {
        m_pageNote->setText(QStringLiteral("The page is shown in the window \"%1\".").arg(pageCaption()));
        m_hooks.showPage(result, m_script, pageCaption());
    } else {
        showPageNote(QStringLiteral("The page view is not available here; see the Body view."));
    }
}

void CgiWorkbench::showPageNote(const QString &note)
{
    m_pageNote->setText(note);
}

QString CgiWorkbench::pageCaption() const
{
    return QStringLiteral("CGI Workbench Page: ") + scriptName(m_script);
}

void CgiWorkbench::errorActivated(QListWidgetItem *item)
{
    const int line = item->data(Qt::UserRole).toInt();
    // 0 means the message could not be mapped to a script line, and then the caret stays where it
    // is.
    if (line > 0 && m_hooks.goToLine)
        m_hooks.goToLine(line);
}
