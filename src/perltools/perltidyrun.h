#pragma once

#include "perlmessages.h"
#include "toolprocess.h"

#include "document/textfilecodec.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Tidy Script without widgets: the perltidy request for lines of the script, and what its result
// means for the text. perltidy reads standard input and writes standard output (-st), its
// messages to standard error (-se); nothing else goes on its command line, so its own search
// for the user's .perltidyrc (the working folder, the folders above it, the home folder, or
// PERLTIDY) decides the style. It runs in the script's folder (the home folder for an untitled
// script) and gets the lines in the bytes the saved script would hold: its encoding and its line
// ends. Its output is read back in the same encoding.
namespace perltidy {

struct Lines {
    QByteArray utf8Text;   // the lines as the control holds them (UTF-8, CR LF)
    TextFileFormat format; // the script's file format
    QString scriptPath;    // empty for an untitled script
    int firstLine = 1;     // the script line the lines start on, from 1
};

struct Run {
    ToolRequest request;
    TextFileFormat::Encoding encoding = TextFileFormat::Encoding::Utf8; // of the bytes perltidy gets, and of its output
    int firstLine = 1;
};

Run prepare(const Lines &lines);

struct Outcome {
    enum class Kind {
        Tidied,   // text holds the tidied lines
        Refused,  // perltidy reported errors: the text stays; messages name the script's lines
        Failed,   // perltidy did not run to its end; failure says why
    };
    Kind kind = Kind::Failed;
    QByteArray text;                         // Tidied: perltidy's output as the control holds text
    QList<perlmessages::Message> messages;   // Refused: in perltidy's order, lines of the script
    QString failure;
};

Outcome outcome(const Run &run, const ToolResult &result);

// perltidy's standard error as messages: "<stdin>:N: text" names line N; the lines of a block
// without a number (an unbalanced brace, with the quoted line " N: code" and its caret) make one
// message on the quoted line; the lines of a .perltidyrc error make one message with no line.
// Lines are counted from firstLine.
QList<perlmessages::Message> parseErrors(const QString &standardError, int firstLine);

} // namespace perltidy
