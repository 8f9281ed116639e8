#include "snippets.h"

#include "document/richtextcontrol.h"

Snippets::Snippets(QObject *parent, RichTextControl &text, std::function<QString(int)> phrase)
    : QObject(parent), m_text(text), m_phrase(std::move(phrase))
{
}

void Snippets::insertFragment(const QString &fragment)
{
    m_text.setSelText(fragment);
}

void Snippets::insertPhrase(int n)
{
    // The phrase as the preferences hold it right now, which may differ from the caption
    // while the preferences are being edited.
    m_text.setSelText(m_phrase(n));
}
