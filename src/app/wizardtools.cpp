/*
 * Gives the editor its two wizard commands. defineWizardCommands makes one WizardTools parented to
 * the host window and binds both commands to it. The code wizard is built at once and delivers its
 * text to the scratchpad. The wizard creator is built on first use and then reused.
 */
#include "wizardtools.h"

#include "accessorytools.h"
#include "commandregistry.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/windowfocus.h"
#include "wizard/codewizard.h"
#include "wizard/wizardcreator.h"


WizardTools::WizardTools(EditorHost &host, EditorContext &context)
    : QObject(host.hostWindow()), m_host(host), m_context(context),
      m_codeWizard(new CodeWizard(context.services.prompts, context.services.dataPlaces(), host.hostWindow(),
                                  [&host, &context](const QString &text) {
                                      accessoriesOf(host, context).deliverToScratchpad(text);
                                  }))
{
}

WizardTools::~WizardTools()
{
    // The creator has no parent, so it is deleted here; if it is already gone, the QPointer is
    // null and delete does nothing.
    delete m_creator;
}

void WizardTools::showChooser()
{
    m_codeWizard->showChooser();
}

void WizardTools::openCreator()
{
    // The QPointer goes null when the creator window is destroyed, so a fresh one is built next
    // time.
    if (!m_creator) {
        EditorHost &host = m_host;
        // These callbacks are the creator's only way into the editor: insert text, open a file,
        // enable the window and the File menu, empty the document, and hand a wizard path to the
        // code wizard.
        WizardCreator::Editor editor{
            host.textControl(),
            [&host](const QString &text) { host.insertOverSelection(text); },
            [&host] { host.document().requestOpen(); },
            [&host](bool enabled) { host.hostWindow()->setEnabled(enabled); },
            [&host](bool enabled) { host.setMenuEnabled(Menu::File, enabled); },
            [&host] { host.document().emptyAfterWizard(); },
            [this](const QString &wizardPath) { m_codeWizard->offer(wizardPath); }};
        m_creator = new WizardCreator(std::move(editor), m_context.services.prompts, m_context.settings,
                                      {m_context.services.programFolder, m_context.services.userFolders});
    }
    showInFront(m_creator);
}

void defineWizardCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // Parented to the host window, which deletes it; the command lambdas hold a raw pointer to it.
    auto *tools = new WizardTools(host, context);
    commands.define(Command::CodeWizard, [tools] { tools->showChooser(); });
    commands.define(Command::CreateWizard, [tools] { tools->openCreator(); });
}
