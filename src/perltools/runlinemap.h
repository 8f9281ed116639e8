#pragma once

#include "execution/runfile.h"

#include <QString>
#include <QStringList>

#include <optional>

// Maps the places perl names while checking or running a run file (the whole text, the
// selection, or the text up to the caret; see execution/runfile.h) to lines of the script in the
// editor. Lines are counted from 1 on both sides.
class RunLineMap {
public:
    // scope: what the run file holds. firstLine: the script line the run file's first line comes
    // from (the selection's first line for SelectedText; 1 otherwise). lineCount: how many lines
    // the run file holds (at least 1). names: how perl may name the run file in its messages:
    // its absolute path, the name the command line gave it ("VMR.ab12cd.TMP"), "-" when it came
    // on standard input, the name a `#line 1 "NAME"` at its top gives it.
    RunLineMap(runfile::Scope scope, int firstLine, int lineCount, const QStringList &names);

    const QStringList &names() const { return m_names; }
    bool namesRunFile(const QString &file) const { return m_names.contains(file); }

    // The script line of perl's line in file; nothing when file is not the run file (a module,
    // an "(eval N)", another script). Lines past either end of the run file's text go to its
    // first or last line.
    std::optional<int> scriptLine(const QString &file, int line) const;

private:
    int m_offset;
    int m_lineCount;
    QStringList m_names;
};
