#pragma once

#include "librarysession.h"
#include "recordfields.h"

#include <QLocale>
#include <QMainWindow>

#include <array>
#include <functional>

class LibBuildWindow;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The record editor (SubLib): browses and edits one library record by record, inserts the shown
// code into the script and builds a library module from all records into the builder. It is
// closed only through its own commands; closing hides it with the library still open.
class SubLibWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Services {
        Prompts &prompts;
        LibraryPlaces places;
        std::function<void(const QString &)> insertIntoEditor; // over the editor's selection
        std::function<void()> showAbout;                        // the welcome window
        std::function<void()> bringEditorToFront;
        QLocale locale;
    };
    SubLibWindow(Services services, LibBuildWindow &builder, QWidget *parent = nullptr);
    ~SubLibWindow() override;

    // First showing: shows the window and opens the default library. When that library cannot be
    // opened, says so and unloads the window.
    void load();
    // Later showings: the window as it was left.
    void showAgain();
    // At the program's end: stores the shown record when it changed.
    void storeOnEnd();

    LibrarySession &session() { return m_session; }

signals:
    // The window is going away (the last record was deleted, or no library could be opened); the
    // next showing makes a new one.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    RecordFields shownFields() const;
    void fill(const RecordFields &fields);
    // Reads the current record into the boxes and makes it the stored copy.
    void showCurrent();
    // Stores the shown record when it changed; false when it could not (a Version that does not
    // fit, or a failed write), and the operation asking for it must not go on.
    bool storeShown();
    // Whether the Version box holds a value that can be stored; when not, says so and puts the
    // focus back in the box.
    bool acceptVersion();
    void checkVersionAfterFocusMoved();
    void notice(const QString &text);
    void limitCode(int position, int added);
    void noteEdit(const QString &text);
    void unload();

    void openDefault();
    void openByName();
    void nextRecord();
    void previousRecord();
    void addRecord();
    void deleteRecord();
    void buildLibrary();
    void closeLibrary(bool store);
    void insertRoutine();

    Services m_services;
    LibBuildWindow &m_builder;
    LibrarySession m_session;
    std::array<QLineEdit *, 6> m_lines{};
    QPlainTextEdit *m_code = nullptr;
    bool m_filling = false;
    bool m_limiting = false;
    bool m_refusingVersion = false;
    bool m_latin1Told = false;
    bool m_unloading = false;
};
