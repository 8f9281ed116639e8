/*
 * Builds the ScratchPad, a free-standing main window deleted when closed, around one unwrapped
 * plain text box with File, Edit and Help menus. Text enters the box with LF breaks and leaves
 * with CR LF. setText and paste go through withLf, while text and Import Into Editor go through
 * withCrLf. copy hands the selection to the shared Clipboard with LF breaks. The Editor it was
 * given receives imported text, and a hint whenever the mouse moves over the text area.
 */
#include "scratchpad.h"

#include "platform/clipboard.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Each item gets an object name, and the returned action is what the constructor connects.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

// The text box holds "\n" line breaks; the editor's text counts CR LF.
QString withCrLf(QString text)
{
    // Every LF gets a CR put before it: "a\nb" becomes "a\r\nb".
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString withLf(QString text)
{
    // CR LF pairs are turned into LF first, so each pair becomes one break; then any lone CR
    // becomes LF. Example: "a\r\nb\rc" becomes "a\nb\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

ScratchpadWindow::ScratchpadWindow(Clipboard &clipboard, Editor editor, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_clipboard(clipboard), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("Scratch"));
    setWindowTitle(QStringLiteral("ScratchPad"));
    // Exit therefore destroys the window, while Hide only hides it and keeps its text.
    setAttribute(Qt::WA_DeleteOnClose);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("sp1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(8.25);
    m_text->setFont(font);
    // Mouse tracking makes the viewport report moves with no button held; the event filter turns
    // those moves into hints.
    m_text->viewport()->setMouseTracking(true);
    m_text->viewport()->installEventFilter(this);
    setCentralWidget(m_text);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(addItem(file, "mnuHidlw", QStringLiteral("&Hide")), &QAction::triggered, this, &QWidget::hide);
    connect(addItem(file, "mnuClr", QStringLiteral("&Clear")), &QAction::triggered, m_text, &QPlainTextEdit::clear);
    connect(addItem(file, "MnuSPclose", QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(edit, "mnuCopy(0)", QStringLiteral("&Cut")), &QAction::triggered, this, &ScratchpadWindow::cut);
    connect(addItem(edit, "mnuCopy(1)", QStringLiteral("C&opy")), &QAction::triggered, this, &ScratchpadWindow::copy);
    connect(addItem(edit, "mnuCopy(2)", QStringLiteral("&Paste")), &QAction::triggered, this, &ScratchpadWindow::paste);
    connect(addItem(edit, "mnuImport", QStringLiteral("&Import Into Editor")), &QAction::triggered, this,
            &ScratchpadWindow::importIntoEditor);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItem(help, "mnuhtoptics", QStringLiteral("&Help Topics"));

    resize(480, 360);
    // The window is centred on the available area of the primary screen once, at construction.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

QString ScratchpadWindow::text() const
{
    return withCrLf(m_text->toPlainText());
}

void ScratchpadWindow::setText(const QString &text)
{
    m_text->setPlainText(withLf(text));
}

void ScratchpadWindow::insertAtCaret(const QString &text)
{
    // Inserting at the cursor replaces any selection, as typing would.
    m_text->textCursor().insertText(withLf(text));
}

void ScratchpadWindow::cut()
{
    copy();
    // The selection is copied before it is removed. With nothing selected, the clipboard is still
    // cleared and given an empty text.
    m_text->textCursor().removeSelectedText();
}

void ScratchpadWindow::copy()
{
    m_clipboard.clear();
    // The selection holds U+2029 where a line break was.
    m_clipboard.setText(m_text->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
}

void ScratchpadWindow::paste()
{
    // CR LF in the pasted text becomes LF in the box.
    insertAtCaret(m_clipboard.text());
}

void ScratchpadWindow::importIntoEditor()
{
    // The editor gets the whole box, not the selection, with CR LF breaks.
    m_editor.importText(text());
}

bool ScratchpadWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves over the text area give the hint, and every event still goes on to the base
    // filter, so none is swallowed.
    if (event->type() == QEvent::MouseMove && watched == m_text->viewport())
        m_editor.setHint(QStringLiteral("Scratch Pad Text Area"));
    return QMainWindow::eventFilter(watched, event);
}
