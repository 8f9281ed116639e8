#pragma once

#include "cgirequest.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The Page view's forms and links as workbench requests. The page is shown with the script's
// file address as its base, so a relative link or form action ("form.pl?step=2", "", "?x=1")
// resolves to the script's file; an absolute path or address naming the same script file name
// ("/cgi-bin/form.pl", "http://localhost/form.pl/more") counts as the script too.
namespace cgi {

struct Followed {
    QString method;      // "GET" for a link
    QUrl target;         // the resolved action or link address
    QString enctype;     // a form's encoding type; empty for a link
    QStringList fields;  // a form's fields: name, value, name, value, ...
    bool isForm = false;
};

// The script's address as the page's base: file:///folder/name.
QUrl scriptUrl(const QString &scriptPath);

// The request the page asks for, when its target is the script; nothing for another target.
std::optional<Request> followedRequest(const Followed &followed, const QString &scriptPath);

} // namespace cgi
