#pragma once

#include "autoindent.h"

#include <QString>

// The editor's state fields beside the script.
struct EditorState {
    QString txtStart = QStringLiteral("0"); // start mark of the next colouring pass and search
    AutoIndentState indent;
};
