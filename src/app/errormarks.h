#pragma once

#include "execution/runcommands.h"
#include "perltools/runlinemap.h"
#include "perltools/runmessages.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RichTextControl;
class UserFolders;

// Perl's messages from the runs, debugs and checks in a terminal, as marks on the script: errors
// red and warnings amber in the margin, the lines underlined, the caret line's messages in the
// hint line. The marks of a run replace those of the one before; a run started on another
// script than the one now open leaves no marks.
class ErrorMarks : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> currentFile;            // the script's path
        std::function<void(const QString &)> setHint;    // the hint line
    };
    ErrorMarks(RichTextControl &text, const UserFolders &folders, Hooks hooks, QObject *parent);

    // For RunCommands::Hooks::runStarting: the companion's environment entry; none, and one hint,
    // when the messages cannot be collected (the terminal run is the same).
    QStringList runStarting(const RunCommands::RunStart &run);

    // The messages of a check of the text as it is now (check while typing): they replace the
    // marks, whichever script the last run was started on.
    void showChecked(const QList<perlmessages::Message> &messages, const RunLineMap &map);

    void clear();
    // Caret to the start of the next (previous) marked line, round the script; its messages in
    // the hint line. "No error marks" when there are none.
    void next();
    void previous();

private:
    void showRun(const QList<perlmessages::Message> &messages);
    // messages: with the script's lines
    void show(const QList<perlmessages::Message> &messages);
    void caretMoved(int line);
    void go(int line);
    QString hintFor(int line) const;

    RichTextControl &m_text;
    RunMessages m_messages;
    Hooks m_hooks;
    QString m_runScript;          // the script the latest run was started on
    QMap<int, QStringList> m_texts; // the messages of each marked line (from 0)
    int m_hintLine = -1;          // the marked line whose messages the hint line shows
};
