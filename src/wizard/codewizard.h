#pragma once

#include "wizardchooser.h"
#include "wizardrunner.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Prompts;

// Runs code wizards: the chooser, once per editor and kept while hidden, and a runner made for
// each run, whose filled template goes to deliver.
class CodeWizard : public QObject {
    Q_OBJECT
public:
    CodeWizard(Prompts &prompts, DataPlaces places, QWidget *owner, std::function<void(const QString &)> deliver);
    ~CodeWizard() override;

    // Shows the chooser, made on first use.
    void showChooser();
    // Shows the chooser with this wizard file named in it.
    void offer(const QString &wizardPath);

private:
    void run(const QString &wizardPath);

    Prompts &m_prompts;
    DataPlaces m_places;
    QWidget *m_owner;
    std::function<void(const QString &)> m_deliver;
    QPointer<WizardChooser> m_chooser;
    QPointer<WizardRunner> m_runner;
};
