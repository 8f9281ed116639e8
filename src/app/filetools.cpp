/*
 * Binds the File commands to the editor's DocumentController, its recent-script list, the prompts
 * and the host window, through lambdas stored in the CommandRegistry. The lambdas capture raw
 * pointers, so those objects must outlive any use of the commands. The four recent captions are
 * refreshed whenever the recent list reports a change. The history dialog is made lazily by a
 * helper object parented to the host window.
 */
#include "filetools.h"

#include "commandregistry.h"
#include "document/recentfiles.h"
#include "document/recentfilesdialog.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "platform/windowfocus.h"

#include <QPointer>
#include <QWidget>

namespace {

// The history of recent scripts (File > Recent > More...), made on first use.
class RecentHistory : public QObject {
public:
    RecentHistory(EditorHost &host, EditorContext &context) : QObject(host.hostWindow()), m_host(host), m_context(context)
    {
    }

    void show()
    {
        // The dialog deletes itself on close, which nulls the QPointer; the next show then builds
        // a fresh dialog and connects it again.
        if (!m_dialog) {
            DocumentController &document = m_host.document();
            m_dialog = new RecentFilesDialog(document.recentFiles(), m_context.settings, m_host.hostWindow());
            m_dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_dialog, &RecentFilesDialog::openRequested, &document, &DocumentController::openPath);
        }
        showInFront(m_dialog);
    }

private:
    EditorHost &m_host;
    EditorContext &m_context;
    QPointer<RecentFilesDialog> m_dialog;
};

} // namespace

void defineFileCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    DocumentController *document = &host.document();
    commands.define(Command::New, [document] { document->startNewEditor(); });
    commands.define(Command::Open, [document] { document->openFile(); });
    commands.define(Command::Save, [document] { document->save(); });
    // The toolbar's Save confirms a save that was written.
    Prompts *prompts = &context.services.prompts;
    commands.define(Command::SaveAndConfirm, [document, prompts] {
        // The message appears only when save() returns true; a save that returns false shows
        // nothing.
        if (document->save())
            prompts->message({QStringLiteral("File Has Been Saved to Disk"), usertexts::ProgramTitle});
    });
    commands.define(Command::PaletteOpen, [document] { document->openFile(DocumentController::Origin::Palette); });
    commands.define(Command::PaletteSave, [document] { document->save(DocumentController::Origin::Palette); });
    commands.define(Command::SaveAs, [document] { document->saveAs(); });
    commands.define(Command::Close, [document] { document->closeScript(); });

    RecentFiles *recent = &document->recentFiles();
    for (int i = 0; i < 4; ++i)
        commands.define(nth(Command::Recent1, i), [document, recent, i] { document->openPath(recent->entries()[i]); });
    auto showEntries = [&commands, recent] { commands.setCaptions(Command::Recent1, 4, recent->entries().data()); };
    // Called once now so the captions are right before the first change signal arrives.
    showEntries();
    QObject::connect(recent, &RecentFiles::entriesChanged, &commands, showEntries);
    auto *history = new RecentHistory(host, context);
    commands.define(Command::RecentMore, [history] { history->show(); });

    QWidget *window = host.hostWindow();
    commands.define(Command::Exit, [window] { window->close(); });
}
