/*
 * Carries out the Edit menu commands on the script's text control: undo is routed to whichever
 * editor has focus, and the rest are clipboard cut, copy and paste, select all, font size, font
 * family and wrapping.
 */
#include "editcommands.h"

#include "document/richtextcontrol.h"
#include "platform/clipboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
constexpr int SmallestFontSize = 8;
} // namespace

EditCommands::EditCommands(QWidget *window, RichTextControl &text, Clipboard &clipboard)
    : QObject(window), m_window(window), m_text(text), m_clipboard(clipboard)
{
}

void EditCommands::undo()
{
    QWidget *focus = m_window->focusWidget();
    // With no focus, or focus in the text control or one of its children, the text control undoes.
    // Other line or text editors undo themselves, and any other widget beeps.
    if (!focus || focus == &m_text || m_text.isAncestorOf(focus))
        m_text.undo();
    else if (auto *line = qobject_cast<QLineEdit *>(focus))
        line->undo();
    else if (auto *rich = qobject_cast<QTextEdit *>(focus))
        rich->undo();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        plain->undo();
    else
        QApplication::beep();
}

void EditCommands::cut()
{
    copy();
    m_text.setSelText(QString());
}

void EditCommands::copy()
{
    // The clipboard is emptied first, so copying with nothing selected leaves it empty.
    m_clipboard.clear();
    const QString selected = m_text.selText();
    if (!selected.isEmpty())
        m_clipboard.setText(selected);
}

void EditCommands::paste()
{
    m_text.setSelText(m_clipboard.text());
}

void EditCommands::selectAll()
{
    m_text.setSelStart(0);
    m_text.setSelLength(int(m_text.text().length()));
}

void EditCommands::chooseFontSize(int k)
{
    if (k < 0 || k >= FontSizeCount)
        return;
    QFont font = m_text.baseFont();
    // k counts up from the smallest size: k = 0 gives 8 points and k = 3 gives 11.
    font.setPointSize(SmallestFontSize + k);
    m_text.setBaseFont(font);
    // Choosing a size also turns wrapping off.
    setWrap(false);
}

void EditCommands::setFontName(const QString &family)
{
    QFont font = m_text.baseFont();
    font.setFamily(family);
    m_text.setBaseFont(font);
}

void EditCommands::setWrap(bool on)
{
    m_text.setWrapping(on);
}

bool EditCommands::hasSelection() const
{
    return m_text.selLength() > 0;
}
