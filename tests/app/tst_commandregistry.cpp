#include "app/commandregistry.h"
#include "app/editorwindow.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {
// Every item a user can choose: menu bar and right-button menu items (not submenus, not
// separators) and the toolbar images.
QList<QObject *> chooseableEntries(EditorWindow &window)
{
    QList<QObject *> entries;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                entries << action;
        }
    }
    for (QAbstractButton *button : window.centralWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        entries << button;
    return entries;
}

bool isEnabled(QObject *entry)
{
    if (auto *action = qobject_cast<QAction *>(entry))
        return action->isEnabled();
    return static_cast<QAbstractButton *>(entry)->isEnabled();
}
} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
private slots:
    // No entry is left unconnected: each runs a command, and one whose command has no
    // handler yet is disabled instead of doing nothing.
    void everyEntryRunsACommandOrIsDisabled()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        const QList<QObject *> entries = chooseableEntries(window);
        QVERIFY(entries.size() > 100);
        for (QObject *entry : entries) {
            const Command command = CommandRegistry::commandOf(entry);
            QVERIFY2(command != Command::Count, qPrintable(entry->objectName() + " runs no command"));
            if (auto *image = qobject_cast<QAbstractButton *>(entry))
                QVERIFY2(!image->toolTip().isEmpty(), qPrintable(entry->objectName() + " has no tooltip"));
            if (!window.commands().isDefined(command))
                QVERIFY2(!isEnabled(entry), qPrintable(entry->objectName() + " is enabled but its command is not built"));
        }
    }

    // Menu item, right-button item and toolbar image of one command run the same handler.
    void entriesOfACommandShareItsHandler()
    {
        CommandRegistry registry;
        QAction menuItem, popupItem;
        int runs = 0;
        registry.bind(&menuItem, Command::RunWhole);
        registry.bind(&popupItem, Command::RunWhole);
        registry.define(Command::RunWhole, [&runs] { ++runs; });
        QAction unbuilt;
        registry.bind(&unbuilt, Command::Print);
        registry.disableUndefined();
        menuItem.trigger();
        popupItem.trigger();
        unbuilt.trigger();
        QCOMPARE(runs, 2);
        QVERIFY(menuItem.isEnabled());
        QVERIFY(!unbuilt.isEnabled());
        QCOMPARE(registry.actions(Command::RunWhole), (QList<QAction *>{&menuItem, &popupItem}));
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
