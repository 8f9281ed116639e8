#pragma once

#include <QMainWindow>

#include <functional>

class Clipboard;
class QPlainTextEdit;

// The scratchpad (Scratch): a free text area beside the script. Its text lives as long as the
// window: Hide keeps it, File > Exit and the close box end the window and with it the text.
class ScratchpadWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Editor {
        // Replaces the script's selection by the text (Edit > Import Into Editor).
        std::function<void(const QString &)> importText;
        std::function<void(const QString &)> setHint;
    };
    ScratchpadWindow(Clipboard &clipboard, Editor editor, QWidget *parent = nullptr);

    QString text() const;
    // Replaces the whole text (the code wizard's result).
    void setText(const QString &text);
    // Replaces the selection, inserting at the caret when nothing is selected.
    void insertAtCaret(const QString &text);

    void cut();
    void copy();
    void paste();
    void importIntoEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clipboard &m_clipboard;
    Editor m_editor;
    QPlainTextEdit *m_text;
};
