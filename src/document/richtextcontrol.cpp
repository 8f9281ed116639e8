#include "richtextcontrol.h"

#include "bytemapper.h"

#include "textaccessibility.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

// Collects the text changes of one operation so that it raises one change(), not one per
// deletion and insertion. Scopes nest; each reports what happened inside it, so a program
// call made from within a key press still reports at once.
class RichTextControl::ChangeScope {
public:
    explicit ChangeScope(RichTextControl *control)
        : m_control(control), m_outerChanged(control->m_changed)
    {
        m_control->m_changed = false;
        ++m_control->m_changeDepth;
    }
    ~ChangeScope()
    {
        m_control->flushInsertedStyle();
        --m_control->m_changeDepth;
        const bool changed = m_control->m_changed;
        m_control->m_changed = m_outerChanged;
        if (changed)
            emit m_control->change();
    }
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    RichTextControl *m_control;
    bool m_outerChanged;
};

// Positions to bytes for a run of look-ups, through Scintilla's index of the text it holds.
class RichTextControl::PositionMapper {
public:
    explicit PositionMapper(const RichTextControl &control) : m_control(control), m_bytes(control) {}
    long map(int position) { return m_bytes.map(m_control.sciIndex(position)); }

private:
    const RichTextControl &m_control;
    ByteMapper m_bytes;
};

RichTextControl::RichTextControl(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(EolWindows);
    sci(SCI_SETPASTECONVERTENDINGS, 1);
    sci(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    for (int margin = 0; margin < 5; ++margin)
        sci(SCI_SETMARGINWIDTHN, margin, 0);
    m_marks = new TextMarks(*this);
    sci(SCI_SETSCROLLWIDTH, 1);
    sci(SCI_SETSCROLLWIDTHTRACKING, 1);
    sci(SCI_SETWRAPMODE, SC_WRAP_NONE);
    // Scintilla lays out a line as a whole, however long. Keeping the layouts of the lines on
    // screen (not only the caret's) spares a script with a very long line a new layout of it on
    // every repaint, the caret's blinking included, while the caret is on another line.
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    // Only the notices before a change: QScintilla answers every notice after an insert or a
    // delete by counting the characters from the start of the text (for accessibility), which
    // makes each keystroke cost time in proportion to the script's length.
    sci(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // The same counting runs on every caret move and repaint unless the control's accessible
    // is the plain one, as it is while no assistive technology listens.
    TextAccessibility::install();

    setBaseFont(font());

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &RichTextControl::onModified);
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &RichTextControl::onStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &RichTextControl::onUpdateUi);
}

long RichTextControl::sci(unsigned int message, unsigned long wParam, long lParam) const
{
    return SendScintilla(message, wParam, lParam);
}

void RichTextControl::setDeferredStyles(std::unique_ptr<DeferredStyles> deferred)
{
    m_deferred = std::move(deferred);
}

void RichTextControl::completeStyles(long from, long to) const
{
    if (m_deferred)
        m_deferred->complete(m_breaks.toText(from), m_breaks.toText(to));
}

// ---- positions ----

long RichTextControl::toByte(int position) const
{
    return PositionMapper(*this).map(position);
}

int RichTextControl::toPosition(long byte) const
{
    const long line = sci(SCI_LINEFROMPOSITION, byte);
    const long lineStart = sci(SCI_POSITIONFROMLINE, line);
    const long lineIndex = sci(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    return int(lineIndex + sci(SCI_COUNTCODEUNITS, lineStart, byte) - m_breaks.before(byte));
}

int RichTextControl::sciIndex(int position) const
{
    // The breaks before the position: those whose own position (Scintilla's index of the break,
    // less the breaks before it) is smaller. A position at a break is the end of the piece.
    long low = 0;
    long high = m_breaks.count();
    while (low < high) {
        const long middle = (low + high) / 2;
        const long line = sci(SCI_LINEFROMPOSITION, m_breaks.at(middle));
        const long breakIndex = sci(SCI_INDEXPOSITIONFROMLINE, line + 1, SC_LINECHARACTERINDEX_UTF16) - 1;
        if (breakIndex - middle < position)
            low = middle + 1;
        else
            high = middle;
    }
    return int(position + low);
}

long RichTextControl::sciLine(int line) const
{
    long low = 0;
    long high = m_breaks.count();
    while (low < high) {
        const long middle = (low + high) / 2;
        if (sci(SCI_LINEFROMPOSITION, m_breaks.at(middle)) - middle < line)
            low = middle + 1;
        else
            high = middle;
    }
    return line + low;
}

int RichTextControl::lineOfSciLine(long sciLine) const
{
    return int(sciLine - m_breaks.before(sci(SCI_POSITIONFROMLINE, sciLine)));
}

int RichTextControl::lineCount() const
{
    return int(sci(SCI_GETLINECOUNT) - m_breaks.count());
}

int RichTextControl::caretLine() const
{
    return lineOfSciLine(sci(SCI_LINEFROMPOSITION, sci(SCI_GETCURRENTPOS)));
}

void RichTextControl::goToLine(int line)
{
    const int held = int(sciLine(std::clamp(line, 0, lineCount() - 1)));
    setCursorPosition(held, 0);
    ensureLineVisible(held);
}

QByteArray RichTextControl::textBytes(long start, long end) const
{
    if (end <= start)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sci(SCI_GETRANGEPOINTER, start, end - start));
    return m_breaks.isEmpty() ? QByteArray(bytes, end - start) : m_breaks.without(bytes, start, end);
}

bool RichTextControl::selectionHasBreaks() const
{
    return m_breaks.before(sci(SCI_GETSELECTIONEND)) != m_breaks.before(sci(SCI_GETSELECTIONSTART));
}

// ---- text ----

QString RichTextControl::text() const
{
    const long length = sci(SCI_GETLENGTH);
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (!m_breaks.isEmpty())
        return QString::fromUtf8(m_breaks.without(bytes, 0, length));
    return QString::fromUtf8(bytes, length);
}

QByteArray RichTextControl::utf8Text() const
{
    const long length = sci(SCI_GETLENGTH);
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (!m_breaks.isEmpty())
        return m_breaks.without(bytes, 0, length);
    return QByteArray(bytes, length);
}

int RichTextControl::textLength() const
{
    return int(sci(SCI_INDEXPOSITIONFROMLINE, sci(SCI_GETLINECOUNT), SC_LINECHARACTERINDEX_UTF16) - m_breaks.count());
}

RichTextControl::TextPiece RichTextControl::textPiece(int from, int to) const
{
    PositionMapper mapper(*this);
    const long start = mapper.map(from);
    const long end = std::max(start, mapper.map(to));
    return TextPiece{toPosition(start), QString::fromUtf8(textBytes(start, end))};
}

void RichTextControl::setText(const QString &text)
{
    replaceAll(TextFileCodec::normalisedUtf8(text));
}

void RichTextControl::replaceAll(const QByteArray &utf8)
{
    ChangeScope scope(this);
    m_insertionPosition = -1;
    if (m_deferred)
        m_deferred->clear();
    // No undo record of the old or the new text: the history starts empty anyway, and a
    // 10 MB script would otherwise be copied into it.
    sci(SCI_SETUNDOCOLLECTION, 0);
    // Without modification events: the new text is all black anyway, and each event would
    // hand the whole text around once more (QScintilla copies it for accessibility).
    const long eventMask = sci(SCI_GETMODEVENTMASK);
    sci(SCI_SETMODEVENTMASK, 0);
    sci(SCI_CLEARALL);
    // Caret and view go to the start while the text is empty: afterwards that would lay out the
    // whole first line (seconds for a script on one line), only to lay it out again when shown.
    sci(SCI_GOTOPOS, 0);
    // APPENDTEXT takes a length, so a NUL byte in a file does not cut the text short.
    const QByteArray held = m_breaks.split(utf8);
    // Room to type in: filled from empty, Scintilla's buffers would be just as large as the
    // text, and the first key that needs more would copy all of it (a second for 50 MB).
    sci(SCI_ALLOCATE, static_cast<unsigned long>(held.size() + held.size() / 8));
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(held.size()), held.constData());
    sci(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
    sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    sci(SCI_SETEMPTYSELECTION, 0);
    m_changed = true; // replacing the whole text is a change even when it was empty before
}

int RichTextControl::selStart() const
{
    return toPosition(sci(SCI_GETSELECTIONSTART));
}

void RichTextControl::setSelStart(int position)
{
    const long byte = toByte(position);
    sci(SCI_SETSEL, byte, byte);
    if (m_insertionPosition != byte)
        m_insertionPosition = -1;
}

int RichTextControl::selLength() const
{
    return toPosition(sci(SCI_GETSELECTIONEND)) - toPosition(sci(SCI_GETSELECTIONSTART));
}

void RichTextControl::setSelLength(int length)
{
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = toByte(toPosition(start) + std::max(length, 0));
    sci(SCI_SETSEL, start, end);
    if (end != start)
        m_insertionPosition = -1;
}

QString RichTextControl::selText() const
{
    return QString::fromUtf8(textBytes(sci(SCI_GETSELECTIONSTART), sci(SCI_GETSELECTIONEND)));
}

void RichTextControl::setSelText(const QString &text)
{
    const QByteArray utf8 = TextFileCodec::normalisedUtf8(text);
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    if (start == end && utf8.isEmpty())
        return;
    ChangeScope scope(this);
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    sci(SCI_ENDUNDOACTION);
    const long caret = start + utf8.size();
    sci(SCI_SETSEL, caret, caret);
}

void RichTextControl::replaceRanges(const QVector<TextRange> &ranges, const QString &replacement)
{
    if (!ranges.isEmpty())
        replaceRanges(ranges, TextFileCodec::normalisedUtf8(replacement));
}

void RichTextControl::replaceRanges(const QVector<TextRange> &ranges, const QByteArray &utf8)
{
    if (ranges.isEmpty())
        return;
    // Map every range before changing anything, then replace from the last one backwards, so
    // the byte positions still to be used stay valid.
    QVector<QPair<long, long>> bytes;
    bytes.reserve(ranges.size());
    PositionMapper mapper(*this);
    for (const TextRange &range : ranges)
        bytes.append({mapper.map(range.start), mapper.map(range.start + range.length)});
    ChangeScope scope(this);
    sci(SCI_BEGINUNDOACTION);
    for (auto it = bytes.crbegin(); it != bytes.crend(); ++it) {
        sci(SCI_SETTARGETRANGE, it->first, it->second);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    }
    sci(SCI_ENDUNDOACTION);
}

// ---- styles ----

int RichTextControl::styleAt(long byte, bool complete) const
{
    // At a piece's break, the character is the first of the next piece.
    if (m_breaks.isBreak(byte))
        ++byte;
    if (complete)
        completeStyles(byte, byte + 1);
    return int(sci(SCI_GETSTYLEAT, byte) & 0xFF);
}

int RichTextControl::styleForInsertAt(long byte, bool complete) const
{
    if (byte == m_insertionPosition)
        return m_insertionStyle;
    // After a piece's break, the character before is the last of the piece before.
    const long before = m_breaks.isBreak(byte - 1) ? byte - 2 : byte - 1;
    return before >= 0 ? styleAt(before, complete) : 0;
}

int RichTextControl::styleFor(const StyleKey &key)
{
    const StyleTable::Choice choice = m_styles.styleFor(key);
    if (choice.isNew)
        configureStyle(choice.style);
    return choice.style;
}

void RichTextControl::configureStyle(int style)
{
    const StyleKey &key = m_styles.at(style);
    const QString family = key.fontName.isEmpty() ? m_baseFont.family() : key.fontName;
    const double points = key.fontSize > 0 ? key.fontSize
        : (m_baseFont.pointSizeF() > 0 ? m_baseFont.pointSizeF() : 10.0);
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(style), QColor(key.colour));
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(style), QColor(Qt::white));
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(style), family.toUtf8().constData());
    sci(SCI_STYLESETSIZEFRACTIONAL, style, long(points * SC_FONT_SIZE_MULTIPLIER + 0.5));
    sci(SCI_STYLESETBOLD, style, m_baseFont.bold());
    sci(SCI_STYLESETITALIC, style, m_baseFont.italic());
}

QFont RichTextControl::baseFont() const
{
    return m_baseFont;
}

void RichTextControl::setBaseFont(const QFont &font)
{
    m_baseFont = font;
    // The default style carries the base font into everything Scintilla draws by itself
    // (and into new style numbers); each style in use then gets its colour and font back.
    const QString family = m_baseFont.family();
    const double points = m_baseFont.pointSizeF() > 0 ? m_baseFont.pointSizeF() : 10.0;
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), QColor(Qt::black));
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), QColor(Qt::white));
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), family.toUtf8().constData());
    sci(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(points * SC_FONT_SIZE_MULTIPLIER + 0.5));
    sci(SCI_STYLESETBOLD, STYLE_DEFAULT, m_baseFont.bold());
    sci(SCI_STYLESETITALIC, STYLE_DEFAULT, m_baseFont.italic());
    sci(SCI_STYLECLEARALL);
    m_marks->restyle();
    for (int style = 0; style < m_styles.size(); ++style) {
        if (!StyleTable::isScintillasOwn(style))
            configureStyle(style);
    }
}

template <typename Transform>
void RichTextControl::restyle(long from, long to, Transform transform)
{
    if (from >= to)
        return;
    const long length = to - from;
    QByteArray styled(2 * length + 2, Qt::Uninitialized);
    SendScintilla(SCI_GETSTYLEDTEXT, from, to, styled.data());
    QByteArray styles(length, Qt::Uninitialized);
    char *const out = styles.data();
    const char *const in = styled.constData();
    for (long i = 0; i < length; ++i)
        out[i] = char(transform(from + i, int(static_cast<unsigned char>(in[2 * i + 1]))));
    sci(SCI_STARTSTYLING, from, 0xFF);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(length), styles.constData());
    sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
}

template <typename Edit>
void RichTextControl::changeSelectionStyle(Edit edit, bool replacesColour)
{
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    if (start == end) {
        // A colour about to be replaced need not be written first: writing it outside a paint
        // would have Scintilla redraw the whole view.
        StyleKey key = m_styles.at(styleForInsertAt(start, !replacesColour));
        edit(key);
        m_insertionStyle = styleFor(key);
        m_insertionPosition = start;
        return;
    }
    completeStyles(start, end);
    std::array<int, StyleTable::Count> mapped;
    mapped.fill(-1);
    restyle(start, end, [&](long, int old) {
        if (mapped[old] < 0) {
            StyleKey key = m_styles.at(old);
            edit(key);
            mapped[old] = styleFor(key);
        }
        return mapped[old];
    });
}

void RichTextControl::setSelColor(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    changeSelectionStyle([rgb](StyleKey &key) { key.colour = rgb; }, true);
}

QColor RichTextControl::colourAt(int position) const
{
    return QColor(m_styles.at(styleAt(toByte(position))).colour);
}

QString RichTextControl::selFontName() const
{
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    const int style = start == end ? styleForInsertAt(start) : styleAt(start);
    const QString name = m_styles.at(style).fontName;
    return name.isEmpty() ? m_baseFont.family() : name;
}

void RichTextControl::setSelFontName(const QString &name)
{
    changeSelectionStyle([name](StyleKey &key) { key.fontName = name; });
}

int RichTextControl::selFontSize() const
{
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    const int style = start == end ? styleForInsertAt(start) : styleAt(start);
    const int size = m_styles.at(style).fontSize;
    if (size > 0)
        return size;
    return m_baseFont.pointSizeF() > 0 ? qRound(m_baseFont.pointSizeF()) : 10;
}

void RichTextControl::setSelFontSize(int points)
{
    changeSelectionStyle([points](StyleKey &key) { key.fontSize = std::max(points, 0); });
}

void RichTextControl::applyColourRuns(const QVector<ColourRun> &runs)
{
    QVector<ByteColourRun> byteRuns;
    byteRuns.reserve(runs.size());
    PositionMapper mapper(*this);
    for (const ColourRun &run : runs) {
        if (run.length <= 0)
            continue;
        const long start = mapper.map(run.start);
        const long end = mapper.map(run.start + run.length);
        if (start < end)
            byteRuns.append(ByteColourRun{start, end - start, run.colour.rgb()});
    }
    for (const ByteColourRun &run : byteRuns)
        completeStyles(run.start, run.start + run.length);
    // Later runs win where runs overlap: a stable sort keeps their order among equal starts,
    // and each run is cut back where a later one begins inside it.
    std::stable_sort(byteRuns.begin(), byteRuns.end(),
                     [](const ByteColourRun &a, const ByteColourRun &b) { return a.start < b.start; });
    bool apart = true;
    for (int i = 1; i < byteRuns.size() && apart; ++i)
        apart = byteRuns[i - 1].start + byteRuns[i - 1].length <= byteRuns[i].start;
    if (apart) {
        applyHeldColourRuns(byteRuns);
        return;
    }
    // Overlapping runs (callers other than the colouring pass): applied one after the other.
    for (const ColourRun &run : runs) {
        const long start = mapper.map(run.start);
        const long end = mapper.map(run.start + std::max(run.length, 0));
        if (start < end)
            applyHeldColourRuns({ByteColourRun{start, end - start, run.colour.rgb()}});
    }
}

QByteArray RichTextControl::utf8Bytes(long from, long to) const
{
    const long length = utf8Length();
    const long textFrom = std::clamp(from, 0L, length);
    to = m_breaks.toBuffer(std::clamp(to, textFrom, length));
    from = m_breaks.toBuffer(textFrom);
    const auto *bytes = reinterpret_cast<const char *>(sci(SCI_GETRANGEPOINTER, from, to - from));
    if (m_breaks.before(from) == m_breaks.before(to))
        return QByteArray::fromRawData(bytes, to - from);
    return m_breaks.without(bytes, from, to);
}

void RichTextControl::applyByteColourRuns(const QVector<ByteColourRun> &runs)
{
    if (m_breaks.isEmpty()) {
        applyHeldColourRuns(runs);
        return;
    }
    QVector<ByteColourRun> held;
    held.reserve(runs.size());
    for (const ByteColourRun &run : runs) {
        const long start = m_breaks.toBuffer(run.start);
        held.append({start, m_breaks.toBuffer(run.start + run.length) - start, run.colour});
    }
    applyHeldColourRuns(held);
}

void RichTextControl::applyHeldColourRuns(const QVector<ByteColourRun> &runs)
{
    // Runs close together are restyled as one piece of at most PieceBytes; a wider gap starts a
    // new piece, so the text between far-apart runs is not read.
    constexpr long PieceBytes = 1 << 16;
    constexpr long GapBytes = 256;
    QByteArray buffer;
    ColourStyles mapped;
    const ByteColourRun *run = runs.constData();
    const ByteColourRun *const end = run + runs.size();
    while (run != end) {
        const ByteColourRun *last = run + 1;
        long to = run->start + run->length;
        while (last != end && last->start - to <= GapBytes && last->start + last->length - run->start <= PieceBytes) {
            to = last->start + last->length;
            ++last;
        }
        restyleRuns(run, last, buffer, mapped);
        run = last;
    }
    sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
}

void RichTextControl::restyleRuns(const ByteColourRun *first, const ByteColourRun *last, QByteArray &buffer,
                                  ColourStyles &mapped)
{
    const long from = first->start;
    const long to = (last - 1)->start + (last - 1)->length;
    const long length = to - from;
    if (buffer.size() < 2 * length + 2)
        buffer.resize(2 * length + 2);
    SendScintilla(SCI_GETSTYLEDTEXT, from, to, buffer.data());
    // Styles in place over the first half of the buffer: byte i's style sits at 2i + 1 >= i.
    char *const styles = buffer.data();
    for (long i = 0; i < length; ++i)
        styles[i] = styles[2 * i + 1];
    long changedFrom = LONG_MAX;
    long changedTo = -1;
    for (const ByteColourRun *run = first; run != last; ++run) {
        // The style of each (old style, colour) pair is looked up once; a pass has six colours.
        auto colourStyles = std::find_if(mapped.begin(), mapped.end(),
                                   [run](const auto &entry) { return entry.first == run->colour; });
        if (colourStyles == mapped.end()) {
            mapped.emplace_back(run->colour, std::array<int, StyleTable::Count>{});
            colourStyles = mapped.end() - 1;
            colourStyles->second.fill(-1);
        }
        for (long byte = run->start - from; byte < run->start - from + run->length; ++byte) {
            const int old = static_cast<unsigned char>(styles[byte]);
            int &style = colourStyles->second[old];
            if (style < 0) {
                StyleKey key = m_styles.at(old);
                key.colour = run->colour;
                style = styleFor(key);
            }
            if (style != old) {
                styles[byte] = char(style);
                changedFrom = std::min(changedFrom, byte);
                changedTo = byte;
            }
        }
    }
    if (changedTo < 0)
        return;
    sci(SCI_STARTSTYLING, from + changedFrom, 0xFF);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(changedTo + 1 - changedFrom), styles + changedFrom);
}

QVector<RichTextControl::ColourRun> RichTextControl::colourRuns(int from, int to) const
{
    PositionMapper mapper(*this);
    const long start = mapper.map(from);
    const long length = std::max(start, mapper.map(to)) - start;
    QVector<ColourRun> runs;
    if (length <= 0)
        return runs;
    completeStyles(start, start + length);
    QByteArray styled(2 * length + 2, Qt::Uninitialized);
    SendScintilla(SCI_GETSTYLEDTEXT, start, start + length, styled.data());
    // Counted in UTF-16 units as positions are; a 4-byte UTF-8 character is two.
    int position = toPosition(start);
    QRgb runColour = 0;
    // The pieces' breaks are no characters: skipped.
    long nextBreak = m_breaks.before(start);
    for (long i = 0; i < length;) {
        if (nextBreak < m_breaks.count() && m_breaks.at(nextBreak) == start + i) {
            ++nextBreak;
            ++i;
            continue;
        }
        const int characterBytes = ByteMapper::utf8Length(static_cast<unsigned char>(styled.at(2 * i)));
        const int units = characterBytes == 4 ? 2 : 1;
        const QRgb colour = m_styles.at(static_cast<unsigned char>(styled.at(2 * i + 1))).colour;
        if (!runs.isEmpty() && runColour == colour) {
            runs.last().length += units;
        } else {
            runs.append({position, units, QColor(colour)});
            runColour = colour;
        }
        position += units;
        i += characterBytes;
    }
    return runs;
}

void RichTextControl::setColouredText(const QString &text, const QVector<ColourRun> &runs)
{
    ChangeScope scope(this);
    setText(text);
    applyColourRuns(runs);
}

// ---- notifications ----

void RichTextControl::onModified(int position, int type, const char *, int length, int, int, int, int, int, int)
{
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    // The change before this one is complete now.
    flushInsertedStyle();
    // The styling put off is told of the change in the text's bytes, while the breaks are as
    // before it.
    const long textPosition = m_breaks.toText(position);
    if (type & SC_MOD_BEFOREINSERT) {
        // An undo or redo may bring back breaks that the edit it reverses had removed; the
        // notice does not carry the text, so it is read once it is in. What is owed around the
        // position is written now, from the text as it is; how much text came in is told then.
        const bool reinserting = type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO);
        if (m_deferred)
            m_deferred->textChanging(textPosition, 0, reinserting ? 0 : length);
        m_breaks.beforeInsert(position, length);
        if (reinserting)
            m_reinserted = {position, length};
    } else {
        if (m_deferred)
            m_deferred->textChanging(textPosition, m_breaks.toText(position + length) - textPosition, 0);
        m_breaks.beforeDelete(position, length);
    }
    if (type & SC_MOD_BEFOREINSERT) {
        // Scintilla inserts with style 0; the text gets the colour of the text it joins,
        // applied once it is in (the characters before it do not change meanwhile).
        const int style = styleForInsertAt(position);
        if (style != 0)
            m_pendingStyle = {position, length, style};
    }
    m_insertionPosition = -1;
    noteTextChange();
}

void RichTextControl::flushInsertedStyle()
{
    if (m_reinserted.length > 0) {
        const auto *bytes = reinterpret_cast<const char *>(
            sci(SCI_GETRANGEPOINTER, m_reinserted.position, m_reinserted.length));
        const char previous = m_reinserted.position > 0 ? char(sci(SCI_GETCHARAT, m_reinserted.position - 1)) : '\0';
        const long breaks = m_breaks.restore(bytes, m_reinserted.position, m_reinserted.length, previous);
        // Nothing is owed near the position any more (see onModified): only the rest moves on.
        if (m_deferred)
            m_deferred->textChanging(m_breaks.toText(m_reinserted.position), 0, m_reinserted.length - breaks);
        m_reinserted = {};
    }
    if (m_pendingStyle.length > 0) {
        sci(SCI_STARTSTYLING, m_pendingStyle.start, 0xFF);
        sci(SCI_SETSTYLING, m_pendingStyle.length, m_pendingStyle.style);
        m_pendingStyle = {};
    }
    // All styling is ours: mark everything styled, so no paint asks for it again.
    sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
}

void RichTextControl::onStyleNeeded(int position)
{
    // Asked while painting (see paintEvent): the painted lines up to `position`.
    completeStyles(sci(SCI_GETENDSTYLED), position);
    sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
}

void RichTextControl::onUpdateUi(int updated)
{
    if (m_pendingStyle.length > 0 || m_reinserted.length > 0)
        flushInsertedStyle(); // a change made outside the control's own commands
    if (!(updated & SC_UPDATE_SELECTION) || m_insertionPosition < 0)
        return;
    const long start = sci(SCI_GETSELECTIONSTART);
    if (start != m_insertionPosition || sci(SCI_GETSELECTIONEND) != start)
        m_insertionPosition = -1;
}

void RichTextControl::noteTextChange()
{
    if (m_changeDepth > 0)
        m_changed = true;
    else
        emit change();
}

// ---- wrapping, lines ----

void RichTextControl::setWrapping(bool on)
{
    m_wrapping = on;
    sci(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
}

int RichTextControl::getLineFromChar(int position) const
{
    const long byte = toByte(position);
    const long line = sci(SCI_LINEFROMPOSITION, byte);
    if (!m_wrapping)
        return int(line - m_breaks.before(byte));
    // Wraps every line not wrapped yet, so the display line count before this line is right.
    sci(SCI_ENSUREVISIBLE, line);
    const long display = sci(SCI_VISIBLEFROMDOCLINE, line);
    const long height = sci(SCI_TEXTHEIGHT, line);
    if (height <= 0)
        return int(display);
    const long lineTop = sci(SCI_POINTYFROMPOSITION, 0, sci(SCI_POSITIONFROMLINE, line));
    const long top = sci(SCI_POINTYFROMPOSITION, 0, byte);
    return int(display + (top - lineTop) / height);
}

// ---- pointer, keys ----

void RichTextControl::setBusyPointer(bool busy)
{
    m_busyPointer = busy;
    sci(SCI_SETCURSOR, static_cast<unsigned long>(busy ? SC_CURSORWAIT : SC_CURSORNORMAL));
}

void RichTextControl::useOwnContextMenu()
{
    setContextMenuPolicy(Qt::NoContextMenu);
    sci(SCI_USEPOPUP, 0);
}

void RichTextControl::releaseKeys(const QList<QKeySequence> &keys)
{
    QsciCommandSet *commands = standardCommands();
    for (const QKeySequence &sequence : keys) {
        for (int i = 0; i < sequence.count(); ++i) {
            const int key = sequence[i].toCombined();
            while (QsciCommand *command = commands->boundTo(key)) {
                if (command->key() == key)
                    command->setKey(0);
                if (command->alternateKey() == key)
                    command->setAlternateKey(0);
            }
        }
    }
}

// ---- user editing: one change() per command or input event ----

void RichTextControl::undo()
{
    ChangeScope scope(this);
    QsciScintilla::undo();
}

void RichTextControl::redo()
{
    ChangeScope scope(this);
    QsciScintilla::redo();
}

// Scintilla would copy the pieces' breaks with the text.
void RichTextControl::copy()
{
    if (selectionHasBreaks())
        QGuiApplication::clipboard()->setText(selText());
    else
        QsciScintilla::copy();
}

void RichTextControl::cut()
{
    ChangeScope scope(this);
    if (!selectionHasBreaks()) {
        QsciScintilla::cut();
        return;
    }
    copy();
    QsciScintilla::removeSelectedText();
}

void RichTextControl::paste()
{
    ChangeScope scope(this);
    QsciScintilla::paste();
}

void RichTextControl::clear()
{
    ChangeScope scope(this);
    QsciScintilla::clear();
}

void RichTextControl::removeSelectedText()
{
    ChangeScope scope(this);
    QsciScintilla::removeSelectedText();
}

void RichTextControl::paintEvent(QPaintEvent *event)
{
    // The lines being painted get the styles put off for them while Scintilla paints: it asks
    // for the styles from the first painted line on (SCN_STYLENEEDED) before laying the lines
    // out, and a change of styles then repaints only what is being painted. Written before the
    // paint, the same change would have Scintilla redraw the whole view once more. Outside a
    // paint everything counts as styled.
    if (m_deferred) {
        const long lineHeight = std::max(1L, sci(SCI_TEXTHEIGHT, 0));
        const long display = sci(SCI_GETFIRSTVISIBLELINE) + std::max(0, event->rect().top()) / lineHeight;
        sci(SCI_STARTSTYLING, sci(SCI_POSITIONFROMLINE, sci(SCI_DOCLINEFROMVISIBLE, display)), 0xFF);
    }
    QsciScintilla::paintEvent(event);
    if (m_deferred)
        sci(SCI_STARTSTYLING, sci(SCI_GETLENGTH), 0xFF);
}

void RichTextControl::repaintBytes(long from, long to)
{
    const long firstLine = sci(SCI_LINEFROMPOSITION, m_breaks.toBuffer(from));
    const long lastLine = sci(SCI_LINEFROMPOSITION, m_breaks.toBuffer(to));
    const long firstShown = sci(SCI_GETFIRSTVISIBLELINE);
    const long lineHeight = std::max(1L, sci(SCI_TEXTHEIGHT, 0));
    const long top = (sci(SCI_VISIBLEFROMDOCLINE, firstLine) - firstShown) * lineHeight;
    const long bottom = (sci(SCI_VISIBLEFROMDOCLINE, lastLine) + sci(SCI_WRAPCOUNT, lastLine) - firstShown) * lineHeight;
    const int height = viewport()->height();
    if (bottom < 0 || top >= height)
        return;
    viewport()->update(0, int(std::max(0L, top)), viewport()->width(), int(std::min<long>(bottom, height) - std::max(0L, top)));
}

void RichTextControl::keyPressEvent(QKeyEvent *event)
{
    ChangeScope scope(this);
    // Backspace and Delete next to a piece's break take the character beyond it: the break is
    // no character to remove.
    const long caret = sci(SCI_GETCURRENTPOS);
    if (!m_breaks.isEmpty() && event->modifiers() == Qt::NoModifier && sci(SCI_GETSELECTIONEMPTY)) {
        const long before = m_breaks.before(caret);
        if (event->key() == Qt::Key_Backspace && before > 0 && m_breaks.at(before - 1) == caret - 1)
            sci(SCI_SETEMPTYSELECTION, caret - 1);
        else if (event->key() == Qt::Key_Delete && before < m_breaks.count() && m_breaks.at(before) == caret)
            sci(SCI_SETEMPTYSELECTION, caret + 1);
    }
    QsciScintilla::keyPressEvent(event);
}

void RichTextControl::inputMethodEvent(QInputMethodEvent *event)
{
    ChangeScope scope(this);
    QsciScintilla::inputMethodEvent(event);
}

void RichTextControl::dropEvent(QDropEvent *event)
{
    ChangeScope scope(this);
    QsciScintilla::dropEvent(event);
}

void RichTextControl::mousePressEvent(QMouseEvent *event)
{
    ChangeScope scope(this);
    QsciScintilla::mousePressEvent(event);
}

// Dragging text starts from a mouse move; moving it inside the control deletes the original there.
void RichTextControl::mouseMoveEvent(QMouseEvent *event)
{
    ChangeScope scope(this);
    QsciScintilla::mouseMoveEvent(event);
}

void RichTextControl::mouseReleaseEvent(QMouseEvent *event)
{
    ChangeScope scope(this);
    QsciScintilla::mouseReleaseEvent(event);
}
