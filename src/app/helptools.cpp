/*
 * Binds the Help commands to one HelpTools object parented to the host window, which makes the
 * help window and the working window on first use. The update check gets two hooks: one writes to
 * the hint line. The other shows the working window while busy and disables the Help menu and the
 * text control for that time.
 */
#include "helptools.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "editing/workingwindow.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "help/helpwindow.h"
#include "help/updatecheck.h"

#include <QPointer>

namespace {

QString installedVersion()
{
    // Built from the three version macros; for example 2, 5 and 0 give "2.5.0".
    return QStringLiteral("%1.%2.%3").arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR).arg(VELMORA_VERSION_PATCH);
}

// The help window and the working window, each made on first use, once per editor.
class HelpTools : public QObject {
public:
    HelpTools(EditorHost &host, EditorContext &context) : QObject(host.hostWindow()), m_host(host), m_context(context) {}

    void showHelp(const QString &fileName, bool maximized)
    {
        if (!m_help)
            m_help = new HelpWindow(m_host.hostWindow());
        // The bare file name is resolved through the readable data places before the window shows
        // it.
        m_help->showFile(m_context.services.dataPlaces().findReadable(fileName), maximized);
    }

    void checkForUpdate()
    {
        UpdateCheck check(m_context.services.http, m_context.services.prompts,
                          {[this](const QString &text) { m_host.setHint(text); },
                           [this](bool busy) { setBusy(busy); }});
        check.run(m_context.settings.updateUrl(), installedVersion());
    }

private:
    void setBusy(bool busy)
    {
        if (!m_working)
            m_working = new WorkingWindow(m_host.hostWindow());
        if (busy)
            m_working->showMessage(UpdateCheck::WorkingCaption);
        else
            m_working->hide();
        // Disabling the Help menu while busy keeps a second check from being started before the
        // first ends; the menu and the text control are enabled again when busy turns false.
        m_host.setMenuEnabled(Menu::Help, !busy);
        m_host.textControl().setEnabled(!busy);
    }

    EditorHost &m_host;
    EditorContext &m_context;
    QPointer<HelpWindow> m_help;
    QPointer<WorkingWindow> m_working;
};

} // namespace

void defineHelpCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto *help = new HelpTools(host, context);
    commands.define(Command::WhatsNew, [help] { help->showHelp(QStringLiteral("vmrnew.html"), true); });
    commands.define(Command::MenuHelp, [help] { help->showHelp(QStringLiteral("vmr.html"), false); });
    commands.define(Command::FeaturesHelp, [help] { help->showHelp(QStringLiteral("vmrfeatures.html"), false); });
    // Help and Menu Item Help open the same file; only What's New opens maximized.
    commands.define(Command::Help, [help] { help->showHelp(QStringLiteral("vmr.html"), false); });
    commands.define(Command::CheckForUpdate, [help] { help->checkForUpdate(); });
}
