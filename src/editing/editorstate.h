#pragma once

#include <QString>

// The editor's state fields beside the script.
struct EditorState {
    QString txtStart = QStringLiteral("0"); // start mark of the next colouring pass and search
    int tabmark = 0;      // auto-indent: Tab keys counted since the last Enter
    int tabspace = 0;     // auto-indent: leading spaces counted since the last Enter
    bool TabStat = false; // Tab keys are counted (from the first Enter on)
    bool TabGo = true;    // spaces are counted (until another key than Space or Tab)
};
