#include "autoindent.h"

#include "editorstate.h"

namespace autoindent {

namespace {
void reset(EditorState &state)
{
    state.tabmark = 0;
    state.tabspace = 0;
    state.TabStat = false;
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

void keyDown(EditorState &state, Qt::Key key, bool autoIndentOn)
{
    if (key == Qt::Key_Space && autoIndentOn && state.TabGo)
        ++state.tabspace;
}

QString keyUp(EditorState &state, Qt::Key key, bool autoIndentOn, bool backspaceEscapes)
{
    if (key == Qt::Key_Left)
        state.tabmark = 0;
    if (!autoIndentOn)
        return {};
    if (key != Qt::Key_Space && key != Qt::Key_Tab)
        state.TabGo = false;
    QString indentation;
    if (key == Qt::Key_Return) {
        state.TabStat = true;
        indentation = QString(state.tabmark, QLatin1Char('\t')) + QString(state.tabspace, QLatin1Char(' '));
        state.TabGo = true;
    }
    if (isArrow(key))
        reset(state);
    if (backspaceEscapes && key == Qt::Key_Backspace)
        reset(state);
    if (state.TabStat && key == Qt::Key_Tab)
        ++state.tabmark;
    return indentation;
}

} // namespace autoindent
