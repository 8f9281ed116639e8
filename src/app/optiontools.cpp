/*
 * Binds each Options command to a handler through the registry's define. Font and wrap handlers
 * share one EditCommands object working on the host's text control, and colour handlers go to the
 * host's ColourCoding. Preferences opens a dialog built on first use, and saving it rewrites the
 * user launch and phrase captions. The font size items act as one ticked group kept by
 * tickFontSize, which also shows the chosen size in the submenu's title.
 */
#include "optiontools.h"

#include "commandregistry.h"
#include "editing/colourcoding.h"
#include "editing/editcommands.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/windowfocus.h"
#include "preferencesdialog.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <utility>

namespace {

// Ticks font size item k and shows the size after the submenu's own caption ("&Font Size").
void tickFontSize(CommandRegistry &commands, int k)
{
    QString caption;
    for (int i = 0; i < EditCommands::FontSizeCount; ++i) {
        QAction *item = commands.actions(nth(Command::FontSize8, i)).constFirst();
        item->setChecked(i == k);
        if (i == k)
            caption = item->text();
    }
    // The submenu is found as the parent of the first size item's action, so the items must live
    // inside it. left(10) keeps "&Font Size" and drops any size added before, so "&Font Size 10"
    // becomes "&Font Size", a blank and the new caption.
    auto *sizes = qobject_cast<QMenu *>(commands.actions(Command::FontSize8).constFirst()->parent());
    sizes->setTitle(sizes->title().left(10) + QLatin1Char(' ') + caption);
}

// Options > Preferences, made on first use; its state goes when it closes.
class PreferencesOpener : public QObject {
public:
    PreferencesOpener(CommandRegistry &commands, EditorHost &host, EditorContext &context)
        : QObject(host.hostWindow()), m_commands(commands), m_host(host), m_context(context)
    {
    }

    void open()
    {
        // m_dialog is a QPointer, so it turns null once the dialog deletes itself on close, and
        // the next open builds a fresh dialog from the context's preferences.
        if (!m_dialog) {
            const Services &services = m_context.services;
            m_dialog = new PreferencesDialog(m_context.preferences(), m_context.settings, services.prompts,
                                             services.launcher, services.programFolder, m_host.hostWindow());
            m_dialog->setAttribute(Qt::WA_DeleteOnClose);
            ColourCoding *colours = &m_host.colourCoding();
            connect(m_dialog, &PreferencesDialog::defineColoursRequested, colours, &ColourCoding::showColourWindow);
            connect(m_dialog, &PreferencesDialog::saved, this, [this] {
                const PreferencesState &preferences = m_context.preferences();
                // After a save, the five user launch commands and the five phrase commands take
                // their captions from the saved lists.
                m_commands.setCaptions(Command::UserLaunch1, 5, preferences.launches.data());
                m_commands.setCaptions(Command::UserPhrase1, 5, preferences.phrases.data());
            });
            // The dialog's controls are the state: it goes when the dialog goes.
            connect(m_dialog, &QObject::destroyed, this, [this] { m_context.discardPreferences(); });
        }
        showInFront(m_dialog);
    }

private:
    CommandRegistry &m_commands;
    EditorHost &m_host;
    EditorContext &m_context;
    QPointer<PreferencesDialog> m_dialog;
};

} // namespace

void defineOptionCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // One EditCommands object, owned by the host window, serves every font and wrap handler below.
    auto *edit = new EditCommands(host.hostWindow(), host.textControl(), context.services.clipboard);
    const std::pair<Command, const char *> fonts[] = {
        {Command::FontArial, "Arial"}, {Command::FontTimes, "Times New Roman"}, {Command::FontCourier, "Courier New"}};
    for (const auto &[command, family] : fonts) {
        const QString name = QLatin1String(family);
        commands.define(command, [edit, name] { edit->setFontName(name); });
    }
    for (int k = 0; k < EditCommands::FontSizeCount; ++k) {
        // commands is captured by reference, so the registry must outlive these handlers.
        commands.define(nth(Command::FontSize8, k), [edit, &commands, k] {
            edit->chooseFontSize(k);
            tickFontSize(commands, k);
        });
    }
    // Marks item 2 at start-up without calling chooseFontSize, so only the tick and the submenu
    // title are set.
    tickFontSize(commands, 2);
    commands.define(Command::WrapOn, [edit] { edit->setWrap(true); });
    commands.define(Command::WrapOff, [edit] { edit->setWrap(false); });

    ColourCoding *colours = &host.colourCoding();
    commands.define(Command::ColourWholeScript, [colours] { colours->colourWholeScript(); });
    commands.define(Command::ColourSelection, [colours] { colours->colourSelection(); });
    commands.define(Command::DefineColours, [colours] { colours->showColourWindow(); });
    auto *preferences = new PreferencesOpener(commands, host, context);
    commands.define(Command::Preferences, [preferences] { preferences->open(); });
    commands.define(Command::About, [&host] { host.showAbout(); });
}
