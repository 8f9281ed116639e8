#include "colourcoding.h"

#include "editing/editorstate.h"
#include "colourbacklog.h"
#include "colourwindow.h"
#include "document/richtextcontrol.h"
#include "workingwindow.h"

#include <QAction>
#include <QWidget>

#include <memory>

namespace {
constexpr int MinimumLength = 2; // the commands leave shorter scripts alone
}

ColourCoding::ColourCoding(QWidget *window, RichTextControl &text, ColourTable &colours, const Settings &settings,
                           Prompts &prompts, EditorState &state)
    : QObject(window), m_window(window), m_text(text), m_colours(colours), m_state(state),
      m_colourWindow(new ColourWindow(colours, settings, prompts, window)),
      m_working(new WorkingWindow(window))
{
    RichTextControl *control = &text;
    auto backlog = std::make_unique<ColourBacklog>(
        [control](long from, long to) { return control->utf8Bytes(from, to); },
        [control](const ColourBacklog::Runs &runs) { control->applyByteColourRuns(runs); });
    m_backlog = backlog.get();
    text.setDeferredStyles(std::move(backlog));
}

void ColourCoding::colourFromMark()
{
    const int end = m_text.selStart();
    const int start = m_state.txtStart;
    // A mark before the start or after the caret colours nothing.
    if (start < 0 || start > end)
        return;
    pass(start, end);
    // Where the last step of the position-by-position pass leaves the selection. Moving there
    // from the first position also drops an insertion colour, as the moving caret would.
    m_text.setSelStart(start);
    m_text.setSelStart(end);
    for (const ColourTable::Entry &entry : m_colours.entries)
        m_text.setSelLength(int(entry.word.size()));
}

void ColourCoding::pass(int start, int end)
{
    // The pass is recorded, and its colours are written where the text is shown or used; the
    // matches are searched in the UTF-8 bytes the control holds, without a copy.
    const long from = m_text.bytePosition(start);
    const long to = m_text.bytePosition(end);
    m_backlog->add(m_colours, from, to, m_text.utf8Length());
    m_text.repaintBytes(from, to);
}

void ColourCoding::colourWholeScript()
{
    const int length = m_text.textLength();
    if (length < MinimumLength)
        return;
    const int caret = m_text.selStart();
    m_text.setSelStart(length);
    m_state.txtStart = 0;
    m_working->showMessage(WorkingCaption);
    colourFromMark();
    m_state.txtStart = caret;
    m_text.setSelStart(caret);
    m_working->hide();
}

void ColourCoding::colourSelection()
{
    const int selection = m_text.selLength();
    if (selection == 0 || m_text.textLength() < MinimumLength)
        return;
    const int start = m_text.selStart();
    m_state.txtStart = start;
    m_text.setSelStart(start + selection);
    m_working->showMessage(WorkingCaption);
    colourFromMark();
    m_state.txtStart = start;
    m_text.setSelStart(start);
    m_working->hide();
}

void ColourCoding::colourTyped()
{
    const int caret = m_text.selStart();
    // The caret ends where it was: it is not moved to the mark and back, which would scroll the
    // view there and back and repaint all of it. What the moving caret would also do is done
    // here: an insertion colour is dropped.
    if (m_state.txtStart >= 0 && m_state.txtStart <= caret) {
        pass(m_state.txtStart, caret);
        m_text.dropInsertionColour();
    }
    // A selection made meanwhile is dropped. Setting the caret where it already is would have
    // Scintilla repaint the whole view.
    if (m_text.selLength() > 0)
        m_text.setSelStart(caret);
    m_state.txtStart = caret;
    m_text.setSelColor(Qt::black);
}

void ColourCoding::showColourWindow()
{
    m_colourWindow->showWindow();
}
