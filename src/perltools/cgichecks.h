#pragma once

#include "cgiresponse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The faults a web server on Linux would find in a CGI run, each as one line for the top of the
// workbench's Headers view. Pure logic.
namespace cgi {

struct RunFacts {
    QString firstLine;          // the script's first line, without its line end
    bool savedWithCrLf = false; // the script's file holds CR LF line ends
    QByteArray standardOutput;
    QByteArray standardError;
    Response response;          // standardOutput parsed
    // Whether a program file exists and may be run at that absolute path.
    std::function<bool(const QString &)> runnable;
    // The absolute path of a program name on PATH; empty when there is none.
    std::function<QString(const QString &)> onPath;
};

QStringList serverChecks(const RunFacts &facts);

} // namespace cgi
