/*
 * Builds the perltidy request for some lines of the script and reads perltidy's result back as
 * tidied text or as messages. prepare encodes the lines the way the saved script would hold them
 * and sizes the timeout and output cap from those bytes. outcome reads the ToolResult against that
 * same Run. It decodes standard output in the Run's encoding, or it hands standard error to
 * parseErrors, which shifts perltidy's line numbers by the Run's firstLine.
 */
#include "perltidyrun.h"

#include "scriptbytes.h"

#include <QRegularExpression>

namespace perltidy {

namespace {

perlmessages::Message message(int line, const QString &text)
{
    return {QString(), line, text, perlmessages::Severity::Error};
}

} // namespace

Run prepare(const Lines &lines)
{
    Run run;
    // SavedScriptBytes::of falls back to UTF-8 when the format's encoding cannot hold the text, so
    // run keeps the encoding that was used, not the one in lines.format.
    const SavedScriptBytes input = SavedScriptBytes::of(lines.utf8Text, lines.format);
    run.encoding = input.encoding;
    run.firstLine = lines.firstLine;
    run.request.program = QStringLiteral("perltidy");
    run.request.debianPackage = QStringLiteral("perltidy");
    run.request.arguments = {QStringLiteral("-st"), QStringLiteral("-se")};
    run.request.standardInput = input.bytes;
    run.request.timeoutMs = toolTimeoutMs(input.bytes.size());
    run.request.workingFolder = toolFolder(lines.scriptPath);
    // The whole tidied script comes back on standard output; messages are a few lines.
    run.request.outputCap = qMax<qint64>(64 << 20, 4 * run.request.standardInput.size());
    run.request.errorCap = 256 << 10;
    return run;
}

QList<perlmessages::Message> parseErrors(const QString &standardError, int firstLine)
{
    // numbered matches "<stdin>:12: text" and drops one blank after the colon; quoted matches a
    // block line that starts " 12: ".
    static const QRegularExpression numbered(QStringLiteral("^<stdin>:(\\d+):\\s?(.*)$"));
    static const QRegularExpression quoted(QStringLiteral("^ (\\d+): "));
    const QLatin1String stdinPrefix("<stdin>:");
    QList<perlmessages::Message> messages;
    QStringList block;
    int blockLine = 0;
    const auto endBlock = [&] {
        // Trailing blank lines are dropped. blockLine stays 0 when no line of the block quoted a
        // number, and it is reset so that the next block starts afresh.
        while (!block.isEmpty() && block.last().trimmed().isEmpty())
            block.removeLast();
        if (!block.isEmpty())
            messages.append(message(blockLine, block.join(QLatin1Char('\n'))));
        block.clear();
        blockLine = 0;
    };
    const auto lineOf = [firstLine](const QString &number) { return number.toInt() + firstLine - 1; };
    for (const QString &line : standardError.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch()) {
            // A numbered line ends any block under way, so it never becomes part of a block.
            endBlock();
            // Advice about perltidy's own log file, not about the script.
            if (!match.captured(2).startsWith(QLatin1String("To save a full .LOG file")))
                messages.append(message(lineOf(match.captured(1)), match.captured(2)));
            continue;
        }
        const bool fromStdin = line.startsWith(stdinPrefix);
        QString text = fromStdin ? line.mid(stdinPrefix.size()) : line;
        // Blank lines and the "Error Output Stream" banner separate blocks.
        if (text.trimmed().isEmpty() || text.trimmed().endsWith(QLatin1String("Error Output Stream"))) {
            endBlock();
            continue;
        }
        // Only the first quoted number names the block's line: " 7: if ($x) {" gives 7 + firstLine
        // - 1.
        if (const QRegularExpressionMatch match = quoted.match(text); match.hasMatch() && blockLine == 0)
            blockLine = lineOf(match.captured(1));
        // This drops the blank that follows the stripped "<stdin>:" prefix.
        if (fromStdin && text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        block << text;
    }
    endBlock();
    return messages;
}

Outcome outcome(const Run &run, const ToolResult &result)
{
    Outcome outcome;
    // A run that did not end with an exit status keeps kind Failed and the result's reason.
    if (!result.exited()) {
        outcome.failure = result.failure;
        return outcome;
    }
    // perltidy's exit status is 0 when it formatted without complaint; after errors (1: its
    // options, 2: the script) it writes the text as it got it, or half-formatted.
    if (result.exitCode == 0 && !result.outputCut) {
        outcome.kind = Outcome::Kind::Tidied;
        outcome.text = SavedScriptBytes::toText(result.standardOutput, run.encoding);
        return outcome;
    }
    outcome.kind = Outcome::Kind::Refused;
    outcome.messages = parseErrors(QString::fromUtf8(result.standardError), run.firstLine);
    // When standard error held nothing usable, one message with no line still says why the text
    // stayed.
    if (outcome.messages.isEmpty()) {
        const QString why = result.outputCut ? QStringLiteral("its output was larger than expected")
                                             : QStringLiteral("it ended with exit status %1").arg(result.exitCode);
        outcome.messages.append(message(0, QStringLiteral("perltidy failed: %1").arg(why)));
    }
    return outcome;
}

} // namespace perltidy
