/*
 * Runs one update check: a hint, a busy mark around a blocking HTTP fetch, then the reply decoded,
 * trimmed and compared with the installed version. A failed fetch gives a hint and a message with
 * its reason, an empty reply only the NoAnswer hint, and each version order a message from the
 * static text helpers. Those helpers cut the published text to 200 characters, so a stray web page
 * never floods the box.
 */
#include "updatecheck.h"

#include "document/textfilecodec.h"
#include "platform/httpfetch.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "versioncompare.h"

#include <QCoreApplication>

UpdateCheck::UpdateCheck(HttpFetch &http, Prompts &prompts, Hooks hooks)
    : m_http(http), m_prompts(prompts), m_hooks(std::move(hooks))
{
}

namespace {
// A reply is shown only as far as a version text could go: a whole web page in a message box
// would fill the screen and take seconds to lay out.
QString shown(const QString &published)
{
    constexpr int Longest = 200;
    // A reply of 250 characters shows its first 200 and an ellipsis; one of 200 or fewer is shown
    // whole.
    return published.size() <= Longest ? published : published.left(Longest) + QStringLiteral("\u2026");
}
} // namespace

QString UpdateCheck::newerMessage(const QString &installed, const QString &published)
{
    return QStringLiteral("A newer version of VMR is available.  The version installed on this machine is ") + installed
        + QStringLiteral(" -- The current available version is ") + shown(published);
}

QString UpdateCheck::sameMessage()
{
    return QStringLiteral("You are using the most recent release of VMR.  No Upgrade Available");
}

QString UpdateCheck::unexpectedMessage(const QString &published)
{
    return QStringLiteral("The update server answered with an unexpected version text: ") + shown(published);
}

void UpdateCheck::tell(const QString &text)
{
    m_prompts.message({text, usertexts::ProgramTitle, Prompts::Icon::None, QMessageBox::Ok});
}

void UpdateCheck::run(const QString &address, const QString &installedVersion)
{
    // The hint must be painted before the fetch blocks the event loop.
    QCoreApplication::processEvents();
    m_hooks.setHint(Downloading);
    m_hooks.setBusy(true);
    const HttpFetch::Result answer = m_http.get(address, TimeoutMs, SizeLimit);
    // Busy ends before any outcome is handled, so no failure path below leaves the caller marked
    // busy.
    m_hooks.setBusy(false);

    if (!answer.ok) {
        m_hooks.setHint(TimeOutHint);
        tell(usertexts::withReason(TimeOutMessage, answer.error));
        return;
    }
    const QString published = decodeBody(answer.body, answer.contentType, TextFileCodec::decodeCharacters).trimmed();
    // An empty reply, after trimming, sets only the hint; no message box appears.
    if (published.isEmpty()) {
        m_hooks.setHint(NoAnswer);
        return;
    }
    switch (compareVersions(installedVersion, published)) {
    case VersionOrder::Newer:
        tell(newerMessage(installedVersion, published));
        break;
    case VersionOrder::Same:
        tell(sameMessage());
        break;
    // A published version older than the installed one is no upgrade either, so it is told like an
    // unreadable answer.
    case VersionOrder::Older:
    case VersionOrder::Unreadable:
        tell(unexpectedMessage(published));
        break;
    }
}
