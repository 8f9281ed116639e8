#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

// The Page view of the CGI workbench, in the browser program: shows a response body with the
// script's file address as its base (relative links and images load from the script's folder),
// and hands each form sent and link followed from it to the workbench instead of loading it:
// the workbench runs the script for those that name it, and a browser window opens on others.
class CgiPageView : public QWebEngineView {
    Q_OBJECT
public:
    explicit CgiPageView(QWidget *parent = nullptr);

    // The body as its content type ("text/html; charset=UTF-8"; empty: HTML), shown in place of
    // what the view shows; base is the script's address. A body over the web engine's 2 MB
    // limit for content it is handed is not shown: a line says so.
    void showBody(const QByteArray &body, const QString &type, const QUrl &base);

    static constexpr qsizetype ContentLimit = 2 * 1024 * 1024;

signals:
    // A form was sent: its method, resolved action, encoding type and fields (name, value, ...).
    void formSent(const QString &method, const QUrl &action, const QString &enctype, const QStringList &fields);
    // A link was followed to the address.
    void linkFollowed(const QUrl &target);
    // The page has loaded (ok: without error).
    void shown(bool ok);
};
