#pragma once

#include <QMainWindow>

class QTextBrowser;

// The editor's help viewer: shows one of the HTML help files delivered beside the program.
// Links between the help files are followed inside the window.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the file (a missing or unreadable one as a message in the window) and brings the
    // window to the front, maximised or normal.
    void showFile(const QString &path, bool maximized);
    QString shownFile() const { return m_path; }

private:
    QTextBrowser *m_text;
    QString m_path;
};
