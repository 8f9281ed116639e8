/*
 * Builds the six-entry colour word table, either from fixed factory words and colours or from the
 * SyntaxHighlighting settings section, and writes the table back there. Settings keys are numbered
 * 1 to 6, while entries are indexed 0 to 5.
 */
#include "colourtable.h"

#include "settings/settings.h"

ColourTable ColourTable::factory()
{
    ColourTable table;
    // The order of the entries matters: where two matches begin at one start, the higher entry
    // wins.
    table.entries = {{{QStringLiteral("exit;"), rgbFromStoredValue(255)},
                      {QStringLiteral("print"), rgbFromStoredValue(16711680)},
                      {QStringLiteral("sub"), rgbFromStoredValue(128)},
                      {QStringLiteral("$"), rgbFromStoredValue(65408)},
                      {QStringLiteral("@"), rgbFromStoredValue(32768)},
                      {QStringLiteral("open"), rgbFromStoredValue(16744448)}}};
    return table;
}

ColourTable ColourTable::load(const Settings &settings)
{
    const QString section = QLatin1String(keys::SyntaxHighlighting);
    ColourTable table;
    for (int i = 0; i < Size; ++i) {
        table.entries[i].word = settings.store().read(section, keys::wordName(i + 1));
        const double colour = Settings::numberOr1(settings.store().read(section, keys::wordColourName(i + 1)));
        // A stored number outside 0..0xFFFFFF falls back to 1, and a fractional one is truncated,
        // so 255.9 gives 255.
        table.entries[i].colour = rgbFromStoredValue(colour >= 0 && colour <= 0xFFFFFF ? int(colour) : 1);
    }
    return table;
}

void ColourTable::save(const Settings &settings) const
{
    const QString section = QLatin1String(keys::SyntaxHighlighting);
    for (int i = 0; i < Size; ++i) {
        settings.store().write(section, keys::wordName(i + 1), entries[i].word);
        settings.store().write(section, keys::wordColourName(i + 1), QString::number(storedValueFromRgb(entries[i].colour)));
    }
}
