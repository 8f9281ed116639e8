/*
 * Moves the preferences between the settings store and the in-memory state. fromStore reads every
 * field, setUseColor keeps the two colour options in line with the colour switch, and save writes
 * everything back. The check-while-typing flag is stored as its opposite (NoCheckWhileTyping), so
 * it is negated in both directions. save rewrites the phrase and launch texts inside the state
 * before writing them, so the state afterwards holds exactly what went to the store.
 */
#include "preferencesstate.h"

#include "settings/settings.h"

PreferencesState PreferencesState::fromStore(const Settings &settings)
{
    PreferencesState state;
    state.useColor = settings.isOn(keys::UseColorFeatures);
    state.loadTipsAtStartup = settings.isOn(keys::ShowTipsAtStartup);
    state.showToolbar = settings.isOn(keys::ShowToolbarAtStartup);
    state.startupDialog = settings.isOn(keys::StartupDialog);
    state.startupFontIndex = settings.startupFontIndex();
    state.enhancedClipboard = settings.isOn(keys::EnhancedClipboard);
    state.programToolbox = settings.isOn(keys::ShowProgramToolbox);
    state.fileToolbox = settings.isOn(keys::ShowFileToolbox);
    state.backspaceEscapes = settings.isOn(keys::AtEscape);
    state.autoTab = settings.isOn(keys::AutoTab);
    state.colourDuringEdit = settings.isOn(keys::ColorCodeDuringEdit);
    state.dontColourOnOpen = settings.isOn(keys::ColorCodeText);
    // The store holds the opposite flag, so it is negated here and negated again in save.
    state.checkWhileTyping = !settings.isOn(keys::NoCheckWhileTyping);
    state.critiqueSeverity = settings.critiqueSeverity();
    // Store keys are numbered 1 to 5 while the arrays run 0 to 4; e.g. phrases[0] comes from
    // shortcut key 1 and launches[4] from launch key 5.
    for (int i = 0; i < 5; ++i) {
        state.phrases[i] = settings.shortcutKey(i + 1);
        state.launches[i] = settings.launchKey(i + 1);
    }
    state.recentFiles = settings.recentFilesBox();
    return state;
}

void PreferencesState::setUseColor(bool on)
{
    useColor = on;
    // Both flags are changed in the state itself, so a view showing them has to read them again
    // after this call.
    if (!on) {
        dontColourOnOpen = true;
        colourDuringEdit = false;
    }
}

void PreferencesState::save(const Settings &settings)
{
    // Each text is replaced in place through Settings::orDefault, not in a copy, so the state
    // keeps the value that is then written.
    for (QString &phrase : phrases)
        phrase = Settings::orDefault(phrase, Settings::UserDefinedKey);
    for (QString &launch : launches)
        launch = Settings::orDefault(launch, Settings::UserDefinedKey);

    settings.writeFlag(keys::ShowTipsAtStartup, loadTipsAtStartup);
    settings.writeFlag(keys::ShowToolbarAtStartup, showToolbar);
    settings.write(keys::StartupFont, QString::number(startupFontIndex));
    settings.writeFlag(keys::StartupDialog, startupDialog);
    settings.writeFlag(keys::EnhancedClipboard, enhancedClipboard);
    settings.writeFlag(keys::ShowProgramToolbox, programToolbox);
    settings.writeFlag(keys::ShowFileToolbox, fileToolbox);
    const QString options = QLatin1String(keys::Options);
    // Phrase and launch keys are written straight to the store's Options section, named by their
    // number 1 to 5.
    for (int i = 0; i < 5; ++i)
        settings.store().write(options, keys::shortcutKeyName(i + 1), phrases[i]);
    for (int i = 0; i < 5; ++i)
        settings.store().write(options, keys::launchKeyName(i + 1), launches[i]);
    settings.writeFlag(keys::UseColorFeatures, useColor);
    settings.writeFlag(keys::ColorCodeText, dontColourOnOpen);
    settings.writeFlag(keys::ColorCodeDuringEdit, colourDuringEdit);
    settings.writeFlag(keys::AutoTab, autoTab);
    settings.writeFlag(keys::AtEscape, backspaceEscapes);
    // The recent-files count goes to the store as the text the user typed; nothing here checks
    // that it is a number.
    settings.write(keys::RecentFiles, recentFiles);
    // Negated back for the inverted store key, matching the read in fromStore.
    settings.writeFlag(keys::NoCheckWhileTyping, !checkWhileTyping);
    settings.writeCritiqueSeverity(critiqueSeverity);
}
