/*
 * Builds the "Recover Unsaved Text" window and its three answers. The list shows one row per
 * claimed copy. Restore starts an editor for each copy, Discard removes each file, and Later
 * closes without touching them. Restore and Discard both go through every copy, gather the
 * failures into one warning and then accept, so the window closes even when some copies failed.
 * offerAbandonedCopies first warns of damaged copies and then opens the window only when something
 * can be restored.
 */
#include "recoverywindow.h"

#include "commandlineswitch.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RecoveryWindow::RecoveryWindow(QList<RecoveryFolder::Claimed> copies, Launcher &launcher, Prompts &prompts,
                               QWidget *parent)
    : QDialog(parent), m_copies(std::move(copies)), m_launcher(launcher), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(QStringLiteral("Recover Unsaved Text"));
    // The window deletes itself however it is closed; offerAbandonedCopies keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Answered before the editor is used: the keys go here even when the editor window is
    // activated after it.
    setWindowModality(Qt::WindowModal);

    auto *text = new QLabel(QStringLiteral("These scripts had unsaved changes when their editor ended:"), this);
    auto *list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("lstCopies"));
    list->setHeaderLabels({QStringLiteral("Script"), QStringLiteral("Time"), QStringLiteral("Size")});
    list->setRootIsDecorated(false);
    // The default locale formats the time and size columns, and the time is turned into local time
    // first.
    const QLocale locale;
    // Rows follow the order of m_copies; the buttons act on every copy, not on a selection.
    for (const RecoveryFolder::Claimed &copy : m_copies) {
        const RecoveryHeader &header = copy.header;
        list->addTopLevelItem(new QTreeWidgetItem(
            {header.scriptPath, locale.toString(header.time.toLocalTime(), QLocale::ShortFormat),
             locale.formattedDataSize(header.textSize)}));
    }
    // The script column takes the spare width while the time and size columns keep the width of
    // their contents.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list->setMinimumWidth(560);

    auto *restoreButton = new QPushButton(QStringLiteral("&Restore"), this);
    restoreButton->setObjectName(QStringLiteral("cmdRestore"));
    // Restore is the default button, so Enter restores.
    restoreButton->setDefault(true);
    auto *discardButton = new QPushButton(QStringLiteral("&Discard"), this);
    discardButton->setObjectName(QStringLiteral("cmdDiscard"));
    auto *laterButton = new QPushButton(QStringLiteral("&Later"), this);
    laterButton->setObjectName(QStringLiteral("cmdLater"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton);
    buttons->addWidget(discardButton);
    buttons->addWidget(laterButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list);
    layout->addLayout(buttons);

    connect(restoreButton, &QPushButton::clicked, this, &RecoveryWindow::restore);
    connect(discardButton, &QPushButton::clicked, this, &RecoveryWindow::discard);
    // Later is plain reject, so Esc and the close box do the same as Later.
    connect(laterButton, &QPushButton::clicked, this, &RecoveryWindow::reject);
}

void RecoveryWindow::restore()
{
    // The started editor takes the copy over; one that did not start leaves it claimed by this
    // editor, which offers nothing again, so the next start offers it.
    QStringList failures;
    // Each copy gets a launch of its own; a failed one is listed with its script path and the
    // launcher's reason on the next line.
    for (const RecoveryFolder::Claimed &copy : m_copies) {
        const LaunchResult started = m_launcher.start(recoverCommandLine(copy.file), WindowState::NormalFocus);
        if (!started.ok)
            failures << copy.header.scriptPath + QLatin1Char('\n') + started.reason;
    }
    reportFailures(QStringLiteral("No editor could be started to restore"), failures);
    accept();
}

void RecoveryWindow::discard()
{
    QStringList failures;
    for (const RecoveryFolder::Claimed &copy : m_copies) {
        // A failed removal is listed by its error text alone, without the script path.
        const QString error = RecoveryFolder::remove(copy.file);
        if (!error.isEmpty())
            failures << error;
    }
    reportFailures(QStringLiteral("These recovery copies could not be removed"), failures);
    accept();
}

void RecoveryWindow::reportFailures(const QString &what, const QStringList &failures)
{
    // Nothing is shown when the action succeeded for every copy.
    if (failures.isEmpty())
        return;
    m_prompts.message({what + QStringLiteral(":\n") + failures.join(QLatin1Char('\n'))
                           + QStringLiteral("\n\nThey are offered again at the next start."),
                       usertexts::ProgramTitle, Prompts::Icon::Warning});
}

void offerAbandonedCopies(RecoveryFolder::Abandoned abandoned, Launcher &launcher, Prompts &prompts, QWidget *parent)
{
    // Damaged copies are reported first, one line each with the file and the reason, and they do
    // not stop the offer of the others.
    if (!abandoned.damaged.isEmpty()) {
        QStringList lines;
        for (const RecoveryFolder::SetAside &copy : abandoned.damaged)
            lines << copy.file + QStringLiteral(": ") + copy.reason;
        prompts.message({QStringLiteral("These recovery copies are damaged and cannot be restored:\n")
                             + lines.join(QLatin1Char('\n'))
                             + QStringLiteral("\n\nThey have been set aside under these names and are not offered "
                                              "again."),
                         usertexts::ProgramTitle, Prompts::Icon::Warning});
    }
    // With nothing restorable, no window is made.
    if (abandoned.copies.isEmpty())
        return;
    auto *window = new RecoveryWindow(std::move(abandoned.copies), launcher, prompts, parent);
    showInFront(window);
}
