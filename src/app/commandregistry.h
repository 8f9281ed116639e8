#pragma once

#include "command.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>

class QAbstractButton;
class QAction;

// The one place where the editor's commands get their handlers. Menu items, right-button menu
// items, toolbar images and palette buttons are bound to a command; running any of them runs
// the command's handler. A bound entry whose command has no handler is disabled, so nothing
// the user can click does nothing.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QObject *parent = nullptr) : QObject(parent) {}

    // Gives the command its handler; a command is defined once.
    void define(Command command, std::function<void()> handler);
    bool isDefined(Command command) const;
    void run(Command command) const;

    void bind(QAction *action, Command command);
    void bind(QAbstractButton *button, Command command);
    // Disables every bound entry whose command has no handler. Called once all are defined;
    // entries bound later (the palettes' buttons) are disabled as they are bound.
    void disableUndefined();
    // Whether the entry was bound here, that is, connected to run its command.
    bool isBound(const QObject *entry) const;

    // The entries bound to a command, in the order they were bound.
    QList<QAction *> actions(Command command) const;
    // The entry bound to the command inside container (a menu, at any depth), or nullptr.
    QAction *actionIn(const QObject *container, Command command) const;
    // Gives the entries of commands first .. first + count - 1 the plain texts as captions (an
    // "&" shows as itself); caption() gives the plain text back.
    void setCaptions(Command first, int count, const QString *plainTexts);
    // The plain text the command's entries were last given, or its first entry's caption.
    QString caption(Command command) const;

    // The command an entry runs, or Command::Count when it is bound to none.
    static Command commandOf(const QObject *entry);

private:
    std::array<std::function<void()>, static_cast<size_t>(Command::Count)> m_handlers;
    QList<QPair<QObject *, Command>> m_bound;
    bool m_allDefined = false;
};
