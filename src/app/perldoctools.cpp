/*
 * Registers the Perl documentation command, which shows the documentation window for the topic at
 * the caret. The window and its lookup are made on the first request. Later requests reuse them
 * while the window exists and only change the topic. The lookup runs a perl script through a
 * program map and may use a cache folder.
 */
#include "perldoctools.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "perltools/perldocwindow.h"
#include "perltools/toolprogram.h"
#include "platform/programmap.h"

#include <QDir>
#include <QPointer>

namespace {

// The topic of the selection, or of the word under the caret, with the caret's line.
perldoc::Topic topicAtCaret(const RichTextControl &control)
{
    int line = 0;
    int index = 0;
    control.getCursorPosition(&line, &index);
    const QString lineText = control.text(line);
    const QString selected = control.selectedText().trimmed();
    // A trimmed selection is used only if it holds no line break. Otherwise the word at the caret
    // index is looked up, with the caret's line as context either way.
    if (!selected.isEmpty() && !selected.contains(u'\n'))
        return perldoc::topicFor(selected, lineText);
    return perldoc::topicFor(perldoc::wordAt(lineText, index), lineText);
}

// The documentation window and its lookup, made on first use, once per editor.
class PerlDocTools : public QObject {
public:
    PerlDocTools(EditorHost &host, EditorContext &context) : QObject(host.hostWindow()), m_host(host), m_context(context)
    {
    }

    void show()
    {
        if (!m_window) {
            m_lookup = new PerlDocLookup(setup(), this);
            m_window = new PerlDocWindow(*m_lookup, m_host.hostWindow());
            // Closing the window brings the editor back to the front.
            connect(m_window, &PerlDocWindow::closed, this, [this] { m_host.bringToFront(); });
        }
        m_window->showTopic(topicAtCaret(m_host.textControl()));
    }

private:
    PerlDocSetup setup() const
    {
        const Services &services = m_context.services;
        // programs.map is looked up among the data places each time setup runs, and perl is
        // started through that map together with the program folder.
        const ProgramMap map = ProgramMap::load(services.dataPlaces().findReadable(QStringLiteral("programs.map")));
        const UserFolders::Folder cache = services.userFolders.makeCacheFolder();
        PerlDocSetup setup;
        setup.script = QDir(services.programFolder).filePath(QStringLiteral("perldoc-html.pl"));
        setup.perl = [map, folder = services.programFolder](const QStringList &arguments) {
            ToolRequest request;
            request.program = QStringLiteral("perl");
            request.arguments = arguments;
            request.debianPackage = QStringLiteral("perl");
            return mapToolProgram(request, map, folder);
        };
        // Without a usable cache folder, setup.cacheFolder keeps its default.
        if (cache.ok())
            setup.cacheFolder = QDir(cache.path).filePath(QStringLiteral("perldoc"));
        return setup;
    }

    EditorHost &m_host;
    EditorContext &m_context;
    QPointer<PerlDocLookup> m_lookup;
    QPointer<PerlDocWindow> m_window;
};

} // namespace

void definePerlDocCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    auto *tools = new PerlDocTools(host, context);
    commands.define(Command::PerlDocumentation, [tools] { tools->show(); });
}
