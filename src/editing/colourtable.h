#pragma once

#include <QColor>
#include <QString>

#include <array>

class Settings;

// The six colour words and their colours. The settings store a colour as one number, red +
// 256 green + 65536 blue; inside the program it is a QRgb.
struct ColourTable {
    struct Entry {
        QString word;
        QRgb colour = qRgb(0, 0, 0);
        bool operator==(const Entry &other) const { return word == other.word && colour == other.colour; }
    };
    static constexpr int Size = 6;
    std::array<Entry, Size> entries;

    static ColourTable factory();
    static ColourTable load(const Settings &settings);
    // Writes w1, wc1, w2, wc2, ... w6, wc6 in this order.
    void save(const Settings &settings) const;

    bool operator==(const ColourTable &other) const { return entries == other.entries; }
};

// A colour as the settings store it, and back.
inline QRgb rgbFromStoredValue(int value)
{
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline int storedValueFromRgb(QRgb colour)
{
    return qRed(colour) + 256 * qGreen(colour) + 65536 * qBlue(colour);
}
