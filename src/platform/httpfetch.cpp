#include "httpfetch.h"

#include <QEventLoop>
#include <QLocale>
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

QString sizeText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes);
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

// Takes the body as it comes, so that nothing but what was counted is held, and ends the
// transfer once the body is known to be larger than the limit.
class BodyCollector {
public:
    BodyCollector(QNetworkReply &reply, qint64 sizeLimit) : m_reply(reply), m_sizeLimit(sizeLimit) {}

    // The headers have come: a declared length above the limit ends the transfer at once.
    void headersArrived()
    {
        if (failedStatus())
            return; // the status is the reason then, whatever the body's size
        bool known = false;
        const qint64 declared = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > m_sizeLimit)
            refuse(QStringLiteral("The server's answer is %1; answers up to %2 can be fetched.")
                       .arg(sizeText(declared), sizeText(m_sizeLimit)));
    }

    void take()
    {
        if (!m_refusal.isEmpty())
            return;
        if (failedStatus()) {
            m_reply.readAll(); // an error page is not kept
            return;
        }
        const qint64 room = m_sizeLimit - m_body.size();
        if (m_reply.bytesAvailable() > room) {
            refuse(QStringLiteral("The server's answer is larger than %1, the most that can be fetched.")
                       .arg(sizeText(m_sizeLimit)));
            return;
        }
        m_body += m_reply.readAll();
    }

    QString refusal() const { return m_refusal; }
    QByteArray body() { return std::move(m_body); }

private:
    bool failedStatus() const
    {
        return m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
    }
    void refuse(const QString &reason)
    {
        m_refusal = reason;
        m_body = QByteArray();
        m_reply.abort();
    }

    QNetworkReply &m_reply;
    const qint64 m_sizeLimit;
    QByteArray m_body;
    QString m_refusal;
};

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType, QString (*undeclared)(const QByteArray &))
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = declaredInMeta(body);
    // Stateless: the body is complete, so a sequence cut off at its end becomes a replacement
    // character instead of being held back for bytes that never come.
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    if (charset.isEmpty() || !decoder.isValid())
        return undeclared(body);
    return decoder.decode(body);
}

NetworkHttpFetch::NetworkHttpFetch() = default;
NetworkHttpFetch::~NetworkHttpFetch() = default;

HttpFetch::Result NetworkHttpFetch::get(const QString &address, int timeoutMs, qint64 sizeLimit)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {false, {}, QStringLiteral("It is not a valid web address."), {}};

    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setProxyFactory(new DesktopProxies);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(m_manager->get(request));
    BodyCollector collector(*reply, sizeLimit);

    QEventLoop loop;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait up to 5 % early
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] { collector.headersArrived(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] { collector.take(); });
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
        return {false, {}, QStringLiteral("The fetch was interrupted."), {}};
    }
    if (!collector.refusal().isEmpty())
        return {false, {}, collector.refusal(), {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut || reply->error() != QNetworkReply::NoError || status >= 400)
        return {false, {}, reasonOf(*reply, timedOut, timeoutMs), {}};
    collector.take(); // what came with the end
    if (!collector.refusal().isEmpty())
        return {false, {}, collector.refusal(), {}};
    return {true, collector.body(), {}, reply->rawHeader("Content-Type")};
}
