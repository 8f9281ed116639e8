#pragma once

#include <QWidget>

class Launcher;
class Prompts;

// The launcher's title window (Form1): shows the converter's name for an instant, then starts
// the editor in converter-only mode, on the first tick of its timer or a click on a label,
// whichever comes first, and is finished. An editor that cannot be started is named in a message.
class TitleWindow : public QWidget {
    Q_OBJECT
public:
    TitleWindow(Launcher &launcher, Prompts &prompts, QString launcherFolder, QWidget *parent = nullptr);

    // Starts the editor, once; later calls do nothing.
    void startEditor();

signals:
    // The launcher's work is over; editorStarted tells whether the editor could be started.
    void finished(bool editorStarted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Launcher &m_launcher;
    Prompts &m_prompts;
    QString m_launcherFolder;
    bool m_started = false;
};
