/*
 * Builds the project window: a list, four buttons and a check box on one grid, of which only the
 * first button is connected. A started editor and a closed window both end in the end callback
 * given at construction, while an editor that fails to start keeps the window open with a warning.
 */
#include "projectwindow.h"

#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

ProjectWindow::ProjectWindow(Launcher &launcher, Prompts &prompts, std::function<void()> end)
    : m_launcher(launcher), m_prompts(prompts), m_end(std::move(end))
{
    setObjectName(QStringLiteral("ProjectMgr"));
    setWindowTitle(QStringLiteral("Perl Projects"));
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("List1"));
    auto *atStart = new QCheckBox(QStringLiteral("Show Project Manager At Startup"), this);
    atStart->setObjectName(QStringLiteral("Check1"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(list, 0, 0, 5, 1);
    int row = 0;
    // Buttons fill rows 0 to 3 of column 1 in this order; row is already incremented when tested,
    // so row == 1 picks the first, "Open Editor".
    for (const auto &[name, caption] : {std::pair{"Command4", "Open Editor"}, std::pair{"Command3", "Open Script"},
                                        std::pair{"Command1", "New Project"}, std::pair{"Command2", "Delete Project"}}) {
        auto *button = new QPushButton(QLatin1String(caption), this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        layout->addWidget(button, row++, 1);
        if (row == 1)
            connect(button, &QPushButton::clicked, this, &ProjectWindow::openEditor);
    }
    // Row 5 lies below the list's five rows and the buttons, spanning both columns.
    layout->addWidget(atStart, 5, 0, 1, 2);
}

void ProjectWindow::openEditor()
{
    // Staying open when the editor cannot be started leaves the user a way to try again.
    if (const LaunchResult started = m_launcher.start(QStringLiteral("ondrel "), WindowState::Hidden); !started.ok) {
        m_prompts.message({QStringLiteral("The editor could not be started.\n\n") + started.reason,
                           usertexts::ProgramTitle, Prompts::Icon::Warning, QMessageBox::Ok});
        return;
    }
    // The window is hidden first, then the end callback runs, the same callback a close runs.
    hide();
    m_end();
}

void ProjectWindow::closeEvent(QCloseEvent *event)
{
    // The close always goes ahead; nothing asks the user first.
    event->accept();
    m_end();
}
