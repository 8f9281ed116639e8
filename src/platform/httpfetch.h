#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QNetworkAccessManager;

// Fetches a web address and waits for the answer.
class HttpFetch {
public:
    struct Result {
        bool ok = false;
        QByteArray body;        // as the server sent it (a transfer compression undone)
        QString error;          // when not ok: why, in a sentence the user can be shown
        QByteArray contentType; // the Content-Type header, for decodeBody
    };

    virtual ~HttpFetch() = default;
    // Follows redirects. Fails on a bad address, no connection, an HTTP error status, no
    // complete answer within timeoutMs, or a body larger than sizeLimit bytes: one whose
    // Content-Length says so fails before it comes, any other as soon as it grows past it.
    virtual Result get(const QString &address, int timeoutMs, qint64 sizeLimit) = 0;
};

// Fetches through QNetworkAccessManager (proxies as the desktop sets them). While it waits, a
// local event loop keeps windows painting but takes no keyboard or mouse input.
class NetworkHttpFetch : public HttpFetch {
public:
    NetworkHttpFetch();
    ~NetworkHttpFetch() override;
    Result get(const QString &address, int timeoutMs, qint64 sizeLimit) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager; // made on first use
};

// A body's text: by the charset of the Content-Type header, else by the charset a <meta> tag
// near its start declares. A body that declares none, or one unknown here, is decoded by
// `undeclared` (the caller's rule for text of unknown encoding).
QString decodeBody(const QByteArray &body, const QByteArray &contentType, QString (*undeclared)(const QByteArray &));
