#pragma once

#include "autoindent.h"

// The editor's state fields beside the script.
struct EditorState {
    int txtStart = 0; // start mark of the next colouring pass and search (a position)
    AutoIndentState indent;
};
