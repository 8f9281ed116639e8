#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

// A box that shows a clipboard text and keeps it exactly as given: the text widget alone would
// hand back CR LF as LF, a non-breaking space as a space and U+2028 as a line break. Only the
// user's own typing counts as an edit. A text longer than ShownLimit characters, or with a line
// longer than LineLimit (the widget lays out an unbroken line in time that grows with the square
// of its length), is shown only up to there, read-only, with a note saying so: a huge clipboard
// neither freezes the window nor can come back cut short.
class ClipboardTextBox : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype ShownLimit = 1 << 20;
    static constexpr qsizetype LineLimit = 1 << 14;

    // The part of text the box shows.
    static QString shownPart(const QString &text);

    // boxName: the objectName of the text widget inside.
    explicit ClipboardTextBox(const QString &boxName, QWidget *parent = nullptr);

    // Shows text without counting it as an edit. A box that already holds it is left alone, so
    // its caret and undo stay where the user left them.
    void setText(const QString &text);
    // The text held: the last one set, or the user's edit of it.
    QString text() const { return m_text; }
    // The text widget, for the window's own settings (wrapping, scroll bars, focus).
    QPlainTextEdit *editor() const { return m_box; }

signals:
    // The user changed the text; text is the new text, with line ends in the style of the text
    // that was set.
    void edited(const QString &text);

private:
    void takeEdit();

    QPlainTextEdit *m_box = nullptr;
    QLabel *m_note = nullptr;
    QString m_text;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_setting = false;
};
