#pragma once

#include "command.h"

#include <QList>
#include <QWidget>

#include <functional>

class CommandRegistry;
class QAbstractButton;
class QLabel;

// A floating palette of picture buttons (ToolBox, ProgTool): a tool window without close,
// minimise or maximise buttons, outside the task bar and above the other windows. Each button
// runs a command of the main window's registry; moving the mouse over it writes its hint to
// the main window's hint line.
class ToolPalette : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        const char *name;    // object name
        Command command;     // Command::Count for a picture only
        const char *tooltip; // "" for none
        const char *hint;    // "" for none
    };
    struct Layout {
        const char *objectName;
        const char *caption;
        const char *lineLabel; // the hidden label that follows the edited line, or nullptr
        QList<Cell> cells;     // row by row, left column first
    };
    static const Layout &fileLayout();    // ToolBox
    static const Layout &programLayout(); // ProgTool

    static constexpr int ButtonWidthTwips = 345;
    static constexpr int WideButtonWidthTwips = 360; // the file palette's Save
    static constexpr int ButtonHeightTwips = 330;
    static constexpr int ColumnTwips = 360;
    static constexpr int RowTwips = 360;
    static constexpr int WidthTwips = 705;

    // The palette's client area: two columns, and rows down to the last button's edge.
    static QSizeF sizeTwips(const Layout &layout);

    ToolPalette(const Layout &layout, CommandRegistry &commands, std::function<void(const QString &)> setHint,
                QWidget *owner);

    QAbstractButton *button(const QString &name) const;
    // The file palette's line number while the user types: caption "Line:n", and "Editing Line# n"
    // in its label tbar, which lies outside the visible area.
    void showEditingLine(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Only its View item hides a palette: a window manager's close button or Alt+F4 would
    // leave the item ticked over a palette that is gone.
    void closeEvent(QCloseEvent *event) override;

private:
    void addPicture(const Cell &cell, const QRect &place);
    void addButton(const Cell &cell, const QRect &place, CommandRegistry &commands);

    const Layout &m_layout;
    std::function<void(const QString &)> m_setHint;
    QLabel *m_lineLabel = nullptr;
};
