/*
 * Gives the Tidy and Critique commands handlers that send a Perl tool request through one shared
 * BusyToolRun and apply the result in a callback once the tool ends. Tidy sends the whole text, or
 * the whole lines under the selection, as UTF-8 and replaces just that range when perltidy returns
 * new text. Critique sends the whole script as the bytes it would be saved as and shows
 * perlcritic's messages as error marks. Every request goes through mapped() first, so programs.map
 * chooses the program, and both callbacks give up when the text changed during the run.
 */
#include "tidytools.h"

#include "busytoolrun.h"
#include "commandregistry.h"
#include "documentcontroller.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "errormarks.h"
#include "document/documentstate.h"
#include "document/richtextcontrol.h"
#include "perltools/perlcriticrun.h"
#include "perltools/perltidyrun.h"
#include "perltools/scriptbytes.h"
#include "perltools/toolprogram.h"
#include "platform/programmap.h"

namespace {

// An untitled document gives an empty path, so the tools get no file name for it.
QString scriptPath(EditorHost &host)
{
    const DocumentState &script = host.document().state();
    return script.isUntitled() ? QString() : script.path;
}

// The request with its program as programs.map names it, read at each run so an edit of the map
// counts at once.
ToolRequest mapped(const ToolRequest &request, const EditorContext &context)
{
    const DataPlaces places = context.services.dataPlaces();
    return mapToolProgram(request, ProgramMap::load(places.findReadable(QStringLiteral("programs.map"))),
                         context.services.programFolder);
}

// The lines Tidy works on: the whole text, or the whole lines the selection touches (a selection
// that ends at the start of a line does not take that line).
struct TidyRange {
    int start = 0;      // a position of the control
    int length = 0;
    int firstLine = 1;
    QByteArray utf8;    // the lines as the control holds them
};

TidyRange tidyRange(const RichTextControl &text)
{
    if (text.selLength() == 0)
        return {0, text.textLength(), 1, text.utf8Text()};
    const QString all = text.text();
    const int selStart = text.selStart();
    const int selEnd = selStart + text.selLength();
    // (lastIndexOf counts a negative start from the end.)
    const int start = selStart == 0 ? 0 : int(all.lastIndexOf(QLatin1Char('\n'), selStart - 1)) + 1;
    // Example: text "ab\ncd\nef" with 'd' selected (start 4, length 1) gives start 3, since the
    // newline before is at 2; end 6, since the next newline is at 5; firstLine 2, from the one
    // newline in "ab\n". The range is "cd\n".
    int end = selEnd;
    // The selection is not empty here, so selEnd - 1 is a valid index; a last line with no newline
    // runs to the end of the text.
    if (all.at(selEnd - 1) != QLatin1Char('\n')) {
        const qsizetype lineEnd = all.indexOf(QLatin1Char('\n'), selEnd);
        end = lineEnd < 0 ? int(all.size()) : int(lineEnd) + 1;
    }
    const QStringView before = QStringView(all).left(start);
    return {start, end - start, int(before.count(QLatin1Char('\n'))) + 1, QStringView(all).mid(start, end - start).toUtf8()};
}

QString firstLineOf(const QString &text)
{
    // Section 0 is the text before the first newline, so a message of several lines gives only its
    // first line to the status hint.
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void tidyScript(EditorHost &host, EditorContext &context, BusyToolRun &run)
{
    RichTextControl &text = host.textControl();
    const TidyRange range = tidyRange(text);
    const perltidy::Run tidy = perltidy::prepare({range.utf8, text.fileFormat(), scriptPath(host), range.firstLine});
    run.start(mapped(tidy.request, context), QStringLiteral("Tidying with perltidy... (Esc stops it)"),
              [&host, tidy, range](const ToolResult &result, bool textChanged) {
                  RichTextControl &text = host.textControl();
                  if (textChanged) {
                      host.setHint(QStringLiteral("perltidy: the text changed while perltidy ran; nothing was replaced"));
                      return;
                  }
                  const perltidy::Outcome outcome = perltidy::outcome(tidy, result);
                  switch (outcome.kind) {
                  case perltidy::Outcome::Kind::Failed:
                      host.setHint(QStringLiteral("perltidy: %1").arg(outcome.failure));
                      return;
                  case perltidy::Outcome::Kind::Refused:
                      host.errorMarks().show(outcome.messages);
                      host.setHint(QStringLiteral("perltidy: %1").arg(firstLineOf(outcome.messages.first().text)));
                      return;
                  case perltidy::Outcome::Kind::Tidied:
                      break;
                  }
                  // Output identical to the input bytes leaves the text and its undo history
                  // untouched.
                  if (outcome.text == range.utf8) {
                      host.setHint(QStringLiteral("perltidy: already tidy"));
                      return;
                  }
                  // One replacement, one undo step; the marks were about the text that went.
                  host.errorMarks().clear();
                  const int caretLine = text.caretLine();
                  text.replaceRanges({{range.start, range.length}}, outcome.text);
                  text.goToLine(qMin(caretLine, text.lineCount() - 1));
                  host.setHint(QStringLiteral("perltidy: tidied"));
              });
}

void critiqueScript(EditorHost &host, EditorContext &context, BusyToolRun &run)
{
    RichTextControl &text = host.textControl();
    // The severity is read once and captured, so the outcome is judged at the same level the
    // request used, even if the preference changes during the run.
    const int severity = context.preferences().critiqueSeverity;
    const SavedScriptBytes input = SavedScriptBytes::of(text.utf8Text(), text.fileFormat());
    run.start(mapped(perlcritic::request(input.bytes, scriptPath(host), severity), context),
              QStringLiteral("Critiquing with perlcritic... (Esc stops it)"),
              [&host, severity](const ToolResult &result, bool textChanged) {
                  if (textChanged) {
                      host.setHint(QStringLiteral("Perl::Critic: the text changed while perlcritic ran; run it again"));
                      return;
                  }
                  const perlcritic::Outcome outcome = perlcritic::outcome(result, severity);
                  // Marks are replaced only when perlcritic actually ran; the summary is shown in
                  // every case.
                  if (outcome.ran)
                      host.errorMarks().show(outcome.messages);
                  host.setHint(outcome.summary);
              });
}

} // namespace

void defineTidyCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // One BusyToolRun is made here, with the host window as its parent argument, and both commands
    // share it.
    auto *run = new BusyToolRun(host.textControl(), [&host](const QString &hint) { host.setHint(hint); },
                                host.hostWindow());
    commands.define(Command::TidyScript, [&host, &context, run] { tidyScript(host, context, *run); });
    commands.define(Command::CritiqueScript, [&host, &context, run] { critiqueScript(host, context, *run); });
}
