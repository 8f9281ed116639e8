#include "textmarks.h"

#include "richtextcontrol.h"

#include <Qsci/qsciscintillabase.h>

#include <QColor>
#include <QtEndian>

namespace {

// Margin 1 is Scintilla's symbol margin; the control shows no other.
constexpr int MarkMargin = 1;
// Shown always, as Geany shows its marker margin: the text does not shift when the first mark
// comes or the last goes, and there is always a place to click for a breakpoint. About a
// character wide: room for a symbol, little taken from the text.
constexpr int MarginWidth = 14;
constexpr int UnderlineIndicator = QsciScintillaBase::INDIC_CONTAINER;

// Each kind is the Scintilla marker whose number is its bit, so a set of kinds is a marker mask.
// Higher numbers are drawn over lower ones: the debugger's arrow shows over a breakpoint.
int markerOf(TextMarks::Kind kind)
{
    return qCountTrailingZeroBits(unsigned(kind));
}

struct MarkerLook {
    TextMarks::Kind kind;
    int symbol;
    QColor fill;
};
const MarkerLook Looks[] = {
    {TextMarks::Error, QsciScintillaBase::SC_MARK_ROUNDRECT, QColor(220, 40, 40)},
    {TextMarks::Warning, QsciScintillaBase::SC_MARK_SMALLRECT, QColor(235, 165, 0)},
    {TextMarks::Breakpoint, QsciScintillaBase::SC_MARK_CIRCLE, QColor(200, 0, 0)},
    {TextMarks::DebuggerPosition, QsciScintillaBase::SC_MARK_SHORTARROW, QColor(255, 220, 0)},
};

} // namespace

TextMarks::TextMarks(RichTextControl &control)
    : QObject(&control), m_text(control), m_control(control)
{
    for (const MarkerLook &look : Looks) {
        const int marker = markerOf(look.kind);
        sci(QsciScintillaBase::SCI_MARKERDEFINE, marker, look.symbol);
        m_control.SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, static_cast<unsigned long>(marker), look.fill.darker(160));
        m_control.SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, static_cast<unsigned long>(marker), look.fill);
    }
    sci(QsciScintillaBase::SCI_SETMARGINTYPEN, MarkMargin, QsciScintillaBase::SC_MARGIN_SYMBOL);
    sci(QsciScintillaBase::SCI_SETMARGINMASKN, MarkMargin, long(AllKinds.toInt()));
    sci(QsciScintillaBase::SCI_SETMARGINWIDTHN, MarkMargin, MarginWidth);
    sci(QsciScintillaBase::SCI_SETMARGINSENSITIVEN, MarkMargin, 1);

    sci(QsciScintillaBase::SCI_INDICSETSTYLE, UnderlineIndicator, QsciScintillaBase::INDIC_SQUIGGLE);
    m_control.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(UnderlineIndicator), QColor(220, 0, 0));

    // A style of its own past the text's 256, so the text's colours never reach the notes.
    m_noteStyle = int(sci(QsciScintillaBase::SCI_ALLOCATEEXTENDEDSTYLES, 1));
    sci(QsciScintillaBase::SCI_ANNOTATIONSETSTYLEOFFSET, m_noteStyle);
    sci(QsciScintillaBase::SCI_ANNOTATIONSETVISIBLE, QsciScintillaBase::ANNOTATION_STANDARD);
    restyle();

    connect(&m_control, &QsciScintillaBase::SCN_MARGINCLICK, this, &TextMarks::onMarginClick);
}

long TextMarks::sci(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_control.SendScintilla(message, wParam, lParam);
}

bool TextMarks::isLine(int line) const
{
    return line >= 0 && line < m_text.lineCount();
}

// Marks and notes of a line shown in pieces go with its first piece.
long TextMarks::sciLine(int line) const
{
    return m_text.sciLine(line);
}

int TextMarks::add(int line, Kind kind)
{
    if (!isLine(line) || kindsAt(line).testFlag(kind))
        return -1;
    return int(sci(QsciScintillaBase::SCI_MARKERADD, sciLine(line), markerOf(kind)));
}

int TextMarks::lineOfMark(int handle) const
{
    const long found = sci(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, handle);
    return found >= 0 ? m_text.lineOfSciLine(found) : -1;
}

QList<int> TextMarks::markedLines(Kinds kinds) const
{
    QList<int> lines;
    const long mask = kinds.toInt();
    for (long found = sci(QsciScintillaBase::SCI_MARKERNEXT, 0, mask); found >= 0;
         found = sci(QsciScintillaBase::SCI_MARKERNEXT, found + 1, mask))
        lines << m_text.lineOfSciLine(found);
    return lines;
}

void TextMarks::remove(int line, Kind kind)
{
    // A line that took the marks of removed lines may hold a kind more than once.
    while (isLine(line) && kindsAt(line).testFlag(kind))
        sci(QsciScintillaBase::SCI_MARKERDELETE, sciLine(line), markerOf(kind));
}

void TextMarks::clear(Kinds kinds)
{
    for (const MarkerLook &look : Looks) {
        if (kinds.testFlag(look.kind))
            sci(QsciScintillaBase::SCI_MARKERDELETEALL, markerOf(look.kind));
    }
}

TextMarks::Kinds TextMarks::kindsAt(int line) const
{
    if (!isLine(line))
        return {};
    return Kinds::fromInt(int(sci(QsciScintillaBase::SCI_MARKERGET, sciLine(line))) & AllKinds.toInt());
}

int TextMarks::nextLine(int line, Kinds kinds) const
{
    const long mask = kinds.toInt();
    long found = sci(QsciScintillaBase::SCI_MARKERNEXT, sciLine(std::max(line + 1, 0)), mask);
    if (found < 0)
        found = sci(QsciScintillaBase::SCI_MARKERNEXT, 0, mask);
    return found >= 0 ? m_text.lineOfSciLine(found) : -1;
}

int TextMarks::previousLine(int line, Kinds kinds) const
{
    const long mask = kinds.toInt();
    const long lastLine = sci(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    long found = line > 0 ? sci(QsciScintillaBase::SCI_MARKERPREVIOUS, std::min<long>(sciLine(line - 1), lastLine), mask) : -1;
    if (found < 0)
        found = sci(QsciScintillaBase::SCI_MARKERPREVIOUS, lastLine, mask);
    return found >= 0 ? m_text.lineOfSciLine(found) : -1;
}

void TextMarks::underline(int from, int to)
{
    const long start = m_text.toByte(from);
    const long end = m_text.toByte(to);
    if (end <= start)
        return;
    sci(QsciScintillaBase::SCI_SETINDICATORCURRENT, UnderlineIndicator);
    sci(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
}

void TextMarks::underlineLine(int line)
{
    if (!isLine(line))
        return;
    // A line shown in pieces ends where its last piece ends.
    const long last = line + 1 < m_text.lineCount() ? sciLine(line + 1) - 1 : sci(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const long start = sci(QsciScintillaBase::SCI_POSITIONFROMLINE, sciLine(line));
    const long end = sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, last);
    if (end <= start)
        return;
    sci(QsciScintillaBase::SCI_SETINDICATORCURRENT, UnderlineIndicator);
    sci(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
}

bool TextMarks::isUnderlined(int position) const
{
    const long byte = m_text.toByte(position);
    if (byte >= sci(QsciScintillaBase::SCI_GETLENGTH))
        return false;
    return sci(QsciScintillaBase::SCI_INDICATORVALUEAT, UnderlineIndicator, byte) != 0;
}

void TextMarks::clearUnderlines()
{
    sci(QsciScintillaBase::SCI_SETINDICATORCURRENT, UnderlineIndicator);
    sci(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, sci(QsciScintillaBase::SCI_GETLENGTH));
}

void TextMarks::annotate(int line, const QString &text)
{
    if (!isLine(line))
        return;
    if (text.isEmpty()) {
        m_control.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONSETTEXT, static_cast<uintptr_t>(sciLine(line)),
                                static_cast<const char *>(nullptr));
        return;
    }
    m_control.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONSETTEXT, static_cast<uintptr_t>(sciLine(line)),
                            text.toUtf8().constData());
    sci(QsciScintillaBase::SCI_ANNOTATIONSETSTYLE, sciLine(line), 0); // the offset's style, m_noteStyle
}

QString TextMarks::annotation(int line) const
{
    if (!isLine(line))
        return {};
    const long length = sci(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, sciLine(line), 0);
    QByteArray utf8(length + 1, '\0');
    m_control.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(sciLine(line)), utf8.data());
    utf8.truncate(length);
    return QString::fromUtf8(utf8);
}

void TextMarks::clearAnnotations()
{
    sci(QsciScintillaBase::SCI_ANNOTATIONCLEARALL);
}

void TextMarks::restyle()
{
    m_control.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(m_noteStyle), QColor(130, 0, 0));
    m_control.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(m_noteStyle), QColor(255, 238, 238));
}

void TextMarks::onMarginClick(int position, int, int margin)
{
    if (margin == MarkMargin)
        emit marginClicked(m_text.lineOfSciLine(sci(QsciScintillaBase::SCI_LINEFROMPOSITION, position)));
}
