/*
 * Holds both texts and a flag saying whether the primary changed since it was loaded. Every change
 * to the primary goes through setPrimary, which sets the flag, and close writes the primary back
 * only when the flag is set.
 */
#include "clipboardenhancer.h"

#include "platform/clipboard.h"

ClipboardEnhancer::ClipboardEnhancer(Clipboard &clipboard)
    : m_clipboard(clipboard)
{
}

void ClipboardEnhancer::loadPrimary()
{
    m_primary = m_clipboard.text();
    m_primaryEdited = false;
}

void ClipboardEnhancer::editPrimary(const QString &text)
{
    // Typing that leaves the text as loaded does not mark it edited.
    if (text != m_primary)
        setPrimary(text);
}

void ClipboardEnhancer::editAlternate(const QString &text)
{
    m_alternate = text;
}

void ClipboardEnhancer::copyToAlternate()
{
    m_alternate = m_primary;
}

void ClipboardEnhancer::copyToPrimary()
{
    setPrimary(m_alternate);
}

void ClipboardEnhancer::clearPrimary()
{
    setPrimary(QString());
}

void ClipboardEnhancer::clearAlternate()
{
    m_alternate.clear();
}

void ClipboardEnhancer::close()
{
    if (!m_primaryEdited)
        return;
    m_clipboard.clear();
    m_clipboard.setText(m_primary);
    m_primaryEdited = false;
}

void ClipboardEnhancer::setPrimary(const QString &text)
{
    m_primary = text;
    m_primaryEdited = true;
}
