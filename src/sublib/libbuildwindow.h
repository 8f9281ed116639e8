#pragma once

#include <QMainWindow>

#include <functional>

class RichTextControl;

// The library builder (LibBuild): one text control, LibPl, in which a library module is put
// together, by the record editor's build or by typing, before it goes into the script. Its text
// lives as long as the window; closing only hides it.
class LibBuildWindow : public QMainWindow {
    Q_OBJECT
public:
    // openSubLibrary shows the record editor; importIntoEditor puts a text over the editor's
    // selection.
    LibBuildWindow(std::function<void()> openSubLibrary, std::function<void(const QString &)> importIntoEditor,
                   QWidget *parent = nullptr);

    RichTextControl &text() const { return *m_text; }
    void showBuilder();
    // A library's routines go in at the caret; then the header goes before all the text and the
    // closing lines after it, where the caret stays.
    void addLibrary(const QString &routines);

private:
    RichTextControl *m_text;
};
