#pragma once

#include "windowstate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The user-editable table (programs.map) that says how a program named in a command line
// is started on this desktop. Lines are "name = command [|| fallback ...]"; '#' starts a comment.
// Besides %D and %*, a command may hold the words %MAX(option) and %MIN(option), which become
// the option when the window is to be maximised or minimised and vanish otherwise, and
// %NEED(program), which vanishes but makes the alternative count only when that program exists.
// Lines it cannot use, and a file it cannot read, are kept as problems, so that a program that
// then fails to start can be told apart from one that is simply not installed.
class ProgramMap {
public:
    // The most a program map may hold; a larger file is refused, not read.
    static constexpr qint64 SizeLimit = 1024 * 1024;

    // source names the map in problem texts (its path, when it comes from a file).
    static ProgramMap parse(const QString &text, const QString &source = QStringLiteral("programs.map"));
    static ProgramMap load(const QString &path);

    // The command alternatives for a program name ("x.exe" and "x" are the same name), or
    // an empty list when the name is not mapped.
    QStringList alternatives(const QString &program) const;
    // "<source> line <n>" of the name's entry, for messages; "" when the name is not mapped.
    QString entryPlace(const QString &program) const;
    // What went wrong with the map that may explain why the program did not start: the file
    // could not be read, or a line that looks meant for this name could not be used. One
    // sentence each.
    QStringList problemsFor(const QString &program) const;

private:
    struct Entry {
        QStringList alternatives;
        qint64 line = 0;
    };
    struct Problem {
        QString name; // the program the line looks meant for; "" for the file as a whole
        QString text;
    };

    QString m_source;
    QHash<QString, Entry> m_entries;
    QList<Problem> m_problems;
};

struct ExpandedCommand {
    QStringList words; // the program, then its arguments
    QStringList needs; // programs named by %NEED(...)
};

// Expands one alternative: %D becomes the program folder, the word %* the given arguments (each
// one word), the window-state words their option or nothing, %NEED words move to needs.
ExpandedCommand expandCommand(const QString &alternative, const QString &programFolder,
                              const QStringList &arguments, WindowState state);
// The words of expandCommand for a normal window.
QStringList expandAlternative(const QString &alternative, const QString &programFolder,
                              const QStringList &arguments);
