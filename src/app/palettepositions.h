#pragma once

#include "settings/settings.h"

#include <QPointF>

// Where the two tool palettes stand between runs: their keys in the section "Locations" and
// their default places, in twips.
struct PaletteKeys {
    SettingKey left;
    SettingKey top;
    QPointF defaultPlace; // left, top
};

inline const PaletteKeys FilePaletteKeys{keys::FileBoxLeft, keys::FileBoxTop, {210, 1350}};
inline const PaletteKeys ProgramPaletteKeys{keys::ProgBoxLeft, keys::ProgBoxTop, {240, 4275}};

// The stored place; a missing or non-numeric value, or exactly 1, stands for the default.
QPointF loadPalettePlace(const Settings &settings, const PaletteKeys &keys);
// Writes left, then top, as decimal text.
void storePalettePlace(const Settings &settings, const PaletteKeys &keys, QPointF place);
