#include "cgipageview.h"

#include "browserwindow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// How the page script's console lines about a form it took over start.
const QString FormLine = QStringLiteral("velmora-form:");

// Runs in the page: a form sent (after the page's own handlers, which may cancel it) is not
// sent but told as a console line "velmora-form:<its method, action, encoding and fields as
// JSON>" (a page cannot navigate to a scheme of our own). File fields are left out: a page
// cannot name the file behind them.
const char FormScript[] = R"JS(
document.addEventListener('submit', function (event) {
    if (event.defaultPrevented)
        return;
    var form = event.target, submitter = event.submitter, fields = [];
    new FormData(form).forEach(function (value, name) {
        if (typeof value === 'string')
            fields.push(name, value);
    });
    if (submitter && submitter.name)
        fields.push(submitter.name, submitter.value);
    var method = (submitter && submitter.hasAttribute('formmethod') ? submitter.formMethod : form.method) || 'get';
    var action = submitter && submitter.hasAttribute('formaction') ? submitter.formAction : form.action;
    event.preventDefault();
    console.info('velmora-form:' + JSON.stringify(
        {method: method.toUpperCase(), action: action, enctype: form.enctype, fields: fields}));
});
)JS";

class CgiPage : public QWebEnginePage {
public:
    CgiPage(CgiPageView *view) : QWebEnginePage(view), m_view(view) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (!message.startsWith(FormLine)) {
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
            return;
        }
        const QJsonObject form = QJsonDocument::fromJson(message.mid(FormLine.size()).toUtf8()).object();
        QStringList fields;
        for (const QJsonValue &value : form.value(QStringLiteral("fields")).toArray())
            fields << value.toString();
        emit m_view->formSent(form.value(QStringLiteral("method")).toString(),
                              QUrl(form.value(QStringLiteral("action")).toString()),
                              form.value(QStringLiteral("enctype")).toString(), fields);
    }
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || type == NavigationTypeTyped || url.scheme() == QLatin1String("data"))
            return true;
        // A jump within the page shown stays there.
        if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == m_base)
            return true;
        if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted || type == NavigationTypeRedirect) {
            emit m_view->linkFollowed(url);
            return false;
        }
        return true;
    }

public:
    QUrl m_base;

private:
    CgiPageView *m_view;
};

} // namespace

CgiPageView::CgiPageView(QWidget *parent) : QWebEngineView((allowEngineAsRoot(), parent))
{
    auto *page = new CgiPage(this);
    QWebEngineScript script;
    script.setName(QStringLiteral("velmora-forms"));
    script.setSourceCode(QString::fromLatin1(FormScript));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // In the page's own world: the submit events of the page's forms reach only that one.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
    setPage(page);
    connect(this, &QWebEngineView::loadFinished, this, &CgiPageView::shown);
}

void CgiPageView::showBody(const QByteArray &body, const QString &type, const QUrl &base)
{
    static_cast<CgiPage *>(page())->m_base = base;
    if (body.size() > ContentLimit) {
        page()->setContent(QStringLiteral("<p>The page is %1 bytes long, more than this view can be handed (2 MB): "
                                          "see the Body view.</p>")
                               .arg(body.size())
                               .toUtf8(),
                           QStringLiteral("text/html; charset=UTF-8"), base);
        return;
    }
    page()->setContent(body, type.isEmpty() ? QStringLiteral("text/html") : type, base);
}
