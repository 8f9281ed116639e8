#pragma once

#include "document/richtextcontrol.h"

// The Scintilla component under a text control, for the control's own tests that check its
// state directly; the program itself never reaches past the control.
inline QsciScintillaBase &scintilla(RichTextControl &control)
{
    return control;
}
