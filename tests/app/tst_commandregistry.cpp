#include "app/commandregistry.h"
#include "app/editorwindow.h"
#include "app/palettes.h"
#include "app/toolpalette.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Every item a user can choose: menu bar and right-button menu items (not submenus, not
// separators), the toolbar images and both palettes' buttons.
QList<QObject *> chooseableEntries(EditorWindow &window)
{
    window.action(QStringLiteral("mnuToolBox"))->trigger();
    window.action(QStringLiteral("mnuProgTbx"))->trigger();
    QList<QObject *> entries;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                entries << action;
        }
    }
    for (QAbstractButton *button : window.centralWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        entries << button;
    for (const Palettes::Kind kind : {Palettes::Kind::File, Palettes::Kind::Program}) {
        for (QAbstractButton *button : window.palettes().palette(kind)->findChildren<QAbstractButton *>())
            entries << button;
    }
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
    // No entry is left unconnected: each is bound to a command that has a handler, and is
    // enabled unless it waits for something.
    void everyEntryRunsACommandOrIsDisabled()
    {
        EditorFixture fixture;
        EditorWindow window(fixture.context);
        const QList<QObject *> entries = chooseableEntries(window);
        QVERIFY(entries.size() > 100);
        for (QObject *entry : entries) {
            const QString name = entry->objectName();
            QVERIFY2(window.commands().isBound(entry), qPrintable(name + " is connected to no command"));
            const Command command = CommandRegistry::commandOf(entry);
            QVERIFY2(window.commands().isDefined(command), qPrintable(name + "'s command has no handler"));
            if (auto *image = qobject_cast<QAbstractButton *>(entry))
                QVERIFY2(!image->toolTip().isEmpty(), qPrintable(name + " has no tooltip"));
            // The right-button "colour selection" item waits for a selection.
            if (name != QLatin1String("mnuPSelColor"))
                QVERIFY2(isEnabled(entry), qPrintable(name + " is disabled"));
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

    // A second definition of a command ends the program, in a release build too.
    void definingACommandTwiceEndsTheProgram()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Quietly: the test's own crash report and message log are the parent's business.
            std::signal(SIGABRT, SIG_DFL);
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            CommandRegistry registry;
            registry.define(Command::RunWhole, [] {});
            registry.define(Command::RunWhole, [] {});
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT, "the second definition was taken");
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
