/*
 * Tracks the Tab and Space keys typed between Enters, so that each Enter can be followed by the
 * same indentation. keyDown counts spaces; keyUp counts tabs, stops counting spaces on any other
 * key, and returns the tabs and then the spaces after a Return.
 */
#include "autoindent.h"

namespace autoindent {

namespace {
void reset(AutoIndentState &state)
{
    state.tabs = 0;
    state.spaces = 0;
    state.countingTabs = false;
}

bool isArrow(Qt::Key key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

Qt::Key normalisedKey(int qtKey)
{
    return qtKey == Qt::Key_Enter ? Qt::Key_Return : static_cast<Qt::Key>(qtKey);
}

void keyDown(AutoIndentState &state, Qt::Key key, bool autoIndentOn)
{
    if (key == Qt::Key_Space && autoIndentOn && state.countingSpaces)
        ++state.spaces;
}

QString keyUp(AutoIndentState &state, Qt::Key key, bool autoIndentOn, bool backspaceEscapes)
{
    // Left clears the tab count even when auto-indent is off.
    if (key == Qt::Key_Left)
        state.tabs = 0;
    if (!autoIndentOn)
        return {};
    if (key != Qt::Key_Space && key != Qt::Key_Tab)
        state.countingSpaces = false;
    QString indentation;
    // For example, after Return, Tab, Tab and three Spaces, the next Return gives two tabs and
    // then three spaces. The counts are kept, so the following line gets the same indentation.
    if (key == Qt::Key_Return) {
        state.countingTabs = true;
        indentation = QString(state.tabs, QLatin1Char('\t')) + QString(state.spaces, QLatin1Char(' '));
        state.countingSpaces = true;
    }
    // An arrow key clears both counts and stops tab counting until the next Return.
    if (isArrow(key))
        reset(state);
    if (backspaceEscapes && key == Qt::Key_Backspace)
        reset(state);
    if (state.countingTabs && key == Qt::Key_Tab)
        ++state.tabs;
    return indentation;
}

} // namespace autoindent
