#pragma once

#include "deferredstyles.h"
#include "longlinebreaks.h"
#include "styletable.h"
#include "textmarks.h"
#include "textfilecodec.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVector>

#include <array>
#include <memory>
#include <utility>
#include <vector>

// The script's text control: a Scintilla editor addressed the way the editor's commands count.
// Positions are UTF-16 indexes into text(), where every line break is CR LF and counts two.
// A position between CR and LF, or inside a character outside the BMP, means the position before
// that line end or character; positions past the end mean the end.
// Colours are Scintilla styles; there is no lexer, colours come only from the program.
// A line of more than LongLineBreaks::LongLine bytes given to setText or setUtf8Text is shown in
// pieces, one under the other (see longlinebreaks.h); its text and positions stay as they are.
class RichTextControl : public QsciScintilla {
    Q_OBJECT
public:
    explicit RichTextControl(QWidget *parent = nullptr);

    using QsciScintilla::text;
    QString text() const;
    // The whole text as it is held: UTF-8 with CR LF line ends.
    QByteArray utf8Text() const;
    // text().size(), from the line index.
    int textLength() const;
    // The text from position `from` up to `to`, read from that part only. Each bound is taken as
    // a caret would take it; the piece begins at `start` (from, or the position before it).
    struct TextPiece {
        int start = 0;
        QString text;
    };
    TextPiece textPiece(int from, int to) const;
    // Replaces everything, empties the undo history, caret at 0, all black. Lone LFs and lone CRs
    // become CR LF, so text the program builds with "\n" counts two per line break like any other.
    void setText(const QString &text) override;
    // The same for text as utf8Text() gives it (CR LF line ends), taken as it is: lone CRs stay.
    void setUtf8Text(const QByteArray &utf8) { replaceAll(utf8); }

    int selStart() const;
    void setSelStart(int position); // empty selection there
    int selLength() const;
    void setSelLength(int length);  // after setSelStart, selects
    QString selText() const;
    // Replaces the selection (inserts at the caret when empty), caret after it, nothing selected.
    // Line ends become CR LF as in setText. Replacing nothing by nothing is no change.
    void setSelText(const QString &text);

    // Colour of the selection; with nothing selected, of what is inserted next at the caret.
    void setSelColor(const QColor &colour);
    // What is inserted next takes the colour before it again.
    void dropInsertionColour() { m_insertionPosition = -1; }
    QColor colourAt(int position) const;

    // Font of the selection's first character, or of what is inserted next at the caret.
    // An empty name or size 0 given to the setters means the base font's.
    QString selFontName() const;
    void setSelFontName(const QString &name);
    int selFontSize() const;
    void setSelFontSize(int points);

    // The base font of the whole text; characters without a font of their own follow it.
    QFont baseFont() const;
    void setBaseFont(const QFont &font);

    // Whether some line is shown in pieces for its length.
    bool showsLongLinesInPieces() const { return !m_breaks.isEmpty(); }

    // Wrapping at the window edge, or none (the start).
    void setWrapping(bool on);
    bool wrapping() const { return m_wrapping; }

    // The marks on the lines: margin symbols, wavy underlines, notes under lines.
    TextMarks &marks() { return *m_marks; }
    const TextMarks &marks() const { return *m_marks; }

    // 0-based line of a position: the document line, or the display line while wrapping.
    int getLineFromChar(int position) const;
    // Lines as the text has them (a line shown in pieces is one): how many, the caret's, and the
    // caret put at the start of one, shown.
    int lineCount() const;
    int caretLine() const;
    void goToLine(int line);

    // Colours many ranges in one styling call over the range they touch; fonts stay.
    struct ColourRun {
        int start = 0;  // a position as above
        int length = 0;
        QColor colour;
    };
    void applyColourRuns(const QVector<ColourRun> &runs);
    // The same for runs of the UTF-8 text, in byte offsets of utf8Text(). Only the bytes whose
    // colour changes are restyled, and the styles are read piece by piece where runs are, so
    // colouring text that already has its colours costs a read, not a write.
    struct ByteColourRun {
        long start = 0;
        long length = 0;
        QRgb colour = 0;
    };
    void applyByteColourRuns(const QVector<ByteColourRun> &runs);
    // Styling put off until it is needed (the colouring passes); the control has it written
    // before it paints, reads or changes styles, and tells it of every text change, in byte
    // offsets of utf8Text() (the breaks of lines shown in pieces are not counted).
    void setDeferredStyles(std::unique_ptr<DeferredStyles> deferred);
    // Writes all styling still put off, for readers of the styles that go round the control
    // (printing through Scintilla).
    void completeStyles() const { completeStyles(0, sci(SCI_GETLENGTH)); }
    // Styling was put off for the lines from byte `from` to byte `to` (offsets of utf8Text()):
    // repaints those of them on screen, which get it written as they are painted.
    void repaintBytes(long from, long to);
    // The byte offset in utf8Text() of a position, and the bytes between two offsets: no copy
    // unless a line shown in pieces is among them; valid until the text changes.
    long bytePosition(int position) const { return m_breaks.toText(toByte(position)); }
    long utf8Length() const { return sci(SCI_GETLENGTH) - m_breaks.count(); }
    QByteArray utf8Bytes(long from, long to) const;
    // The colours of the text from `from` to `to` (bounds taken as textPiece takes them), one run
    // per stretch of one colour, black included; positions as above.
    QVector<ColourRun> colourRuns(int from, int to) const;
    // setText, then applyColourRuns, raising one change() once the colours are in.
    void setColouredText(const QString &text, const QVector<ColourRun> &runs);

    // Replaces each range by the same text, as one change and one undo step. The ranges are
    // positions of the current text, ascending and not overlapping. The selection is left alone.
    struct TextRange {
        int start = 0;
        int length = 0;
    };
    void replaceRanges(const QVector<TextRange> &ranges, const QString &replacement);
    // The same for a replacement already in the control's form (UTF-8, CR LF line ends), taken as
    // it is, so a replacement of megabytes is not converted twice.
    void replaceRanges(const QVector<TextRange> &ranges, const QByteArray &utf8Replacement);

    // The format of the file the text was read from, kept for writing it out (UTF-8 with LF until
    // one is set).
    TextFileFormat fileFormat() const { return m_fileFormat; }
    void setFileFormat(TextFileFormat format) { m_fileFormat = format; }

    // 11 shows the hourglass, 0 the normal pointer.
    void setBusyPointer(bool busy);
    bool busyPointer() const { return m_busyPointer; }
    // The right button is left to the window's own menu: no Scintilla menu, no context menu event.
    void useOwnContextMenu();

    // Removes Scintilla's own bindings of these keys so the window's shortcuts win.
    void releaseKeys(const QList<QKeySequence> &keys);

public slots:
    // The editing commands, each reported by one change().
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void clear() override;
    void removeSelectedText() override;

signals:
    // Every change of the text: typing, pasting, and the program's own changes; one per operation
    // or input event. setText and setColouredText raise exactly one, even for the same text.
    void change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Scintilla's messages are this control's own business: callers use the members above.
    using QsciScintillaBase::SendScintilla;
    class ChangeScope;
    class PositionMapper;
    friend class TextMarks;
    using StyleKey = StyleTable::Key;

    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void completeStyles(long from, long to) const;
    long toByte(int position) const;
    int toPosition(long byte) const;
    // Scintilla's UTF-16 index (which counts the pieces' breaks) of a position.
    int sciIndex(int position) const;
    // Scintilla's line where a line starts, and the line a Scintilla line belongs to.
    long sciLine(int line) const;
    int lineOfSciLine(long sciLine) const;
    // The bytes from `start` to `end` as the text has them.
    QByteArray textBytes(long start, long end) const;
    bool selectionHasBreaks() const;
    // The style of a byte, with the colour put off for it written first unless `complete` is
    // false: for callers that replace the colour (only colours are ever put off).
    int styleAt(long byte, bool complete = true) const;
    int styleForInsertAt(long byte, bool complete = true) const;
    int styleFor(const StyleKey &key);
    void configureStyle(int style);
    template <typename Transform>
    void restyle(long from, long to, Transform transform);
    template <typename Edit>
    void changeSelectionStyle(Edit edit, bool replacesColour = false);
    // For each colour met, the style each old style becomes in it (-1: not looked up yet).
    using ColourStyles = std::vector<std::pair<QRgb, std::array<int, StyleTable::Count>>>;
    // applyByteColourRuns for runs in Scintilla's bytes, which count the pieces' breaks.
    void applyHeldColourRuns(const QVector<ByteColourRun> &runs);
    void restyleRuns(const ByteColourRun *first, const ByteColourRun *last, QByteArray &buffer, ColourStyles &mapped);
    void replaceAll(const QByteArray &utf8);
    void noteTextChange();
    void forgetInsertionStyleUnlessAt(long byte);

    void onModified(int position, int type, const char *text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);
    void onStyleNeeded(int position);
    void onUpdateUi(int updated);

    std::unique_ptr<DeferredStyles> m_deferred;
    QFont m_baseFont;
    LongLineBreaks m_breaks;
    TextMarks *m_marks = nullptr;
    StyleTable m_styles;
    long m_insertionPosition = -1; // where m_insertionStyle applies, -1: nowhere
    // The colour an insertion under way is to get, applied once the text is in.
    struct PendingStyle {
        long start = 0;
        int length = 0;
        int style = 0;
    } m_pendingStyle;
    // Bytes put back by an undo or redo, to look for the breaks of long lines in (see
    // LongLineBreaks::restore) once they are in.
    struct {
        long position = 0;
        long length = 0;
    } m_reinserted;
    // Completes the change before: the colour of inserted text, breaks put back.
    void flushInsertedStyle();
    int m_insertionStyle = 0;
    bool m_wrapping = false;
    bool m_busyPointer = false;
    TextFileFormat m_fileFormat;
    int m_changeDepth = 0;
    bool m_changed = false;
};
