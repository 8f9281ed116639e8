#pragma once

#include <QWidget>

class ClipboardEnhancer;
class QPlainTextEdit;

// The clipboard enhancer's main window (Form1): the primary and the alternate text on two tabs,
// with their copy, clear, refresh and close buttons. The boxes carry plain text only.
class ClipboardWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardWindow(ClipboardEnhancer &enhancer, QWidget *parent = nullptr);

    // Shows the texts held by the enhancer in the boxes.
    void showTexts();

signals:
    // Either "Close" was pressed (or the desktop asked to close the window); the primary text
    // has been handed to the system clipboard.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void closeWindow();

    ClipboardEnhancer &m_enhancer;
    QPlainTextEdit *m_primary = nullptr;
    QPlainTextEdit *m_alternate = nullptr;
};
