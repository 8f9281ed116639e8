#pragma once

#include "command.h"

#include <QObject>

#include <functional>

class EditorContext;
class CommandRegistry;
class EditorHost;
class StatusPanels;
class QMenu;

// What happens around typing in the script: the line number in the status bar, the start
// mark at the caret, colouring on Space and Enter, auto-indent, the mouse's hint-line
// rules, and the right-button menu (mnuPopup1) with its enabling.
class TypingAids : public QObject {
    Q_OBJECT
public:
    // lineShown(line): the caret's line, from 1, as the status bar shows it.
    TypingAids(EditorHost &host, EditorContext &context, CommandRegistry &commands, QMenu &popup,
               StatusPanels &status, std::function<void(int)> lineShown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLine();
    int caret() const;
    void keyPressed(Qt::Key keyCode, bool isCharacter);
    void keyReleased(Qt::Key keyCode);
    void mousePressed(Qt::MouseButton button, const QPoint &globalPosition);
    void setPopupItem(Command command, bool enabled);

    EditorHost &m_host;
    EditorContext &m_context;
    CommandRegistry &m_commands;
    QMenu &m_popup;
    StatusPanels &m_status;
    std::function<void(int)> m_lineShown;
};
