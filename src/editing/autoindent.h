#pragma once

#include <QString>
#include <Qt>

struct EditorState;

// Auto-indent: counts the Tab keys and leading spaces typed since the last Enter into the
// editor's state fields (tabmark, tabspace, TabStat, TabGo) and gives the indentation to put
// after each Enter.
namespace autoindent {

// The key as these steps see it: Enter on the keypad counts as Return.
Qt::Key normalisedKey(int qtKey);

// Key down: a Space is counted while counting is open.
void keyDown(EditorState &state, Qt::Key key, bool autoIndentOn);

// Key up, the auto-indent steps: returns the indentation to insert at the caret ("" for none).
QString keyUp(EditorState &state, Qt::Key key, bool autoIndentOn, bool backspaceEscapes);

} // namespace autoindent
