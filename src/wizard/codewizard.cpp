/*
 * Connects the chooser to the runs it asks for: the chooser is made once and kept, each run
 * replaces the previous runner, and the runner's filled text goes to the deliver callback. Both
 * are QPointers, so one deleted elsewhere reads as null here.
 */
#include "codewizard.h"

#include "wizardchooser.h"
#include "wizardrunner.h"

CodeWizard::CodeWizard(Prompts &prompts, DataPlaces places, QWidget *owner,
                       std::function<void(const QString &)> deliver)
    : QObject(owner), m_prompts(prompts), m_places(std::move(places)), m_owner(owner),
      m_deliver(std::move(deliver))
{
}

CodeWizard::~CodeWizard()
{
    delete m_runner;
    delete m_chooser;
}

void CodeWizard::showChooser()
{
    if (!m_chooser) {
        m_chooser = new WizardChooser(m_prompts, m_places, m_owner);
        connect(m_chooser, &WizardChooser::runRequested, this, &CodeWizard::run);
    }
    m_chooser->show();
}

void CodeWizard::offer(const QString &wizardPath)
{
    showChooser();
    m_chooser->setWizardFile(wizardPath);
}

void CodeWizard::run(const QString &wizardPath)
{
    // Deleting through the QPointer also clears it, so a runner still open from an earlier run
    // goes away before the new one is made.
    delete m_runner;
    m_runner = new WizardRunner(wizardPath, m_prompts, m_owner);
    connect(m_runner, &WizardRunner::filled, this, [this](const QString &text) { m_deliver(text); });
    // A runner that cannot start is deleted without being shown, and m_runner reads null again.
    if (!m_runner->start()) {
        delete m_runner;
        return;
    }
    m_runner->show();
}
