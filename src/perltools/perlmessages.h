#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reads perl's standard error into the messages it holds, each with the file and line perl
// names, for marks in the script and a list of messages. Pure logic: no processes, no widgets.
//
// A message starts on a line that does not begin with a blank. The lines after it that begin
// with a blank belong to it (perl's hints such as "\t(Missing semicolon on previous line?)",
// Carp's stack frames), and so do the lines of a `near "…"` quotation that spans lines (the
// quotation ends at a line that ends with the closing quote). The text keeps the lines as perl
// printed them, with the line ends between them, without the final one.
//
// Perl's place forms, all at the end of the message's first line:
//   MESSAGE at FILE line N.
//   MESSAGE at FILE line N, <FH> line M.        (also "<FH> chunk M.")
//   MESSAGE at FILE line N during global destruction.
//   MESSAGE at FILE line N, near "TEXT"          (TEXT may run over several lines)
//   MESSAGE at FILE line N, at EOF               (also ", at end of line")
// FILE may hold blanks, may be "-" (standard input), "-e", "(eval N)" or a `#line` name. When a
// message holds " at " more than once, FILE is the one of the script's names that fits, else the
// text after the last " at ". A message without a place (a `die "…\n"`, anything the script
// printed itself) is kept with no file and line 0.
//
// Perl's summary lines ("FILE syntax OK", "FILE had compilation errors.", "FILE has too many
// errors.", "Execution of FILE aborted due to compilation errors.") are not messages; they only
// tell that compilation failed.
//
// Severity. When perl's exit status is 0 every message is a warning: perl went on after each.
// Otherwise a message is an error when
//   - it is the last message (the one perl ended with: a die, a croak, a fatal warning), or
//   - it has the form of one of perl's compilation errors ("syntax error", "Global symbol …
//     requires explicit package name", "Bareword "…" not allowed while "strict subs" in use",
//     "Can't locate", "Compilation failed in require", "BEGIN failed--compilation aborted",
//     "… not terminated", "Can't find string terminator", "Missing right curly", "Unmatched
//     right"), or
//   - a summary line below it says compilation failed and it does not have the form of one of
//     perl's warnings ("… found where operator expected", "Useless use of", "Use of …",
//     "Name … used only once", "Subroutine … redefined", ""my" variable … masks earlier
//     declaration", "… is deprecated", …);
// every other message is a warning (a runtime warning before the die, a warn of the script).
namespace perlmessages {

enum class Severity { Error, Warning };

struct Message {
    QString file;        // as perl names it; empty when the message names no place
    int line = 0;        // perl's line, from 1; 0 when the message names no place
    QString text;        // the whole message as perl printed it, without its final line end
    Severity severity = Severity::Warning;
    bool fromOtherFile = false; // names a file that is not one of the script's names
    int runawayStart = 0; // the line (in file) where perl suspects a runaway string starts; 0 if none

    bool operator==(const Message &other) const
    {
        return file == other.file && line == other.line && text == other.text
            && severity == other.severity && fromOtherFile == other.fromOtherFile
            && runawayStart == other.runawayStart;
    }
};

// The messages of perl's standard error text, in perl's order. scriptNames are the names under
// which perl may name the checked script (see RunLineMap::names()); a message naming another
// file is marked fromOtherFile. exitStatus is perl's exit status (any non-zero value for a perl
// ended by a signal).
QList<Message> parse(QStringView standardError, int exitStatus, const QStringList &scriptNames);

} // namespace perlmessages

Q_DECLARE_TYPEINFO(perlmessages::Message, Q_RELOCATABLE_TYPE);
