/*
 * Reads a CGI script's output as a server would: it splits the output into headers and body, then
 * settles the status. For an nph script the status comes from the status line. Otherwise a Status
 * header gives it, or a Location header alone gives 302, and 500 replaces whatever was read when
 * the header part is malformed or has no ending blank line. bodyUtf8 uses the Response accessors
 * for media type and charset to turn the body into UTF-8 text or a hex dump, and pageTitle reads
 * the title from the text so obtained.
 */
#include "cgiresponse.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace cgi {

namespace {

// A header name byte must be printable ASCII that is not an HTTP separator, so "Content-Type"
// passes while "X Header" fails on its space.
bool isTokenByte(char c)
{
    static const QByteArray separators = "()<>@,;:\\\"/[]?={} \t";
    const auto b = static_cast<unsigned char>(c);
    return b > 32 && b < 127 && !separators.contains(c);
}

// "NNN reason": the status and reason, or false when the text does not start with three digits.
bool readStatus(const QByteArray &text, int *status, QByteArray *reason)
{
    const QByteArray trimmed = text.trimmed();
    // "404 Not Found" gives 404 and "Not Found", and "404" alone gives an empty reason because
    // mid(4) is empty. "4040" is refused because the fourth character must be a space.
    if (trimmed.size() < 3 || !std::isdigit(static_cast<unsigned char>(trimmed[0]))
        || !std::isdigit(static_cast<unsigned char>(trimmed[1])) || !std::isdigit(static_cast<unsigned char>(trimmed[2]))
        || (trimmed.size() > 3 && trimmed[3] != ' '))
        return false;
    *status = trimmed.left(3).toInt();
    *reason = trimmed.mid(4).trimmed();
    return true;
}

QByteArray standardReason(int status)
{
    // Only these three have a reason filled in; any other status keeps an empty one, and
    // statusLine then drops the space.
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 500: return "Internal Server Error";
    default: return {};
    }
}

// Index 0 is skipped because it is the media type itself. The name is compared after lower-casing,
// so callers pass it in lower case. "text/html; Charset=\"UTF-8\"" gives "utf-8".
QByteArray contentTypeParameter(const QByteArray &contentType, const QByteArray &name)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toLower() == name) {
            QByteArray value = part.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value.toLower();
        }
    }
    return {};
}

// An empty type counts as text, so a body with no Content-Type is never hex-dumped.
bool isTextType(const QByteArray &type)
{
    return type.isEmpty() || type.startsWith("text/") || type.endsWith("+xml") || type.endsWith("/xml")
        || type == "application/json" || type == "application/javascript" || type == "application/x-www-form-urlencoded";
}

// Each row holds an 8-digit hex offset, 16 bytes in hex padded to 48 columns so a short last row
// lines up, then the printable bytes, with any other byte shown as '.'.
QString hexDump(const QByteArray &bytes)
{
    QString out;
    for (qsizetype row = 0; row < bytes.size(); row += 16) {
        const QByteArray line = bytes.mid(row, 16);
        out += QStringLiteral("%1  ").arg(row, 8, 16, QLatin1Char('0'));
        out += QString::fromLatin1(line.toHex(' ')).leftJustified(48);
        out += QLatin1Char(' ');
        for (const char c : line)
            out += c >= 32 && c < 127 ? QLatin1Char(c) : QLatin1Char('.');
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

QByteArray Response::header(const QByteArray &name) const
{
    for (const ResponseHeader &h : headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return h.value;
    }
    return {};
}

bool Response::hasHeader(const QByteArray &name) const
{
    for (const ResponseHeader &h : headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray Response::statusLine() const
{
    // Status 404 with an empty reason gives "HTTP/1.1 404".
    return "HTTP/1.1 " + QByteArray::number(status) + (reason.isEmpty() ? QByteArray() : ' ' + reason);
}

QByteArray Response::charset() const
{
    return contentTypeParameter(header("Content-Type"), "charset");
}

QByteArray Response::mediaType() const
{
    const QByteArray type = header("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    return (semicolon < 0 ? type : type.left(semicolon)).trimmed().toLower();
}

Response parseResponse(const QByteArray &output, bool nph)
{
    Response response;
    response.nph = nph;
    qsizetype start = 0;
    bool first = true;
    while (start < output.size()) {
        const qsizetype lf = output.indexOf('\n', start);
        const qsizetype end = lf < 0 ? output.size() : lf;
        QByteArray line = output.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // start moves past the LF before the break below, so headerBytes counts the blank line.
        // "A: b\r\n\r\nhi" gives headerBytes 8 and body "hi".
        start = lf < 0 ? output.size() : lf + 1;
        // An empty line ends the headers only when an LF follows it; without an ending, headerEnd
        // stays false and the body stays empty.
        if (line.isEmpty() && lf >= 0) {
            response.headerEnd = true;
            break;
        }
        if (nph && first) {
            first = false;
            response.statusText = line;
            const qsizetype blank = line.indexOf(' ');
            // readStatus gets the text after the first space, so "HTTP/1.0 404 Not Found" yields
            // 404.
            if (!line.startsWith("HTTP/") || blank < 0 || !readStatus(line.mid(blank + 1), &response.status, &response.reason))
                response.badStatus = true;
            continue;
        }
        first = false;
        // A continuation line is joined to the previous header with one space; before any header
        // exists it goes to the bad-line check.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !response.headers.isEmpty()) {
            response.headers.last().value += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
        // colon > 0 makes a line that starts with ':' or has no colon a bad line.
        if (name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), isTokenByte)) {
            response.badLines << line;
            continue;
        }
        response.headers << ResponseHeader{name, line.mid(colon + 1).trimmed()};
    }
    response.headerBytes = start;
    if (response.headerEnd)
        response.body = output.mid(start);

    if (!nph) {
        // Status wins over Location; a script sending only Location is answered as a redirect.
        if (response.hasHeader("Status")) {
            response.statusText = response.header("Status");
            if (!readStatus(response.statusText, &response.status, &response.reason))
                response.badStatus = true;
            else if (response.reason.isEmpty())
                response.reason = standardReason(response.status);
        } else if (response.hasHeader("Location")) {
            response.status = 302;
            response.reason = "Found";
        }
    }
    // What a server answers when it cannot use the headers.
    if (response.badStatus || !response.badLines.isEmpty() || !response.headerEnd) {
        // This replaces even a status that was read successfully, including an nph one.
        response.status = 500;
        response.reason = standardReason(500);
    }
    return response;
}

QByteArray bodyUtf8(const Response &response, QString *note)
{
    note->clear();
    const QByteArray type = response.mediaType();
    // Both tests must hold, so a non-text type whose body has no NUL byte is still passed on as
    // text.
    if (!isTextType(type) && response.body.contains('\0')) {
        constexpr qsizetype Shown = 4096;
        *note = QStringLiteral("%1 bytes of %2, not text: the first %3 shown as hex.")
                    .arg(response.body.size())
                    .arg(QString::fromLatin1(type))
                    .arg(qMin(Shown, response.body.size()));
        return hexDump(response.body.left(Shown)).toUtf8();
    }
    const QByteArray charset = response.charset();
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return response.body;
    // The decoder is looked up by the charset's name; a name Qt does not know leaves it invalid.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        *note = QStringLiteral("The charset \"%1\" is not known here: the body is shown as UTF-8.")
                    .arg(QString::fromLatin1(charset));
        return response.body;
    }
    return QString(decoder.decode(response.body)).toUtf8();
}

QString pageTitle(const QString &html)
{
    // The lazy group takes the first title. Attributes on the tag are allowed, and the dot option
    // lets a title span lines.
    static const QRegularExpression title(QStringLiteral("<title(?:\\s[^>]*)?>(.*?)</title\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    if (!match.hasMatch())
        return {};
    QString text = match.captured(1).simplified();
    // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" rather than "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace cgi
