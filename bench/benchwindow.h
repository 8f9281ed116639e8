#pragma once

#include "app/editorwindow.h"
#include "editorfixture.h"

#include <functional>

class RichTextControl;

// The main window as the user has it, for benchmarks of editing commands: shown, with its
// typing aids and colouring while typing with the factory colour words, test doubles for the
// services. A command is timed
// up to the repaint of the text that follows it.
class PaintedWindow {
public:
    PaintedWindow();
    ~PaintedWindow();
    PaintedWindow(const PaintedWindow &) = delete;
    PaintedWindow &operator=(const PaintedWindow &) = delete;

    EditorWindow &window() { return m_window; }
    // The services and folders the window runs on (its program folder for a programs.map).
    EditorFixture &fixture() { return m_fixture; }
    RichTextControl &text();
    // Runs the action, then the event loop until the text has been painted; false when no paint
    // came within 10 s.
    bool repaintAfter(const std::function<void()> &action);

private:
    class PaintCounter;
    EditorFixture m_fixture;
    EditorWindow m_window;
    PaintCounter *m_paints;
};
