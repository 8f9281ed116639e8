/*
 * Turns perl's run messages into line marks and underlines on the script, and shows a marked
 * line's messages on the hint line while the caret is on it. runStarting records which script the
 * run belongs to and registers the expected messages; messages that arrive go through showRun,
 * which drops them once another script is current. m_marked holds one entry per marked line,
 * sorted by line, and followEdits brings its line numbers back in step with the control's marks
 * after edits. next and previous move the caret between marks.
 */
#include "errormarks.h"

#include "document/richtextcontrol.h"
#include "perltools/runlinemap.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {

// Only these two kinds are set and cleared here; marks of other kinds stay on the control.
constexpr TextMarks::Kinds MessageKinds = TextMarks::Error | TextMarks::Warning;

} // namespace

ErrorMarks::ErrorMarks(RichTextControl &text, const UserFolders &folders, Hooks hooks, QObject *parent)
    : QObject(parent), m_text(text), m_messages(folders), m_hooks(std::move(hooks))
{
    connect(&m_messages, &RunMessages::arrived, this, &ErrorMarks::showRun);
    connect(&m_text, &QsciScintilla::cursorPositionChanged, this, [this] { caretMoved(m_text.caretLine()); });
    // An edit may move the marks under the caret, or the caret's line under other marks.
    connect(&m_text, &RichTextControl::change, this, [this] {
        // Without marks an edit cannot change any hint, so nothing is flagged.
        if (m_marked.isEmpty())
            return;
        m_edited = true;
        caretMoved(m_text.caretLine());
    });
}

QStringList ErrorMarks::runStarting(const RunCommands::RunStart &run)
{
    m_runScript = m_hooks.currentFile();
    // perl names the run file as the command line gave it: by its name in the current folder,
    // else by its absolute path.
    const RunLineMap map(run.scope, run.firstLine, run.lineCount, {run.path, QFileInfo(run.path).fileName()});
    const RunMessages::Expected expected = m_messages.expect(run.path, map);
    // A failure to expect messages is only reported on the hint line; the environment is returned
    // either way.
    if (!expected.error.isEmpty())
        m_hooks.setHint(QStringLiteral("No error marks for this run: ") + expected.error);
    return expected.environment;
}

void ErrorMarks::clear()
{
    m_text.marks().clear(MessageKinds);
    m_text.marks().clearUnderlines();
    m_marked.clear();
    m_edited = false;
    m_hintLine = -1;
}

void ErrorMarks::showRun(const QList<perlmessages::Message> &messages)
{
    // The script current when the run started must still be current, otherwise the marks would
    // land on another script's lines.
    if (m_hooks.currentFile() == m_runScript)
        show(messages);
}

void ErrorMarks::showMapped(const QList<perlmessages::Message> &messages, const RunLineMap &map)
{
    QList<perlmessages::Message> inScript;
    // Messages the map cannot place in the script are dropped; the rest take the script's line
    // number.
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
    QMap<int, QStringList> texts; // by line, from 0
    QMap<int, bool> errors;
    const int lineCount = m_text.lineCount();
    for (const perlmessages::Message &message : messages) {
        const int line = message.line - 1;
        if (message.fromOtherFile || line < 0 || line >= lineCount)
            continue;
        texts[line] << message.text;
        errors[line] |= message.severity == perlmessages::Severity::Error;
    }
    TextMarks &marks = m_text.marks();
    m_marked.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const int line = it.key();
        // QMap iterates by key, so m_marked comes out sorted by line, which hintFor's binary
        // search relies on.
        m_marked.append({line, marks.add(line, errors.value(line) ? TextMarks::Error : TextMarks::Warning), it.value()});
        marks.underlineLine(line);
    }
    caretMoved(m_text.caretLine());
}

void ErrorMarks::followEdits()
{
    if (!m_edited)
        return;
    m_edited = false;
    // Edits keep the marks in their order; only removing lines can bring two of them onto one
    // line. While none did, the n-th marked line is the n-th of m_marked.
    const QList<int> lines = m_text.marks().markedLines(MessageKinds);
    // Example: a deletion that puts two marks on one line leaves markedLines one entry shorter
    // than m_marked, so the merge below runs.
    if (lines.size() == m_marked.size()) {
        for (int i = 0; i < lines.size(); ++i)
            m_marked[i].line = lines[i];
        return;
    }
    QMap<int, MarkedLine> merged;
    for (const MarkedLine &marked : std::as_const(m_marked)) {
        const int line = m_text.marks().lineOfMark(marked.handle);
        // Marks whose line cannot be found are dropped; on a shared line the first handle is kept
        // and the texts are appended in m_marked order.
        if (line < 0)
            continue;
        MarkedLine &into = merged[line];
        if (into.texts.isEmpty())
            into = {line, marked.handle, {}};
        into.texts << marked.texts;
    }
    m_marked = merged.values();
}

QString ErrorMarks::hintFor(int line)
{
    followEdits();
    const auto found = std::lower_bound(m_marked.cbegin(), m_marked.cend(), line,
                                        [](const MarkedLine &marked, int l) { return marked.line < l; });
    if (found == m_marked.cend() || found->line != line)
        return {};
    // Messages are joined with two spaces and newlines become spaces, so the hint stays on one
    // line.
    return found->texts.join(QStringLiteral("  ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void ErrorMarks::caretMoved(int line)
{
    // Same line and no edit means the hint is already up to date. Leaving marked lines resets
    // m_hintLine but does not clear the shown hint; after an edit the hint is reshown only when
    // its text or line differs.
    if (line == m_hintLine && !m_edited)
        return;
    const int before = m_hintLine;
    m_hintLine = (m_text.marks().kindsAt(line) & MessageKinds) ? line : -1;
    if (m_hintLine < 0)
        return;
    const QString hint = hintFor(line);
    if (line != before || hint != m_shownHint)
        showHint(hint);
}

void ErrorMarks::showHint(const QString &hint)
{
    m_shownHint = hint;
    m_hooks.setHint(hint);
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
    // A negative line from the mark search means there is no mark in that direction.
    if (line < 0) {
        m_hooks.setHint(QStringLiteral("No error marks"));
        return;
    }
    m_text.goToLine(line);
    m_hintLine = line;
    showHint(hintFor(line));
}
