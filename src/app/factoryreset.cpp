/*
 * Resets the in-memory preferences and colour table and writes matching factory values to the
 * settings, so memory and the stored keys agree afterwards.
 */
#include "factoryreset.h"

#include "editing/colourtable.h"
#include "preferencesstate.h"
#include "settings/settings.h"

void factoryReset(const Settings &settings, PreferencesState &preferences, ColourTable &colours,
                  const QString &startFolder)
{
    preferences.fileToolbox = false;
    preferences.programToolbox = false;
    preferences.enhancedClipboard = false;

    settings.write(keys::FirstRun, QStringLiteral("0"));
    settings.write(keys::EnhancedClipboard, QStringLiteral("0"));
    // Stored with a trailing slash: a startFolder of /data/scripts is written as /data/scripts/.
    settings.write(keys::InitDir, startFolder + QLatin1Char('/'));

    colours = ColourTable::factory();

    // Written from the flags cleared just above, so both keys store false.
    settings.writeFlag(keys::ShowProgramToolbox, preferences.programToolbox);
    settings.writeFlag(keys::ShowFileToolbox, preferences.fileToolbox);

    colours.save(settings);
}
