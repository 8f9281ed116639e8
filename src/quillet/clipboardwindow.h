#pragma once

#include <QWidget>

class ClipboardEnhancer;
class ClipboardTextBox;
class QPushButton;

// The clipboard enhancer's main window (Form1): the primary and the alternate text on two tabs,
// with their copy, clear, refresh and close buttons. The boxes carry plain text only.
class ClipboardWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardWindow(ClipboardEnhancer &enhancer, QWidget *parent = nullptr);

    // Shows the texts held by the enhancer in the boxes.
    void showTexts();
    // Adds an "Options..." button: the way to the options window (and to ending the program)
    // where there is no tray icon to offer it.
    void offerOptions();

signals:
    // Either "Close" was pressed (or the desktop asked to close the window); the primary text
    // has been handed to the system clipboard if the user changed it.
    void closed();
    void optionsRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void closeWindow();

    ClipboardEnhancer &m_enhancer;
    ClipboardTextBox *m_primary = nullptr;
    ClipboardTextBox *m_alternate = nullptr;
    QPushButton *m_options = nullptr;
};
