#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads a CGI script's standard output as a web server does: the header lines (ended by LF or
// CR LF) up to the first empty line, then the body. An "nph-" script writes the whole HTTP
// response itself, its status line first. Pure logic.
namespace cgi {

struct ResponseHeader {
    QByteArray name;
    QByteArray value;
};

struct Response {
    bool nph = false;
    int status = 200;
    QByteArray reason = "OK";
    QList<ResponseHeader> headers;   // as the script wrote them, "Status:" included
    QByteArray body;
    bool headerEnd = false;          // an empty line ended the headers
    QList<QByteArray> badLines;      // lines among the headers that are no "Name: value"
    bool badStatus = false;          // a Status (or nph status line) that is not a number
    QByteArray statusText;           // the Status header's or nph status line's text as written
    qsizetype headerBytes = 0;       // bytes of the output before the body

    // The first header of that name (any case); empty when there is none.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // "HTTP/1.1 200 OK"
    QByteArray statusLine() const;
    // The charset parameter of Content-Type, lower-case; empty when none is given.
    QByteArray charset() const;
    // The Content-Type without its parameters, lower-case.
    QByteArray mediaType() const;
};

// nph: the script's file name starts with "nph-".
Response parseResponse(const QByteArray &output, bool nph);

// The body as UTF-8 text, read in its declared charset (UTF-8 when none is declared; such a
// body is handed on as it is, without a copy). note is set when the charset is unknown (then
// UTF-8 is used) or the body is not text (then the start of it is shown in hex).
QByteArray bodyUtf8(const Response &response, QString *note);

// The content of the first <title> element of an HTML body, blanks collapsed; empty when none.
QString pageTitle(const QString &html);

} // namespace cgi
