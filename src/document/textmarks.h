#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>

class QsciScintillaBase;
class RichTextControl;

// Marks on the text control's lines, for messages and debugging: symbols in a narrow margin left
// of the text (an error, a warning, a breakpoint, the debugger's position), a wavy underline over
// parts of the text, and a note shown under a line. They are Scintilla's markers, indicators and
// annotations, so they move with the text as it is edited, at no cost per key.
// Lines count from 0 as in getLineFromChar without wrapping; positions are the control's (UTF-16
// indexes, CR LF counting two). A line that does not exist takes no mark.
// A mark on a line that an edit removes moves to the line left in its place, joining any mark of
// its kind there. Replacing the whole text removes every mark, underline and note.
class TextMarks : public QObject {
    Q_OBJECT
public:
    enum Kind { Error = 0x1, Warning = 0x2, Breakpoint = 0x4, DebuggerPosition = 0x8 };
    Q_DECLARE_FLAGS(Kinds, Kind)
    static constexpr Kinds AllKinds = Kinds::fromInt(Error | Warning | Breakpoint | DebuggerPosition);

    // The control makes its own; others reach it through RichTextControl::marks().
    explicit TextMarks(RichTextControl &control);

    // A line holds at most one mark of each kind; adding it again changes nothing. The mark's
    // handle, for lineOfMark; -1 when nothing was added.
    int add(int line, Kind kind);
    // The line a mark stands on now (marks move with edits); -1 when it is gone. Looks through
    // all lines: for the rare case, not for every key.
    int lineOfMark(int handle) const;
    // The lines that hold a mark of one of kinds, in order.
    QList<int> markedLines(Kinds kinds) const;
    void remove(int line, Kind kind);
    void clear(Kinds kinds);
    Kinds kindsAt(int line) const;
    // The first line after `line` (before it, for previousLine) with a mark of one of kinds,
    // going on from the start (the end) when there is none up to the end (the start), so F8
    // walks round the messages: `line` itself when it holds the only one; -1 when none has one.
    int nextLine(int line, Kinds kinds) const;
    int previousLine(int line, Kinds kinds) const;

    // A wavy underline under the characters from `from` up to `to`.
    void underline(int from, int to);
    // The same under the whole of a line's text, without its line end.
    void underlineLine(int line);
    bool isUnderlined(int position) const;
    void clearUnderlines();

    // The note shown under a line, replacing the one it had; "" removes it.
    void annotate(int line, const QString &text);
    QString annotation(int line) const;
    void clearAnnotations();

    // Gives the notes their colours again after the control reset every style to its base font.
    void restyle();

signals:
    // The margin was clicked beside this line (a breakpoint's place).
    void marginClicked(int line);

private:
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    bool isLine(int line) const;
    void onMarginClick(int position, int modifiers, int margin);

    long sciLine(int line) const;

    const RichTextControl &m_text; // for its lines and positions
    QsciScintillaBase &m_control;
    int m_noteStyle = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TextMarks::Kinds)
