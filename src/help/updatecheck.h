#pragma once

#include <QString>

#include <functional>

class HttpFetch;
class Prompts;

// Help > Check For Update: fetches the published version text, compares it with the installed
// version and tells the user the outcome in the hint line or a message box. A failed fetch is
// told with its reason; a long reply is shown cut short.
class UpdateCheck {
public:
    static inline const QString Downloading = QStringLiteral("Downloading Information");
    static inline const QString WorkingCaption = QStringLiteral("Checking For Update...");
    static inline const QString NoAnswer = QStringLiteral("Unable To Connect!");
    static inline const QString TimeOutHint = QStringLiteral("Unable To Connect: Time Out");
    static inline const QString TimeOutMessage = QStringLiteral("Could Not Connect: Time Out");
    static constexpr int TimeoutMs = 20000;
    // A version text is a few bytes; a larger answer is no version file.
    static constexpr qint64 SizeLimit = 1024 * 1024;

    struct Hooks {
        std::function<void(const QString &)> setHint;
        // True before the fetch (show the working caption, lock the Help menu and the
        // text control), false after it, whatever its outcome.
        std::function<void(bool)> setBusy;
    };

    UpdateCheck(HttpFetch &http, Prompts &prompts, Hooks hooks);

    void run(const QString &address, const QString &installedVersion);

    static QString newerMessage(const QString &installed, const QString &published);
    static QString sameMessage();
    static QString unexpectedMessage(const QString &published);

private:
    void tell(const QString &text);

    HttpFetch &m_http;
    Prompts &m_prompts;
    Hooks m_hooks;
};
