#include "perlcriticrun.h"

#include "scriptbytes.h"

#include <cstring>
#include <limits>

namespace perlcritic {

namespace {

// The number at the start of text up to the colon at *end, or -1.
int numberUpTo(const char *&p, const char *end)
{
    int value = 0;
    const char *start = p;
    while (p < end && *p >= '0' && *p <= '9' && p - start < 9)
        value = value * 10 + (*p++ - '0');
    if (p == start || p == end || *p != ':')
        return -1;
    ++p;
    return value;
}

} // namespace

ToolRequest request(const QByteArray &bytes, const QString &scriptPath, int severity)
{
    ToolRequest request;
    request.program = QStringLiteral("perlcritic");
    request.debianPackage = QStringLiteral("libperl-critic-perl");
    request.arguments = {QStringLiteral("--verbose"), QStringLiteral("%l:%c:%s:%p:%m\\n"),
                         QStringLiteral("--severity"), QString::number(qBound(Brutal, severity, Gentle)),
                         QStringLiteral("-")};
    request.standardInput = bytes;
    // perlcritic's time goes with the lines: 30 s, and 30 s more for each thousand lines (a
    // script of 5,000 lines took it 95 s of processor time at severity 1).
    request.timeoutMs = int(qMin<qint64>(30000 + qint64(bytes.count('\n')) * 30, std::numeric_limits<int>::max()));
    request.workingFolder = toolFolder(scriptPath);
    // A violation a line: a long script at severity 1 gives tens of thousands.
    request.outputCap = 64 << 20;
    request.errorCap = 256 << 10;
    return request;
}

QList<perlmessages::Message> parseViolations(const QByteArray &standardOutput)
{
    QList<perlmessages::Message> messages;
    const char *p = standardOutput.constData();
    const char *const end = p + standardOutput.size();
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char *field = p;
        const int line = numberUpTo(field, lineEnd);
        const int column = line > 0 ? numberUpTo(field, lineEnd) : -1;
        const int severity = column >= 0 ? numberUpTo(field, lineEnd) : -1;
        // The policy is words joined by "::"; the message follows the first lone ':'.
        const char *policyEnd = field;
        while (policyEnd < lineEnd && (*policyEnd != ':' || (policyEnd + 1 < lineEnd && policyEnd[1] == ':'))) {
            policyEnd += *policyEnd == ':' ? 2 : 1;
        }
        if (severity >= 1 && policyEnd > field && policyEnd < lineEnd) {
            const QString policy = QString::fromUtf8(field, policyEnd - field);
            const QString text = QString::fromUtf8(policyEnd + 1, lineEnd - policyEnd - 1).trimmed();
            messages.append({QString(), line,
                             QStringLiteral("Perl::Critic %1 (severity %2): %3").arg(policy).arg(severity).arg(text),
                             perlmessages::Severity::Warning});
        }
        p = lineEnd + 1;
    }
    return messages;
}

Outcome outcome(const ToolResult &result, int severity)
{
    Outcome outcome;
    // perlcritic's exit status: 0 no violations, 2 violations, anything else a fault (a profile
    // it cannot read, nothing to critique).
    if (!result.exited()) {
        outcome.summary = QStringLiteral("Perl::Critic: %1").arg(result.failure);
        return outcome;
    }
    if (result.exitCode != 0 && result.exitCode != 2) {
        const QString said = QString::fromUtf8(result.standardError).trimmed().section(QLatin1Char('\n'), 0, 0);
        outcome.summary = QStringLiteral("Perl::Critic: %1")
                              .arg(said.isEmpty() ? QStringLiteral("perlcritic ended with exit status %1").arg(result.exitCode) : said);
        return outcome;
    }
    outcome.ran = true;
    outcome.messages = parseViolations(result.standardOutput);
    const qsizetype count = outcome.messages.size();
    outcome.summary = count == 0 ? QStringLiteral("Perl::Critic: source OK")
                                 : QStringLiteral("Perl::Critic: %1 %2 at severity %3")
                                       .arg(count)
                                       .arg(count == 1 ? QStringLiteral("violation") : QStringLiteral("violations"))
                                       .arg(severity);
    if (result.outputCut)
        outcome.summary += QStringLiteral(" (more were cut off)");
    return outcome;
}

} // namespace perlcritic
