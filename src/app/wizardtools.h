#pragma once

#include "wizard/wizardcreator.h"

#include <QObject>
#include <QPointer>

class CodeWizard;
class CommandRegistry;
class EditorContext;
class EditorHost;

// The editor's code wizards: the chooser and runner, whose result goes to the scratchpad, and
// the wizard creator, once per editor.
class WizardTools : public QObject {
    Q_OBJECT
public:
    WizardTools(EditorHost &host, EditorContext &context);
    ~WizardTools() override;

    void showChooser();
    void openCreator();

private:
    EditorHost &m_host;
    EditorContext &m_context;
    CodeWizard *m_codeWizard;
    // A window of its own, not the editor's child, so that disabling the editor leaves it usable.
    QPointer<WizardCreator> m_creator;
};

// Gives the code wizard and wizard creator commands their handlers.
void defineWizardCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);
