/*
 * Keeps each script's most recent workbench requests in a JSON file under the store's folder, one
 * file per script, named by the SHA-1 of the script's path. remember loads the list, moves the
 * request to the front, trims the list to Kept entries and writes it back. load reads the file
 * within a size limit, and fromJson rejects a file whose recorded script path differs. toObject
 * and fromObject convert a Request field by field, with the raw body in Base64 and the body kind
 * as a word.
 */
#include "cgirequeststore.h"

#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Ten requests with their raw bodies; a larger file is not ours to read.
constexpr qint64 FileLimit = qint64(16) << 20;

// Writes the word that bodyKindOf reads back; Form breaks out to the shared default so that every
// value of the enum has a name.
const char *bodyKindName(cgi::BodyKind kind)
{
    switch (kind) {
    case cgi::BodyKind::Multipart: return "multipart";
    case cgi::BodyKind::Raw: return "raw";
    case cgi::BodyKind::Form: break;
    }
    return "form";
}

// Any unknown or missing name reads back as Form.
cgi::BodyKind bodyKindOf(const QString &name)
{
    if (name == QLatin1String("multipart"))
        return cgi::BodyKind::Multipart;
    if (name == QLatin1String("raw"))
        return cgi::BodyKind::Raw;
    return cgi::BodyKind::Form;
}

QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

QStringList stringsOf(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

QJsonObject toObject(const cgi::Request &request)
{
    QJsonArray form;
    for (const cgi::Field &field : request.form)
        form << QJsonObject{{"name", field.name}, {"value", field.value}, {"file", field.filePath}};
    QJsonArray headers;
    for (const cgi::Header &header : request.headers)
        headers << QJsonObject{{"name", header.name}, {"value", header.value}};
    return QJsonObject{{"method", request.method},
                       {"pathInfo", request.pathInfo},
                       {"query", request.queryString},
                       {"form", form},
                       {"bodyKind", QLatin1String(bodyKindName(request.bodyKind))},
                       {"rawBody", QString::fromLatin1(request.rawBody.toBase64())},
                       {"rawContentType", request.rawContentType},
                       {"cookies", strings(request.cookies)},
                       {"headers", headers},
                       {"environment", strings(request.environment)}};
}

cgi::Request fromObject(const QJsonObject &object)
{
    cgi::Request request;
    const QString method = object.value("method").toString();
    // A method outside Methods, or a missing one, becomes GET, so a stored file can never yield an
    // unknown method.
    request.method = cgi::Methods.contains(method) ? method : QStringLiteral("GET");
    request.pathInfo = object.value("pathInfo").toString();
    request.queryString = object.value("query").toString();
    for (const QJsonValue &item : object.value("form").toArray()) {
        const QJsonObject field = item.toObject();
        request.form << cgi::Field{field.value("name").toString(), field.value("value").toString(),
                                   field.value("file").toString()};
    }
    request.bodyKind = bodyKindOf(object.value("bodyKind").toString());
    // Base64 keeps arbitrary body bytes intact inside JSON text.
    request.rawBody = QByteArray::fromBase64(object.value("rawBody").toString().toLatin1());
    request.rawContentType = object.value("rawContentType").toString();
    request.cookies = stringsOf(object.value("cookies"));
    for (const QJsonValue &item : object.value("headers").toArray()) {
        const QJsonObject header = item.toObject();
        request.headers << cgi::Header{header.value("name").toString(), header.value("value").toString()};
    }
    request.environment = stringsOf(object.value("environment"));
    return request;
}

} // namespace

QString CgiRequestStore::fileFor(const QString &scriptPath) const
{
    // The hex SHA-1 of the UTF-8 path is always 40 characters, so any script path gives a usable
    // file name.
    const QByteArray hash = QCryptographicHash::hash(scriptPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash) + QStringLiteral(".json"));
}

QByteArray CgiRequestStore::toJson(const QString &scriptPath, const QList<cgi::Request> &requests)
{
    QJsonArray list;
    for (const cgi::Request &request : requests)
        list << toObject(request);
    return QJsonDocument(QJsonObject{{"script", scriptPath}, {"requests", list}}).toJson(QJsonDocument::Compact);
}

QList<cgi::Request> CgiRequestStore::fromJson(const QByteArray &json, const QString &scriptPath)
{
    // JSON that cannot be parsed gives an empty object, whose script value does not match, so the
    // result is an empty list.
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    // Two paths with the same hash never share their requests.
    if (top.value("script").toString() != scriptPath)
        return {};
    QList<cgi::Request> requests;
    for (const QJsonValue &item : top.value("requests").toArray()) {
        // A file holding more than Kept requests yields only its first Kept, the most recent ones.
        if (requests.size() == Kept)
            break;
        requests << fromObject(item.toObject());
    }
    return requests;
}

QList<cgi::Request> CgiRequestStore::load(const QString &scriptPath) const
{
    // A missing or unreadable file, or one above the 16 MiB limit, counts as no requests.
    const FileBytes file = readRegularFile(fileFor(scriptPath), FileLimit);
    return file.ok ? fromJson(file.bytes, scriptPath) : QList<cgi::Request>();
}

bool CgiRequestStore::remember(const QString &scriptPath, const cgi::Request &request, QString *error) const
{
    QList<cgi::Request> requests = load(scriptPath);
    // An equal request is removed first, so sending one again moves it to the front instead of
    // listing it twice.
    requests.removeAll(request);
    requests.prepend(request);
    // The oldest requests sit at the end and are dropped once the list exceeds Kept.
    while (requests.size() > Kept)
        requests.removeLast();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(m_folder);
        return false;
    }
    // The whole list is rewritten each time; on a failed write the error names the file.
    const FileWriteResult written = writeWholeFile(fileFor(scriptPath), toJson(scriptPath, requests));
    if (!written.ok)
        *error = QStringLiteral("%1: %2").arg(fileFor(scriptPath), written.error);
    return written.ok;
}
