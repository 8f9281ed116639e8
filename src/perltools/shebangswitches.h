#pragma once

#include <QStringList>
#include <QStringView>

// Reads a script's "#!" line the way perl does when it is started on the script, and returns
// the switches among -T -t -w -W -X found there, each once, in the order found ("-w", "-T"), for
// the command line that checks or runs the script: perl refuses a -T or -t on the "#!" line that
// is not also on its command line, and the others then hold from the start.
//
// As perl does: the line counts when it starts with "#!" and names perl ("perl -" or "perl", not
// "perl6"); the switches start at the first "-" after the word holding "perl" and its blanks, and
// go on over clusters separated by blanks ("-w -T", "-wT", "-wnl", "-l015w"). A switch that takes
// the rest of its cluster (-I/path, -F, -i, -x, -d:Mod) hides what that cluster holds; -M, -m, -e,
// -E or an unknown switch make perl stop with an error, so nothing after them counts. A tab, a
// line end (LF or CR LF) or a word not starting with "-" ends the switches. A line naming another
// interpreter ("#!/bin/sh") or no "#!" line gives nothing.
namespace shebang {

QStringList commandLineSwitches(QStringView firstLine);

} // namespace shebang
