/*
 * Keeps one handler per command in an array indexed by the command's enum value, and records every
 * bound action or button with its command. Each bound entry is also tagged with an integer
 * property holding the command, so commandOf works on any QObject without the registry. Once
 * disableUndefined has run, m_allDefined makes later binds disable themselves at once. setCaptions
 * stores the plain text in a second property, so caption() returns it rather than the
 * menu-formatted text.
 */
#include "commandregistry.h"

#include "platform/menucaption.h"

#include <QAbstractButton>
#include <QAction>
#include <QVariant>

namespace {
constexpr char CommandProperty[] = "velmoraCommand";
constexpr char PlainCaptionProperty[] = "velmoraPlainCaption";

// Walks the parent chain starting at the entry itself, so an entry counts as inside itself; it
// finds an action at any depth of submenus.
bool isInside(const QObject *entry, const QObject *container)
{
    for (const QObject *ancestor = entry; ancestor; ancestor = ancestor->parent()) {
        if (ancestor == container)
            return true;
    }
    return false;
}

size_t indexOf(Command command)
{
    return static_cast<size_t>(command);
}
} // namespace

void CommandRegistry::define(Command command, std::function<void()> handler)
{
    // Two handlers for one command is a fault in the program, found at its first start whatever
    // the build: a second definition would silently replace the first.
    if (isDefined(command))
        qFatal("CommandRegistry::define: command %d is defined twice", int(indexOf(command)));
    m_handlers[indexOf(command)] = std::move(handler);
}

bool CommandRegistry::isDefined(Command command) const
{
    return bool(m_handlers[indexOf(command)]);
}

void CommandRegistry::run(Command command) const
{
    // A command without a handler does nothing when run.
    if (const auto &handler = m_handlers[indexOf(command)])
        handler();
}

void CommandRegistry::bind(QAction *action, Command command)
{
    action->setProperty(CommandProperty, static_cast<int>(command));
    m_bound.append({action, command});
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    // Before disableUndefined runs, entries stay enabled because their handlers may still be
    // defined later.
    if (m_allDefined && !isDefined(command))
        action->setEnabled(false);
}

void CommandRegistry::bind(QAbstractButton *button, Command command)
{
    button->setProperty(CommandProperty, static_cast<int>(command));
    m_bound.append({button, command});
    connect(button, &QAbstractButton::clicked, this, [this, command] { run(command); });
    if (m_allDefined && !isDefined(command))
        button->setEnabled(false);
}

void CommandRegistry::disableUndefined()
{
    m_allDefined = true;
    // Only disables entries and never re-enables them, so a command defined after this call leaves
    // its entries disabled.
    for (const auto &[entry, command] : m_bound) {
        if (isDefined(command))
            continue;
        if (auto *action = qobject_cast<QAction *>(entry))
            action->setEnabled(false);
        else if (auto *button = qobject_cast<QAbstractButton *>(entry))
            button->setEnabled(false);
    }
}

bool CommandRegistry::isBound(const QObject *entry) const
{
    for (const auto &bound : m_bound) {
        if (bound.first == entry)
            return true;
    }
    return false;
}

QList<QAction *> CommandRegistry::actions(Command command) const
{
    QList<QAction *> found;
    // A linear scan over every bound entry; buttons bound to the command are skipped because only
    // actions are returned.
    for (const auto &[entry, bound] : m_bound) {
        if (bound == command) {
            if (auto *action = qobject_cast<QAction *>(entry))
                found.append(action);
        }
    }
    return found;
}

QAction *CommandRegistry::actionIn(const QObject *container, Command command) const
{
    for (QAction *action : actions(command)) {
        if (isInside(action, container))
            return action;
    }
    return nullptr;
}

void CommandRegistry::setCaptions(Command first, int count, const QString *plainTexts)
{
    for (int i = 0; i < count; ++i) {
        for (QAction *item : actions(nth(first, i))) {
            item->setText(menuCaption(plainTexts[i]));
            item->setProperty(PlainCaptionProperty, plainTexts[i]);
        }
    }
}

QString CommandRegistry::caption(Command command) const
{
    const QList<QAction *> entries = actions(command);
    if (entries.isEmpty())
        return {};
    const QVariant plain = entries.constFirst()->property(PlainCaptionProperty);
    // Falls back to the first entry's shown text when setCaptions never reached this command.
    return plain.isValid() ? plain.toString() : entries.constFirst()->text();
}

Command CommandRegistry::commandOf(const QObject *entry)
{
    const QVariant value = entry->property(CommandProperty);
    return value.isValid() ? static_cast<Command>(value.toInt()) : Command::Count;
}
