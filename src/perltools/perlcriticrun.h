#pragma once

#include "perlmessages.h"
#include "toolprocess.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Critique Script without widgets: the perlcritic request for the script's unsaved text, and its
// violations as messages. perlcritic reads the text on standard input and prints one violation
// a line in the form asked for with --verbose; the user's profile (~/.perlcriticrc, a
// .perlcriticrc in the script's folder, or PERLCRITIC) is left to perlcritic, which runs in the
// script's folder (the home folder for an untitled script).
namespace perlcritic {

// Severity 5 reports only the gravest violations, 1 every one.
constexpr int Gentle = 5;
constexpr int Brutal = 1;

// bytes: the text as the saved script would hold it.
ToolRequest request(const QByteArray &bytes, const QString &scriptPath, int severity);

struct Outcome {
    bool ran = false;                      // perlcritic judged the text
    QList<perlmessages::Message> messages; // one warning per violation, naming its policy
    QString summary;                       // for the hint line
};

Outcome outcome(const ToolResult &result, int severity);

// The violations of perlcritic's standard output (lines "line:column:severity:policy:message");
// other lines ("source OK") are not violations.
QList<perlmessages::Message> parseViolations(const QByteArray &standardOutput);

} // namespace perlcritic
