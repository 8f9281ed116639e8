#include "errormarks.h"

#include "document/richtextcontrol.h"
#include "perltools/runlinemap.h"

#include <QFileInfo>

namespace {

constexpr TextMarks::Kinds MessageKinds = TextMarks::Error | TextMarks::Warning;

} // namespace

ErrorMarks::ErrorMarks(RichTextControl &text, const UserFolders &folders, Hooks hooks, QObject *parent)
    : QObject(parent), m_text(text), m_messages(folders), m_hooks(std::move(hooks))
{
    connect(&m_messages, &RunMessages::arrived, this, &ErrorMarks::showRun);
    connect(&m_text, &QsciScintilla::cursorPositionChanged, this, [this] { caretMoved(m_text.caretLine()); });
}

QStringList ErrorMarks::runStarting(const RunCommands::RunStart &run)
{
    m_runScript = m_hooks.currentFile();
    // perl names the run file as the command line gave it: by its name in the current folder,
    // else by its absolute path.
    const RunLineMap map(run.scope, run.firstLine, run.lineCount, {run.path, QFileInfo(run.path).fileName()});
    const RunMessages::Expected expected = m_messages.expect(run.path, map);
    if (!expected.error.isEmpty())
        m_hooks.setHint(QStringLiteral("No error marks for this run: ") + expected.error);
    return expected.environment;
}

void ErrorMarks::clear()
{
    m_text.marks().clear(MessageKinds);
    m_text.marks().clearUnderlines();
    m_texts.clear();
    m_hintLine = -1;
}

void ErrorMarks::showRun(const QList<perlmessages::Message> &messages)
{
    if (m_hooks.currentFile() == m_runScript)
        show(messages);
}

void ErrorMarks::showChecked(const QList<perlmessages::Message> &messages, const RunLineMap &map)
{
    QList<perlmessages::Message> inScript;
    for (perlmessages::Message message : messages) {
        if (const std::optional<int> line = map.scriptLine(message.file, message.line)) {
            message.line = *line;
            inScript << message;
        }
    }
    show(inScript);
}

void ErrorMarks::show(const QList<perlmessages::Message> &messages)
{
    clear();
    const QString text = m_text.text();
    QList<int> lineStarts{0};
    for (int i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), i + 1))
        lineStarts << i + 1;
    for (const perlmessages::Message &message : messages) {
        const int line = message.line - 1;
        if (line >= lineStarts.size())
            continue;
        m_text.marks().add(line, message.severity == perlmessages::Severity::Error ? TextMarks::Error : TextMarks::Warning);
        m_texts[line] << message.text;
        int end = line + 1 < lineStarts.size() ? lineStarts[line + 1] - 1 : int(text.size());
        if (end > lineStarts[line] && text[end - 1] == QLatin1Char('\r'))
            --end;
        if (end > lineStarts[line])
            m_text.marks().underline(lineStarts[line], end);
    }
    caretMoved(m_text.caretLine());
}

QString ErrorMarks::hintFor(int line) const
{
    return m_texts.value(line).join(QStringLiteral("  ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void ErrorMarks::caretMoved(int line)
{
    if (line == m_hintLine)
        return;
    m_hintLine = m_texts.contains(line) && (m_text.marks().kindsAt(line) & MessageKinds) ? line : -1;
    if (m_hintLine >= 0)
        m_hooks.setHint(hintFor(line));
}

void ErrorMarks::next()
{
    go(m_text.marks().nextLine(m_text.caretLine(), MessageKinds));
}

void ErrorMarks::previous()
{
    go(m_text.marks().previousLine(m_text.caretLine(), MessageKinds));
}

void ErrorMarks::go(int line)
{
    if (line < 0) {
        m_hooks.setHint(QStringLiteral("No error marks"));
        return;
    }
    m_text.goToLine(line);
    m_hintLine = line;
    m_hooks.setHint(hintFor(line));
}
