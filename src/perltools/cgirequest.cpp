/*
 * Builds what a CGI script sees for a workbench request: its meta-variable environment and the
 * body for its standard input. prepare is the entry point: it keeps a few editor variables, puts
 * GET and HEAD fields into the query string or encodes a body for other methods through
 * formEncoded or multipartBody, and adds the fixed server variables, cookies, header variables
 * from headerVariable and the caller's extra variables. It then removes duplicate names, keeping
 * the last. Any failure returns a Prepared that holds only the error. File fields are read only
 * through the caller's ReadFile.
 */
#include "cgirequest.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

namespace cgi {

namespace {

bool isBodyMethod(const QString &method)
{
    return method != QLatin1String("GET") && method != QLatin1String("HEAD");
}

bool isToken(QChar c)
{
    // A header name must be an HTTP token, made of printable ASCII without these separators, so "X
    // Y" or a name with "Ä" gives no variable.
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    return c.unicode() > 32 && c.unicode() < 127 && !separators.contains(c);
}

QByteArray freshBoundary()
{
    // Sixteen random hex digits after a fixed prefix make a clash with the form's content
    // unlikely; prepare uses this only when the caller passes no boundary.
    QByteArray boundary = "----VelmoraBoundary";
    for (int i = 0; i < 16; ++i)
        boundary += "0123456789abcdef"[QRandomGenerator::global()->bounded(16)];
    return boundary;
}

// A name or file name inside a quoted Content-Disposition parameter, as browsers write it.
QByteArray quotedParameter(const QString &text)
{
    // Only the quote and the line breaks are escaped, so a"b becomes a%22b and the value can
    // neither end the parameter early nor break the header.
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "%22"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QByteArray formEscape(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // In the worst case every byte becomes three, as 0xC3 0xA4 (ä in UTF-8) becomes "%C3%A4".
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '*') {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

QByteArray formEncoded(const QList<Field> &fields)
{
    QByteArray out;
    for (const Field &field : fields) {
        // File fields have no place in a urlencoded query or body; they are sent only in multipart
        // bodies.
        if (field.isFile())
            continue;
        if (!out.isEmpty())
            out += '&';
        out += formEscape(field.name.toUtf8()) + '=' + formEscape(field.value.toUtf8());
    }
    return out;
}

Multipart multipartBody(const QList<Field> &fields, const QByteArray &boundary, const ReadFile &readFile)
{
    Multipart result;
    for (const Field &field : fields) {
        // Each part opens with "--", the boundary and CR LF, then the disposition, e.g.
        // "--B\r\nContent-Disposition: form-data; name=\"q\"".
        result.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedParameter(field.name) + '"';
        if (field.isFile()) {
            const FileRead file = readFile(field.filePath);
            // One unreadable file fails the whole body: the partial body is cleared, so only the
            // error reaches the caller.
            if (!file.ok) {
                result.body.clear();
                result.error = QStringLiteral("The file of the field \"%1\" cannot be read: %2").arg(field.name, file.error);
                return result;
            }
            // The content type is guessed from the file name and its bytes, e.g. "text/plain" for
            // a .txt file.
            const QString type = QMimeDatabase().mimeTypeForFileNameAndData(field.filePath, file.bytes).name();
            result.body += "; filename=\"" + quotedParameter(QFileInfo(field.filePath).fileName())
                + "\"\r\nContent-Type: " + type.toUtf8() + "\r\n\r\n" + file.bytes + "\r\n";
        } else {
            result.body += "\r\n\r\n" + field.value.toUtf8() + "\r\n";
        }
    }
    // The closing delimiter is the boundary followed by two dashes.
    result.body += "--" + boundary + "--\r\n";
    return result;
}

QString summary(const Request &request)
{
    QString text = request.method + QLatin1Char(' ') + (request.pathInfo.isEmpty() ? QStringLiteral("/") : request.pathInfo);
    if (!request.queryString.isEmpty())
        text += QLatin1Char('?') + request.queryString;
    const bool withBody = isBodyMethod(request.method);
    // A raw body is summed up by its size and type instead of fields, e.g. "POST /x (12 bytes of
    // text/plain)".
    if (withBody && request.bodyKind == BodyKind::Raw)
        return text + QStringLiteral(" (%1 bytes of %2)").arg(request.rawBody.size()).arg(request.rawContentType);
    QStringList fields;
    for (const Field &field : request.form)
        fields << field.name + QLatin1Char('=') + (field.isFile() ? QStringLiteral("<file>") : field.value);
    // " with " marks fields sent in the body, " + " fields added to the query, as in "GET / +
    // a=1&b=2".
    if (!fields.isEmpty())
        text += (withBody ? QStringLiteral(" with ") : QStringLiteral(" + ")) + fields.join(QLatin1Char('&'));
    // Capped at 200 characters so that a long request still fits on one list line.
    return text.left(200);
}

QString headerVariable(const QString &headerName)
{
    if (headerName.isEmpty())
        return {};
    QString name = QStringLiteral("HTTP_");
    for (const QChar c : headerName) {
        if (!isToken(c))
            return {};
        // Dashes become underscores and letters upper-case: "X-Forwarded-For" gives
        // HTTP_X_FORWARDED_FOR.
        name += c == u'-' ? QChar(u'_') : c.toUpper();
    }
    return name;
}

Prepared prepare(const Request &request, const ScriptPlace &script, const QStringList &editorEnvironment,
                 const ReadFile &readFile, const QByteArray &boundary)
{
    Prepared prepared;
    QStringList &env = prepared.environment;
    for (const QString &entry : editorEnvironment) {
        const qsizetype equals = entry.indexOf(u'=');
        // equals > 0 skips entries without a name or without '='; only KeptVariables pass, so no
        // other editor variable reaches the script.
        if (equals > 0 && KeptVariables.contains(entry.left(equals)))
            env << entry;
    }

    QByteArray query = request.queryString.toUtf8();
    const bool withBody = isBodyMethod(request.method);
    if (!withBody) {
        const QByteArray fields = formEncoded(request.form);
        // Form fields extend the typed query: "a=1" together with the field b=2 gives "a=1&b=2".
        if (!fields.isEmpty())
            query += (query.isEmpty() ? "" : "&") + fields;
    } else {
        QString type;
        switch (request.bodyKind) {
        case BodyKind::Form:
            type = QStringLiteral("application/x-www-form-urlencoded");
            prepared.body = formEncoded(request.form);
            break;
        case BodyKind::Multipart: {
            const QByteArray separator = boundary.isEmpty() ? freshBoundary() : boundary;
            Multipart multipart = multipartBody(request.form, separator, readFile);
            if (!multipart.error.isEmpty())
                return {{}, {}, multipart.error};
            type = QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(separator);
            prepared.body = multipart.body;
            break;
        }
        case BodyKind::Raw:
            type = request.rawContentType;
            prepared.body = request.rawBody;
            break;
        }
        // A raw body without a content type gets no CONTENT_TYPE, but every body method gets
        // CONTENT_LENGTH, 0 for an empty form.
        if (!type.isEmpty())
            env << QStringLiteral("CONTENT_TYPE=") + type;
        env << QStringLiteral("CONTENT_LENGTH=%1").arg(prepared.body.size());
    }

    const QString queryText = QString::fromUtf8(query);
    const QString scriptName = QLatin1Char('/') + script.name;
    env << QStringLiteral("GATEWAY_INTERFACE=CGI/1.1") << QStringLiteral("SERVER_PROTOCOL=HTTP/1.1")
        << QStringLiteral("SERVER_SOFTWARE=Velmora-CGI-Workbench") << QStringLiteral("SERVER_NAME=localhost")
        << QStringLiteral("SERVER_PORT=80") << QStringLiteral("HTTP_HOST=localhost")
        << QStringLiteral("HTTP_USER_AGENT=Velmora CGI Workbench") << QStringLiteral("REMOTE_ADDR=127.0.0.1")
        << QStringLiteral("REQUEST_METHOD=") + request.method << QStringLiteral("QUERY_STRING=") + queryText
        << QStringLiteral("SCRIPT_NAME=") + scriptName << QStringLiteral("SCRIPT_FILENAME=") + script.path
        << QStringLiteral("DOCUMENT_ROOT=") + script.folder
        << QStringLiteral("REQUEST_URI=")
               + QString::fromLatin1(QUrl::toPercentEncoding(scriptName + request.pathInfo, "/"))
               + (queryText.isEmpty() ? QString() : QLatin1Char('?') + queryText);
    // PATH_TRANSLATED places the path info under the script's folder, the same folder given as
    // DOCUMENT_ROOT.
    if (!request.pathInfo.isEmpty())
        env << QStringLiteral("PATH_INFO=") + request.pathInfo
            << QStringLiteral("PATH_TRANSLATED=") + script.folder + request.pathInfo;
    QStringList cookies;
    for (const QString &cookie : request.cookies) {
        // Blank cookies are dropped and the rest are joined with "; ", the form of a Cookie
        // header.
        if (!cookie.trimmed().isEmpty())
            cookies << cookie.trimmed();
    }
    if (!cookies.isEmpty())
        env << QStringLiteral("HTTP_COOKIE=") + cookies.join(QStringLiteral("; "));
    for (const Header &header : request.headers) {
        const QString name = headerVariable(header.name.trimmed());
        if (name.isEmpty())
            return {{}, {}, QStringLiteral("\"%1\" is not a name a request header can have.").arg(header.name)};
        // A server sends these two only as CONTENT_TYPE and CONTENT_LENGTH, from the body.
        if (name == QLatin1String("HTTP_CONTENT_TYPE") || name == QLatin1String("HTTP_CONTENT_LENGTH"))
            continue;
        env << name + QLatin1Char('=') + header.value;
    }
    // The extra variables are added last, so the duplicate pass below lets them override anything
    // set above.
    for (const QString &entry : request.environment) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals <= 0)
            return {{}, {}, QStringLiteral("\"%1\" is not a variable: write NAME=value.").arg(entry)};
        env << entry;
    }
    // A later entry of the same name wins, as in ToolProcess: drop the earlier ones.
    QStringList unique;
    QStringList seen;
    // Walking backwards, the first time a name is met is the last time it was set, and prepending
    // keeps the survivors in their order: PATH=a, X=1, PATH=b becomes X=1, PATH=b.
    for (auto it = env.crbegin(); it != env.crend(); ++it) {
        const QString name = it->left(it->indexOf(u'='));
        if (!seen.contains(name)) {
            seen << name;
            unique.prepend(*it);
        }
    }
    env = unique;
    return prepared;
}

} // namespace cgi
