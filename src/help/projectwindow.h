#pragma once

#include <QDialog>

#include <functional>

class Launcher;
class Prompts;

// The project window (ProjectMgr, "Perl Projects") shown by the /PROJMGR switch. Only
// "Open Editor" acts: it starts the editor and ends this program. Closing the window ends it too.
class ProjectWindow : public QDialog {
    Q_OBJECT
public:
    ProjectWindow(Launcher &launcher, Prompts &prompts, std::function<void()> end);

    void openEditor();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Launcher &m_launcher;
    Prompts &m_prompts;
    std::function<void()> m_end;
};
