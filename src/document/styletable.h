#pragma once

#include <QRgb>
#include <QString>
#include <QVector>

// The text control's styles: which colour and font each Scintilla style number stands for.
// Style 0 is black on the base font; further styles are handed out on demand and reused;
// 32 to 39 are Scintilla's own and never handed out.
class StyleTable {
public:
    static constexpr int Count = 256;

    struct Key {
        QRgb colour = 0;
        QString fontName; // empty: the base font's
        int fontSize = 0; // 0: the base font's
        bool operator==(const Key &other) const
        {
            return colour == other.colour && fontName == other.fontName && fontSize == other.fontSize;
        }
    };

    StyleTable();

    // The key of a style in use; a number not in use stands for style 0.
    const Key &at(int style) const;
    int size() const { return int(m_keys.size()); }
    static bool isScintillasOwn(int style) { return style >= FirstReserved && style <= LastReserved; }

    struct Choice {
        int style = 0;
        bool isNew = false; // the caller configures a new style before using it
    };
    // The style for a key: one in use already, a new one, or, once every style is taken, the
    // one of the nearest colour among those with the same font.
    Choice styleFor(const Key &key);

private:
    static constexpr int FirstReserved = 32;
    static constexpr int LastReserved = 39;

    QVector<Key> m_keys; // index: style number
};
