#pragma once

#include <QWidget>

class Clipboard;
class ClipboardTextBox;

// The clipboard manager (Form1): the system clipboard's text as the primary text beside an
// alternate text kept while the window lives. Its buttons only hide it; Close hands a primary
// text the user changed (typed, cleared or brought back from the alternate) to the system
// clipboard.
class ClipboardManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardManagerWindow(Clipboard &clipboard, QWidget *parent = nullptr);

    // Reloads the primary text from the system clipboard and shows the window.
    void open();

    QString primaryText() const;
    QString alternateText() const;

private:
    void changePrimary(const QString &text);
    void closeToClipboard();

    Clipboard &m_clipboard;
    ClipboardTextBox *m_primary;
    ClipboardTextBox *m_alternate;
    bool m_primaryChanged = false;
};
