/*
 * Keeps the exact clipboard text in m_text while the QPlainTextEdit shows only part of it. setText
 * stores the text, notes its line-end style and shows shownPart under the m_setting guard. When
 * that part is shorter than the text, the box becomes read-only and a note appears. The
 * textChanged handler ignores changes made while m_setting is true; otherwise takeEdit rebuilds
 * m_text from the document and emits edited.
 */
#include "clipboardtextbox.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

ClipboardTextBox::ClipboardTextBox(const QString &boxName, QWidget *parent)
    : QWidget(parent)
{
    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(boxName);
    m_note = new QLabel(this);
    m_note->setObjectName(boxName + QStringLiteral("Note"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    layout->addWidget(m_note);
    connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setting)
            takeEdit();
    });
}

void ClipboardTextBox::setText(const QString &text)
{
    // Equal text returns at once, leaving caret, undo, the read-only state and the note as they
    // were.
    if (text == m_text)
        return;
    m_text = text;
    // A single CR LF anywhere makes CR LF the line end for the user's edits; otherwise it is LF.
    m_lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString shown = shownPart(text);
    const bool whole = shown.size() == text.size();
    // The guard spans setPlainText because textChanged is emitted from inside it.
    m_setting = true;
    m_box->setPlainText(shown);
    m_setting = false;
    m_box->setReadOnly(!whole);
    m_note->setVisible(!whole);
    if (!whole) {
        const QLocale locale;
        m_note->setText(QStringLiteral("This text has %1 characters: only the first %2 are shown, and it cannot be "
                                       "edited here. The buttons work on the whole text.")
                            .arg(locale.toString(qint64(text.size())), locale.toString(qint64(shown.size()))));
    }
}

QString ClipboardTextBox::shownPart(const QString &text)
{
    qsizetype end = qMin(text.size(), ShownLimit);
    qsizetype lineStart = 0;
    // end only ever shrinks. Example: if the first line is 20,000 characters long, end becomes
    // 16384 at i = 16384, and the loop stops on the next check. The shown part is then the first
    // 16,384 characters.
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            lineStart = i + 1;
        else if (i - lineStart == LineLimit)
            end = i;
    }
    // Never half of a character outside the basic plane.
    if (end < text.size() && end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

void ClipboardTextBox::takeEdit()
{
    // The document separates its blocks by U+2029 and keeps every other character as typed or
    // set; the blocks were the text's lines.
    m_text = m_box->document()->toRawText();
    // Example: a text set with CR LF that the user splits into two lines a and b comes back as a
    // CR LF b.
    m_text.replace(QChar::ParagraphSeparator, m_lineEnd);
    emit edited(m_text);
}
