#pragma once

#include "execution/runcommands.h"
#include "perltools/runlinemap.h"
#include "perltools/runmessages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RichTextControl;
class UserFolders;

// Perl's messages (and those of the other tools that name the script's lines) as marks on the
// script: errors red and warnings amber in the margin, the lines underlined, the caret line's
// messages in the hint line. Each set of messages replaces the marks before it; a terminal run
// started on another script than the one now open leaves no marks. The marks move with edits,
// and so do the messages the hint line shows for them.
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

    // Messages that name the script's lines (from 1), as perltidy or perlcritic report them
    // on the text as it is now. Messages of other files (fromOtherFile) are not marked.
    void show(const QList<perlmessages::Message> &messages);
    // Messages about a run file of the text as it is now (check while typing, a CGI run),
    // mapped to the script's lines by map; those of other files are not marked.
    void showMapped(const QList<perlmessages::Message> &messages, const RunLineMap &map);

    void clear();
    // Caret to the start of the next (previous) marked line, round the script; its messages in
    // the hint line. "No error marks" when there are none.
    void next();
    void previous();

private:
    void showRun(const QList<perlmessages::Message> &messages);
    void caretMoved(int line);
    void go(int line);
    QString hintFor(int line);
    void showHint(const QString &hint);
    // Brings the marked lines of m_marked up to date after edits.
    void followEdits();

    // The messages of one marked line.
    struct MarkedLine {
        int line;       // where it stood when last looked up (from 0)
        int handle;     // of its mark, to find it again
        QStringList texts;
    };

    RichTextControl &m_text;
    RunMessages m_messages;
    Hooks m_hooks;
    QString m_runScript;            // the script the latest run was started on
    QList<MarkedLine> m_marked;     // in line order
    bool m_edited = false;          // the text changed since m_marked's lines were looked up
    int m_hintLine = -1;            // the marked line whose messages the hint line shows
    QString m_shownHint;            // what it shows for them
};
