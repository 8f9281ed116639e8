/*
 * Maps a link or form the Page view follows back to a workbench Request, or rejects it when it
 * points at something else. pathInfoOf decides whether the target names the script and yields the
 * path after it; followedRequest then fills in the method, query and fields from the Followed
 * record.
 */
#include "cgifollow.h"

#include <QFileInfo>

namespace cgi {

namespace {

// The path info of target when it names the script, else nothing.
std::optional<QString> pathInfoOf(const QUrl &target, const QString &scriptPath)
{
    const QString path = target.path(QUrl::FullyDecoded);
    const QString name = QFileInfo(scriptPath).fileName();
    // A file or scheme-less target is first matched against the full script path:
    // "/srv/form.pl/a/b" for script "/srv/form.pl" gives "/a/b".
    if (target.isLocalFile() || target.scheme().isEmpty()) {
        if (path == scriptPath)
            return QString();
        if (path.startsWith(scriptPath + QLatin1Char('/')))
            return path.mid(scriptPath.size());
    }
    // Another place that names the same script: "/cgi-bin/form.pl", "http://host/form.pl/more".
    const QString named = QLatin1Char('/') + name;
    // Otherwise a whole path segment equal to the script's file name counts: "/x/form.pl/more"
    // gives "/more", while "/x/myform.pl" matches neither test.
    const qsizetype at = path.indexOf(named + QLatin1Char('/'));
    if (at >= 0)
        return path.mid(at + named.size());
    if (path.endsWith(named))
        return QString();
    return std::nullopt;
}

} // namespace

QUrl scriptUrl(const QString &scriptPath)
{
    return QUrl::fromLocalFile(scriptPath);
}

std::optional<Request> followedRequest(const Followed &followed, const QString &scriptPath)
{
    if (scriptPath.isEmpty())
        return std::nullopt;
    const std::optional<QString> pathInfo = pathInfoOf(followed.target, scriptPath);
    if (!pathInfo)
        return std::nullopt;
    Request request;
    request.method = followed.method.toUpper();
    // A lower-case "post" becomes "POST" above; any method outside Methods falls back to GET.
    if (!Methods.contains(request.method))
        request.method = QStringLiteral("GET");
    request.pathInfo = *pathInfo;
    const QString query = followed.target.query(QUrl::FullyEncoded);
    const bool withBody = request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD");
    // A GET form replaces the action's query with its fields, as browsers do.
    if (!followed.isForm || withBody)
        request.queryString = query;
    // Fields come in name, value pairs; an odd trailing name has no value and is dropped.
    for (qsizetype i = 0; i + 1 < followed.fields.size(); i += 2)
        request.form << Field{followed.fields.at(i), followed.fields.at(i + 1)};
    if (followed.enctype.compare(QLatin1String("multipart/form-data"), Qt::CaseInsensitive) == 0)
        request.bodyKind = BodyKind::Multipart;
    return request;
}

} // namespace cgi
