#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A request of the CGI workbench, and what a web server hands a CGI script for it (RFC 3875):
// the meta-variables and the body that goes to the script's standard input. Pure logic: the
// files of file fields are read through the function the caller gives.
namespace cgi {

struct Field {
    QString name;
    QString value;     // the value; for a file field, ignored
    QString filePath = {}; // not empty: a file field (sent only in a multipart body)
    bool isFile() const { return !filePath.isEmpty(); }
    bool operator==(const Field &other) const
    {
        return name == other.name && value == other.value && filePath == other.filePath;
    }
};

struct Header {
    QString name;
    QString value;
    bool operator==(const Header &other) const { return name == other.name && value == other.value; }
};

// How a request with a body (POST, PUT, DELETE) sends it. GET and HEAD send no body: their form
// fields go into the query string.
enum class BodyKind { Form, Multipart, Raw };

struct Request {
    QString method = QStringLiteral("GET");
    QString pathInfo;             // "/more/path", or empty
    QString queryString;          // as typed, sent as it is
    QList<Field> form;
    BodyKind bodyKind = BodyKind::Form;
    QByteArray rawBody;           // for BodyKind::Raw
    QString rawContentType;       // for BodyKind::Raw
    QStringList cookies;          // "name=value" each
    QList<Header> headers;        // extra request headers, passed as HTTP_* variables
    QStringList environment;      // extra "NAME=value" variables, set last

    bool operator==(const Request &other) const
    {
        return method == other.method && pathInfo == other.pathInfo && queryString == other.queryString
            && form == other.form && bodyKind == other.bodyKind && rawBody == other.rawBody
            && rawContentType == other.rawContentType && cookies == other.cookies && headers == other.headers
            && environment == other.environment;
    }
};

inline const QStringList Methods = {QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("HEAD"),
                                    QStringLiteral("PUT"), QStringLiteral("DELETE")};

// Where the script lies, as the server sees it.
struct ScriptPlace {
    QString path;   // the script's file (SCRIPT_FILENAME)
    QString folder; // its folder: DOCUMENT_ROOT, and where the script runs
    QString name;   // its file name: SCRIPT_NAME is "/" + name
};

// The bytes of a file field's file, or why it cannot be read.
struct FileRead {
    bool ok = false;
    QByteArray bytes;
    QString error;
};
using ReadFile = std::function<FileRead(const QString &path)>;

// What the script gets: the meta-variables ("NAME=value", the only environment it gets) and
// its standard input; or, with nothing else set, why the request cannot be sent.
struct Prepared {
    QStringList environment;
    QByteArray body;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The variables of the editor's environment that a server passes on as well.
inline const QStringList KeptVariables = {QStringLiteral("PATH"), QStringLiteral("PERL5LIB"), QStringLiteral("LANG")};

// editorEnvironment: "NAME=value" entries of the editor's environment; only KeptVariables of
// them are passed. boundary: the multipart boundary to use (a fresh random one when empty).
Prepared prepare(const Request &request, const ScriptPlace &script, const QStringList &editorEnvironment,
                 const ReadFile &readFile, const QByteArray &boundary = {});

// application/x-www-form-urlencoded: every byte but A-Z a-z 0-9 and "-._*" as %XX (upper-case
// hex), a blank as "+".
QByteArray formEscape(const QByteArray &bytes);
// The form's fields (file fields left out) as name=value pairs joined by "&", UTF-8 escaped.
QByteArray formEncoded(const QList<Field> &fields);
// The form's fields as a multipart/form-data body with the boundary; error when a file field's
// file cannot be read.
struct Multipart {
    QByteArray body;
    QString error;
};
Multipart multipartBody(const QList<Field> &fields, const QByteArray &boundary, const ReadFile &readFile);

// One line for a list of requests: "POST /path?query (2 fields)".
QString summary(const Request &request);

// The variable name of a request header ("X-Forwarded-For" -> "HTTP_X_FORWARDED_FOR"); empty
// for a name that is no HTTP token.
QString headerVariable(const QString &headerName);

} // namespace cgi
