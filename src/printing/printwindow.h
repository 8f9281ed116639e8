#pragma once

#include <QDialog>

#include <functional>

class Printer;
class Prompts;
class QLabel;
class QPrinter;
class QPushButton;
class QStatusBar;
class QsciScintillaBase;

// The print window (PrintWin): names the printer and the script and prints the script as the
// text control shows it. The names are read when the window is first shown and again after
// Cancel; a print only hides the window, so the names of that loading stay. Without a printer
// it prints to a PDF file the user names; a job that fails says why and the window stays. Its
// messages and dialogs are owned by this window, so they open above it.
class PrintWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Done = QStringLiteral("Printing Done");

    PrintWindow(Printer &printer, Prompts &prompts, QsciScintillaBase &text, std::function<QString()> currentFile,
                QWidget *parent);

    // Shows the window above all others, reading the names first when due.
    void open();
    void print();

protected:
    void reject() override; // Cancel and Esc

private:
    void setStatus(const QString &text);
    void setButtonsEnabled(bool enabled);
    // The printer's device, or a PDF file's when there is no printer; null when the user
    // cancelled the file's name.
    QPrinter *chooseDevice();
    void finish(const QString &status);

    Printer &m_printer;
    Prompts &m_prompts;
    QsciScintillaBase &m_text;
    std::function<QString()> m_currentFile;
    bool m_loaded = false;
    QLabel *m_printerName;
    QLabel *m_fileName;
    QPushButton *m_print;
    QPushButton *m_setup;
    QPushButton *m_cancel;
    QStatusBar *m_status;
};
