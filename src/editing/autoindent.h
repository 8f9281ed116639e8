#pragma once

#include <QString>
#include <Qt>

// What auto-indent has counted since the last Enter.
struct AutoIndentState {
    int tabs = 0;                // Tab keys counted
    int spaces = 0;              // leading spaces counted
    bool countingTabs = false;   // Tab keys are counted (from the first Enter on)
    bool countingSpaces = true;  // spaces are counted (until another key than Space or Tab)
};

// Auto-indent: counts the Tab keys and leading spaces typed since the last Enter and gives the
// indentation to put after each Enter.
namespace autoindent {

// The key as these steps see it: Enter on the keypad counts as Return.
Qt::Key normalisedKey(int qtKey);

// Key down: a Space is counted while counting is open.
void keyDown(AutoIndentState &state, Qt::Key key, bool autoIndentOn);

// Key up, the auto-indent steps: returns the indentation to insert at the caret ("" for none).
QString keyUp(AutoIndentState &state, Qt::Key key, bool autoIndentOn, bool backspaceEscapes);

} // namespace autoindent
