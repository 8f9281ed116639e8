#include "colourcoding.h"

#include "editing/editorstate.h"
#include "colourmatcher.h"
#include "colourwindow.h"
#include "document/richtextcontrol.h"
#include "workingwindow.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int MinimumLength = 2; // the commands leave shorter scripts alone
}

ColourCoding::ColourCoding(QWidget *window, RichTextControl &text, ColourTable &colours, const Settings &settings,
                           Prompts &prompts, EditorState &state)
    : QObject(window), m_window(window), m_text(text), m_colours(colours), m_state(state),
      m_colourWindow(new ColourWindow(colours, settings, prompts, window)),
      m_working(new WorkingWindow(window))
{
}

void ColourCoding::colourFromMark()
{
    const int end = m_text.selStart();
    bool isNumber = false;
    const int start = m_state.txtStart.trimmed().toInt(&isNumber);
    // The pass would fail at its first step on a mark that is no position; it then stops silently.
    if (!isNumber || start < 0 || start > end)
        return;
    pass(start, end);
}

void ColourCoding::pass(int start, int end)
{
    // Only the text the matches beginning at start..end can cover is read, with one position more
    // on either side for the rules about positions inside CR LF and surrogate pairs: typing at the
    // end of a long script reads a few characters, not the whole script.
    int longest = 0;
    for (const ColourTable::Entry &entry : m_colours.entries)
        longest = std::max(longest, int(entry.word.size()));
    const RichTextControl::TextPiece piece = m_text.textPiece(start - 1, end + longest + 1);
    const QVector<ColourMatcher::Run> found =
        ColourMatcher::runs(piece.text, start - piece.start, end - piece.start, m_colours);
    QVector<RichTextControl::ColourRun> runs;
    runs.reserve(found.size());
    for (const ColourMatcher::Run &run : found)
        runs.append(RichTextControl::ColourRun{piece.start + run.start, run.length, QColor::fromRgb(run.colour)});
    m_text.applyColourRuns(runs);

    // Where the last step of the position-by-position pass leaves the selection. Moving there
    // from the first position also drops an insertion colour, as the moving caret would.
    m_text.setSelStart(start);
    m_text.setSelStart(end);
    for (const ColourTable::Entry &entry : m_colours.entries)
        m_text.setSelLength(int(entry.word.size()));
}

void ColourCoding::colourWholeScript()
{
    const int length = m_text.textLength();
    if (length < MinimumLength)
        return;
    const int caret = m_text.selStart();
    m_text.setSelStart(length);
    m_state.txtStart = QStringLiteral("0");
    m_working->showMessage(WorkingCaption);
    colourFromMark();
    m_state.txtStart = QString::number(caret);
    m_text.setSelStart(caret);
    m_working->hide();
}

void ColourCoding::colourSelection()
{
    const int selection = m_text.selLength();
    if (selection == 0 || m_text.textLength() < MinimumLength)
        return;
    const int start = m_text.selStart();
    m_state.txtStart = QString::number(start);
    m_text.setSelStart(start + selection);
    m_working->showMessage(WorkingCaption);
    colourFromMark();
    m_state.txtStart = QString::number(start);
    m_text.setSelStart(start);
    m_working->hide();
}

void ColourCoding::colourTyped()
{
    const int caret = m_text.selStart();
    colourFromMark();
    m_text.setSelStart(caret);
    m_state.txtStart = QString::number(m_text.selStart());
    m_text.setSelColor(Qt::black);
}

void ColourCoding::showColourWindow()
{
    m_colourWindow->showWindow();
}
