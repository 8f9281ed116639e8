/*
 * Defines the Sub Library and Library Builder commands around one LibraryTools object parented to
 * the editor window. It makes the builder on first use and the sub-library window on first show.
 * Each window is wired to insert text into the editor, and the builder can call back to show the
 * sub library.
 */
#include "librarytools.h"

#include "commandregistry.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "sublib/libbuildwindow.h"
#include "sublib/sublibwindow.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// Owns the two library windows for the editor window it belongs to.
class LibraryTools : public QObject {
public:
    LibraryTools(EditorHost &editor, EditorContext &context)
        : QObject(editor.hostWindow()), m_editor(editor), m_context(context)
    {
        // Every way the program ends passes one of these; storing twice writes nothing the second time.
        editor.whenEnding(this, [this] { storeOnEnd(); });
        connect(qApp, &QCoreApplication::aboutToQuit, this, &LibraryTools::storeOnEnd);
    }

    void showSubLibrary()
    {
        // An existing window is shown again instead of being rebuilt.
        if (m_subLib) {
            m_subLib->showAgain();
            return;
        }
        const Services &services = m_context.services;
        EditorHost *editor = &m_editor;
        // builder() makes the builder first if it does not exist yet, so the new window is always
        // given one.
        m_subLib = new SubLibWindow(
            {services.prompts, LibraryPlaces(services.programFolder, services.userFolders),
             [editor](const QString &text) { editor->insertOverSelection(text); },
             [editor] { editor->showAbout(); },
             [editor] { editor->bringToFront(); },
             QLocale()},
            builder(), m_editor.hostWindow());
        // Clearing the pointer on unloaded makes the next show build and load a new window.
        connect(m_subLib, &SubLibWindow::unloaded, this, [this] { m_subLib = nullptr; });
        m_subLib->load();
    }

    void showBuilder() { builder().showBuilder(); }

private:
    LibBuildWindow &builder()
    {
        if (!m_builder) {
            EditorHost *editor = &m_editor;
            // The builder's first hook shows the sub library, so each window can bring up the
            // other.
            m_builder = new LibBuildWindow([this] { showSubLibrary(); },
                                           [editor](const QString &text) { editor->insertOverSelection(text); },
                                           m_editor.hostWindow());
        }
        return *m_builder;
    }

    void storeOnEnd()
    {
        // Nothing is stored when the sub-library window was never made or is gone.
        if (m_subLib)
            m_subLib->storeOnEnd();
    }

    EditorHost &m_editor;
    EditorContext &m_context;
    QPointer<SubLibWindow> m_subLib;
    QPointer<LibBuildWindow> m_builder;
};
} // namespace

void defineLibraryCommands(CommandRegistry &commands, EditorHost &editor, EditorContext &context)
{
    auto *tools = new LibraryTools(editor, context);
    commands.define(Command::SubLibrary, [tools] { tools->showSubLibrary(); });
    commands.define(Command::LibraryBuilder, [tools] { tools->showBuilder(); });
}
