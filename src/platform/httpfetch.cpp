#include "httpfetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace {

class DesktopProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

QByteArray charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression parameter(QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
                                              QRegularExpression::CaseInsensitiveOption);
    return parameter.match(QString::fromLatin1(contentType)).captured(1).toLatin1();
}

QByteArray declaredInMeta(const QByteArray &body)
{
    // Pages declare it in their head; the first kilobytes hold that.
    static const QRegularExpression meta(QStringLiteral(R"(<meta\b[^>]*\bcharset\s*=\s*["']?\s*([-\w.:]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    return meta.match(QString::fromLatin1(body.left(4096))).captured(1).toLatin1();
}

QString reasonOf(QNetworkReply &reply, bool timedOut, int timeoutMs)
{
    if (timedOut)
        return QStringLiteral("The server sent no complete answer within %1 s.").arg(timeoutMs / 1000.0);
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString phrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return phrase.isEmpty() ? QStringLiteral("The server answered with HTTP status %1.").arg(status)
                                : QStringLiteral("The server answered with HTTP status %1 (%2).").arg(status).arg(phrase);
    }
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The server refused the connection.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The server was not found.");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("The address redirects too many times.");
    default:
        return reply.errorString() + QLatin1Char('.');
    }
}

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = declaredInMeta(body);
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

NetworkHttpFetch::NetworkHttpFetch() = default;
NetworkHttpFetch::~NetworkHttpFetch() = default;

HttpFetch::Result NetworkHttpFetch::get(const QString &address, int timeoutMs)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {false, {}, QStringLiteral("It is not a valid web address.")};

    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setProxyFactory(new DesktopProxies);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(m_manager->get(request));

    QEventLoop loop;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(timeoutMs);
        // No input while waiting: a click could start a second fetch or close the window
        // that waits. Paints and timers go on.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!reply->isFinished()) {
        // The loop was ended from outside (the program is ending): nothing complete came.
        reply->abort();
        return {false, {}, QStringLiteral("The fetch was interrupted.")};
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut || reply->error() != QNetworkReply::NoError || status >= 400)
        return {false, {}, reasonOf(*reply, timedOut, timeoutMs)};
    return {true, decodeBody(reply->readAll(), reply->rawHeader("Content-Type")), {}};
}
