/*
 * Hands out style numbers by key: styleFor reuses an equal key, otherwise appends a new one,
 * otherwise picks the nearest colour. at reads keys back.
 */
#include "styletable.h"

#include <climits>
#include <cstdlib>

StyleTable::StyleTable()
{
    m_keys.append(Key{qRgb(0, 0, 0), QString(), 0});
}

const StyleTable::Key &StyleTable::at(int style) const
{
    // Any number out of range, negatives included, falls back to style 0, which the constructor
    // creates.
    return style >= 0 && style < m_keys.size() ? m_keys[style] : m_keys[0];
}

StyleTable::Choice StyleTable::styleFor(const Key &key)
{
    for (int style = 0; style < m_keys.size(); ++style) {
        if (m_keys[style] == key)
            return {style, false};
    }
    if (m_keys.size() == FirstReserved) {
        // Placeholders for Scintilla's styles; their size never matches a real key.
        while (m_keys.size() <= LastReserved)
            m_keys.append(Key{0, QString(), -1});
    }
    if (m_keys.size() < Count) {
        m_keys.append(key);
        return {int(m_keys.size() - 1), true};
    }
    // The strict < keeps the lowest number on ties. Style 0 is the answer when no style shares the
    // key's font. For example, (250,10,0) is at distance 15 from (255,0,0).
    int best = 0;
    int bestDistance = INT_MAX;
    for (int style = 0; style < m_keys.size(); ++style) {
        const Key &candidate = m_keys[style];
        if (candidate.fontName != key.fontName || candidate.fontSize != key.fontSize)
            continue;
        const int distance = std::abs(qRed(candidate.colour) - qRed(key.colour))
            + std::abs(qGreen(candidate.colour) - qGreen(key.colour))
            + std::abs(qBlue(candidate.colour) - qBlue(key.colour));
        if (distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return {best, false};
}
