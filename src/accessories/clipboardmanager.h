#pragma once

#include <QWidget>

class Clipboard;
class QPlainTextEdit;

// The clipboard manager (Form1): the system clipboard's text as the primary text beside an
// alternate text kept while the window lives. Its buttons only hide it; Close hands the
// primary text back to the system clipboard.
class ClipboardManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardManagerWindow(Clipboard &clipboard, QWidget *parent = nullptr);

    // Reloads the primary text from the system clipboard and shows the window.
    void open();

    QString primaryText() const;
    QString alternateText() const;

private:
    void closeToClipboard();

    Clipboard &m_clipboard;
    QPlainTextEdit *m_primary;
    QPlainTextEdit *m_alternate;
};
