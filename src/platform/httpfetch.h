#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QNetworkAccessManager;

// Fetches a web address as text and waits for the answer.
class HttpFetch {
public:
    struct Result {
        bool ok = false;
        QString text;  // the body, decoded by its declared character set (UTF-8 when none)
        QString error; // when not ok: why, in a sentence the user can be shown
    };

    virtual ~HttpFetch() = default;
    // Follows redirects. Fails on a bad address, no connection, an HTTP error status, or no
    // complete answer within timeoutMs.
    virtual Result get(const QString &address, int timeoutMs) = 0;
};

// Fetches through QNetworkAccessManager (proxies as the desktop sets them). While it waits, a
// local event loop keeps windows painting but takes no keyboard or mouse input.
class NetworkHttpFetch : public HttpFetch {
public:
    NetworkHttpFetch();
    ~NetworkHttpFetch() override;
    Result get(const QString &address, int timeoutMs) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager; // made on first use
};

// A body's text: by the charset of the Content-Type header, else by the charset a <meta> tag
// near its start declares, else UTF-8. An unknown charset name counts as none.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);
