/*
 * Predicts, from one local CGI run, the faults a Linux web server would report, each as a line the
 * user can read. serverChecks first inspects the script's #! line through interpreterOf, which
 * splits it into the interpreter program and, for an env launch, the name env looks up. It then
 * reads the raw output streams and the parsed Response. Whether a program exists is asked through
 * the caller's runnable and onPath functions, so the checks never touch the file system
 * themselves.
 */
#include "cgichecks.h"

#include <QRegularExpression>

namespace cgi {

namespace {

// The interpreter of a "#!" line and, for "/usr/bin/env NAME", the name env looks up.
struct Interpreter {
    QString program;
    QString viaEnv;
};

Interpreter interpreterOf(const QString &firstLine)
{
    if (!firstLine.startsWith(QLatin1String("#!")))
        return {};
    QString rest = firstLine.mid(2);
    // A CR left by CR LF line ends would otherwise stick to the last word, as in
    // "/usr/bin/perl\r".
    if (rest.endsWith(u'\r'))
        rest.chop(1);
    const QStringList words = rest.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    Interpreter interpreter{words.first(), {}};
    // For "#!/usr/bin/env -S perl -w" the words are "/usr/bin/env", "-S", "perl", "-w": options
    // and NAME=value assignments are skipped, so viaEnv becomes "perl".
    if (interpreter.program.endsWith(QLatin1String("/env"))) {
        for (qsizetype i = 1; i < words.size(); ++i) {
            if (!words.at(i).startsWith(u'-') && !words.at(i).contains(u'=')) {
                interpreter.viaEnv = words.at(i);
                break;
            }
        }
    }
    return interpreter;
}

QString shown(const QByteArray &line)
{
    // Keeps a quoted line short: a 100-byte line shows its first 80 bytes followed by "...".
    constexpr qsizetype Limit = 80;
    const QString text = QString::fromUtf8(line.left(Limit));
    return line.size() > Limit ? text + QStringLiteral("...") : text;
}

} // namespace

QStringList serverChecks(const RunFacts &facts)
{
    QStringList lines;
    const Response &response = facts.response;

    if (facts.firstLine.startsWith(QLatin1String("#!"))) {
        if (facts.savedWithCrLf || facts.firstLine.endsWith(u'\r'))
            lines << QStringLiteral("The #! line ends in a carriage return (CR LF line ends): a Linux server cannot start "
                                    "the script. Save it with LF line ends.");
        const Interpreter interpreter = interpreterOf(facts.firstLine);
        // The missing-interpreter line takes precedence: with else-if, the PATH lookup is reported
        // only when the named program itself exists.
        if (!interpreter.program.isEmpty() && !facts.runnable(interpreter.program))
            lines << QStringLiteral("The #! line names %1, which does not exist on this machine: a server here cannot "
                                    "start the script.")
                         .arg(interpreter.program);
        else if (!interpreter.viaEnv.isEmpty() && facts.onPath(interpreter.viaEnv).isEmpty())
            lines << QStringLiteral("The #! line runs \"%1\" through env, and there is no %1 on the PATH.")
                         .arg(interpreter.viaEnv);
    }

    if (response.nph)
        lines << QStringLiteral("nph- script: its output is the whole HTTP response, read as such.");

    // With no output at all, the header checks below would only repeat the same 500, so the list
    // ends here.
    if (facts.standardOutput.isEmpty()) {
        lines << (facts.standardError.isEmpty()
                      ? QStringLiteral("The script wrote nothing: the server answers 500 (Premature end of script headers).")
                      : QStringLiteral("The script wrote only to standard error: the server answers 500 (Premature end "
                                       "of script headers), and the text goes to its error log."));
        return lines;
    }

    // The status is judged by the mode: nph output must open with an HTTP status line, while other
    // output is checked below for a Status header that is a number.
    if (response.nph && response.badStatus)
        lines << QStringLiteral("The first line \"%1\" is no HTTP status line (HTTP/1.1 200 OK): the browser gets "
                                "a broken response.")
                     .arg(shown(response.statusText));
    for (const QByteArray &line : response.badLines)
        lines << QStringLiteral("Malformed header \"%1\" (output before the headers?): the server answers 500.")
                     .arg(shown(line));
    if (!response.headerEnd)
        lines << QStringLiteral("No blank line after the headers: the server answers 500 (Premature end of script "
                                "headers).");
    if (!response.nph && response.badStatus)
        lines << QStringLiteral("Status: \"%1\" is not a number: the server answers 500.").arg(shown(response.statusText));
    // Output that is not nph needs at least one of these three headers; nph output is passed
    // through as the whole response, so the rule does not apply to it.
    if (!response.nph && !response.hasHeader("Content-Type") && !response.hasHeader("Location")
        && !response.hasHeader("Status"))
        lines << QStringLiteral("Neither Content-Type nor Location nor Status among the headers: the server answers 500.");
    return lines;
}

} // namespace cgi
