/*
 * Tests the preferences dialog against in-memory doubles: a recording store that lists every
 * write, scripted prompts that answer file requests and collect messages, and a recording
 * launcher. The Fixture seeds the store, reads a PreferencesState from it through Settings, then
 * builds and shows the dialog over that state. Tests find controls by object name, click or type
 * into them, and check three things. The state changes as soon as a control does. The store is
 * written only on Save, in a fixed order. Cancel, Esc or closing the window write nothing.
 */
#include "app/preferencesdialog.h"
#include "app/preferencesstate.h"
#include "settings/settings.h"
#include "platform/commandline.h"
#include "recordinglauncher.h"
#include "recordingstore.h"
#include "scriptedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {
// The text a phrase or launch box shows, and the value saved, when that box has no real entry.
const QString Udk = QStringLiteral("User Defined Key");

// A preferences dialog over a recording store, with scripted prompts and a recording launcher.
struct Fixture {
    // Values written to the store before the dialog's state is read from it.
    explicit Fixture(const QList<QPair<QString, QString>> &stored = {}, const QString &folder = QStringLiteral("/opt/velmora"))
    {
        for (const auto &[key, value] : stored)
            store.write(QStringLiteral("Options"), key, value);
        // Forgets the seeding writes, so a test's check of store.writes sees only what the dialog
        // itself writes.
        store.writes.clear();
        // The state is read before the dialog exists; edits made in the dialog show up in f.state,
        // as the later tests check.
        state = PreferencesState::fromStore(settings);
        dialog = new PreferencesDialog(state, settings, prompts, launcher, folder);
        dialog->show();
    }
    // The QPointer is null once the dialog has deleted itself, and delete on a null pointer does
    // nothing.
    ~Fixture() { delete dialog.data(); }

    // Looks a child up by object name and type. A missing one aborts the run with qFatal instead
    // of returning null, so a renamed control stops at once rather than crashing later.
    template <typename T> T *get(const char *name) const
    {
        T *control = dialog->findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QCheckBox *box(const char *name) const { return get<QCheckBox>(name); }
    QLineEdit *line(const char *name) const { return get<QLineEdit>(name); }
    // QAbstractButton covers both check boxes and push buttons, so one helper clicks either.
    void click(const char *name) const { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    // Replaces the whole text as a user would: select all, delete, then type key by key, so the
    // dialog sees the same edit signals that typing gives.
    void type(const char *name, const QString &text) const
    {
        QLineEdit *edit = line(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    RecordingStore store;
    // Members are built in declaration order, so store must come before the settings built over
    // it.
    Settings settings{store};
    PreferencesState state;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    // A QPointer, so tests can see when the dialog has been deleted.
    QPointer<PreferencesDialog> dialog;
};

QString write(const QString &key, const QString &value)
{
    return QStringLiteral("Options/") + key + QLatin1Char('=') + value;
}
} // namespace

class TstPreferencesDialog : public QObject {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void saveOnEmptyStoreWritesEveryKeyInOrder();
    void openingShowsStoredValues();
    void savedTexts_data();
    void savedTexts();
    void critiqueSeverityIsSavedByName();
    void useColorGovernsTheColourOptions();
    void editsReachTheStateAtOnce();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void defineColours();
    void browse_data();
    void browse();
    void associate_data();
    void associate();
    void associateFailureIsReported();
};

void TstPreferencesDialog::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // Object names are the dialog's own, some with an index in brackets; each caption is compared
    // character for character.
    const QList<QPair<const char *, const char *>> rows = {
        {"ShowDialog", "Show Startup Dialog"},
        {"chkLoadTipsAtStartup", "Show Tips At Startup"},
        {"chkfiltool", "File Toolbox on startup"},
        {"EnClip", "Load Enhanced Clipboard"},
        {"ShowToolbar", "Show Toolbar on Startup"},
        {"chkprotool", "Program Toolbox on startup"},
        {"Label6", "Startup Font Size"},
        {"UseColor", "Use Color Coding Features"},
        {"clrEdit", "Color Code During Edit"},
        {"DefColors", "Define Colors"},
        {"autotab", "Enable"},
        {"chkbkspc", "Backspace Escapes AutoTab"},
        {"Command1", "Associate Filenames"},
        {"chkCheckTyping", "Check syntax while typing"},
        {"lblCritiqueSeverity", "Critique severity"},
        {"Label2", "You can set up to 5 user defined shortcut keys to phrases or statements you use frequently."},
        {"Label1(0)", "Crtl+F1"},
        {"Label1(4)", "Ctrl+F5"},
        {"Label3", "Shift+Ctrl+F1"},
        {"Label8", "Shift+Ctrl+F1"},
        {"Command4", "Browse"},
        {"Command8", "Browse"},
        {"ClrCode", "Don't Color Code On File Open"},
        {"Command3", "Cancel"},
        {"Command2", "Save"},
    };
    // Each pair becomes one row named after its control.
    for (const auto &[name, caption] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption);
}

void TstPreferencesDialog::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Fixture f;
    // The text property is read through QObject, so labels, check boxes and buttons are checked
    // the same way.
    QObject *control = f.dialog->findChild<QObject *>(name);
    QVERIFY(control);
    QCOMPARE(control->property("text").toString(), caption);
    // ClrCode carries its caption but stays hidden.
    if (name == QLatin1String("ClrCode"))
        QVERIFY(!qobject_cast<QWidget *>(control)->isVisible());

    // The tab check does not depend on the row; it runs again in each one.
    auto *tabs = f.get<QTabWidget>("SSTab1");
    QCOMPARE(tabs->count(), 4);
    QCOMPARE((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
             (QStringList{"Startup", "Editor", "Shortcut Keys", "Launch"}));
}

void TstPreferencesDialog::saveOnEmptyStoreWritesEveryKeyInOrder()
{
    Fixture f;
    // A key never written reads "1": the launch boxes show it as stored, the phrases as the default.
    QCOMPARE(f.line("lch1")->text(), QStringLiteral("1"));
    QCOMPARE(f.line("sc1")->text(), Udk);
    // Recent Files and the font list show their own defaults, not the 1 an unwritten key reads.
    QCOMPARE(f.line("Rfiles")->text(), QStringLiteral("30"));
    QCOMPARE(f.get<QComboBox>("DefFont")->currentText(), QStringLiteral("9"));
    // The severity list opens on gentle, not on what a stored 1 would name.
    QCOMPARE(f.get<QComboBox>("cboCritiqueSeverity")->currentText(), QStringLiteral("5 gentle"));

    QSignalSpy saved(f.dialog.data(), &PreferencesDialog::saved);
    QSignalSpy cancelled(f.dialog.data(), &PreferencesDialog::cancelled);
    // Command2 is the Save button, whose caption captions() checks.
    f.click("Command2");

    // The whole list is compared, so both the keys and their order are fixed: seven startup keys,
    // five phrases, five launch keys, then eight editor options, 25 writes in all.
    QStringList expected = {
        write("Show Tips at Startup", "1"), write("Show Toolbar at Startup", "1"), write("Startup Font", "1"),
        write("Startup Dialog", "1"),       write("Enhanced Clipboard", "1"),      write("Show Program Toolbox", "1"),
        write("Show File Toolbox", "1"),
    };
    for (int n = 1; n <= 5; ++n)
        expected << write(QStringLiteral("Shortcut Key%1").arg(n), Udk);
    for (int n = 1; n <= 5; ++n)
        expected << write(QStringLiteral("Launch Key%1").arg(n), Udk);
    expected << write("Use Color Features", "1") << write("ColorCodeText", "1") << write("ColorCodeDuring Edit", "1")
             << write("AutoTab", "1") << write("AT Escape", "1") << write("Recent Files", "30")
             << write("No Syntax Check While Typing", "1") // runs perl on the text: off until asked for
             << write("Critique Severity", "gentle");      // a missing key ("1") is not severity 1
    QCOMPARE(f.store.writes, expected);

    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 0);
    // Saving also hides the dialog.
    QVERIFY(!f.dialog->isVisible());
    // The launch box showed 1, but the state holds the default text: a 1 counts as no entry.
    QCOMPARE(f.state.launches[0], Udk);
}

void TstPreferencesDialog::openingShowsStoredValues()
{
    Fixture f({{"Recent Files", "12"},
               {"Show File Toolbox", "0"},
               {"AT Escape", "0"},
               {"Startup Font", "4"},
               {"Startup Dialog", "0"},
               {"Launch Key1", "/usr/bin/gimp"},
               {"Shortcut Key2", "1"},
               {"Shortcut Key3", "print \"hi\";"},
               {"Use Color Features", "0"},
               {"ColorCodeText", "0"},
               {"ColorCodeDuring Edit", "1"},
               {"No Syntax Check While Typing", "0"},
               {"Critique Severity", "harsh"}});

    QCOMPARE(f.line("Rfiles")->text(), QStringLiteral("12"));
    // A stored 0 for No Syntax Check While Typing shows as a ticked check-syntax box, because the
    // box is the inverse of the key.
    QVERIFY(f.box("chkCheckTyping")->isChecked());
    // A severity stored by name maps back to its number: harsh is 3.
    QCOMPARE(f.get<QComboBox>("cboCritiqueSeverity")->currentText(), QStringLiteral("3 harsh"));
    QCOMPARE(f.state.critiqueSeverity, 3);
    QVERIFY(!f.box("chkfiltool")->isChecked());
    // chkprotool was not seeded, so its unwritten key reads 1 and the box is ticked.
    QVERIFY(f.box("chkprotool")->isChecked());
    QVERIFY(!f.box("chkbkspc")->isChecked());
    QVERIFY(!f.box("ShowDialog")->isChecked());
    // The stored Startup Font is not the shown text: a stored 4 shows as 12.
    QCOMPARE(f.get<QComboBox>("DefFont")->currentText(), QStringLiteral("12"));
    QCOMPARE(f.line("lch1")->text(), QStringLiteral("/usr/bin/gimp"));
    // A phrase stored as 1 shows the default text, not 1.
    QCOMPARE(f.line("sc2")->text(), Udk);
    QCOMPARE(f.line("sc3")->text(), QStringLiteral("print \"hi\";"));
    // Without colour features the three colour options are disabled but show what is stored.
    QVERIFY(!f.box("UseColor")->isChecked());
    QVERIFY(!f.box("ClrCode")->isEnabled());
    // ColorCodeText feeds the ClrCode box directly, so the stored 0 leaves it unticked.
    QVERIFY(!f.box("ClrCode")->isChecked());
    QVERIFY(!f.box("clrEdit")->isEnabled());
    QVERIFY(f.box("clrEdit")->isChecked());
    QVERIFY(!f.get<QPushButton>("DefColors")->isEnabled());
    // Opening only reads; nothing reaches the store.
    QVERIFY(f.store.writes.isEmpty());
}

void TstPreferencesDialog::savedTexts_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // Each row gives what is typed into one box and the exact write that Save must make for it.
    QTest::newRow("empty launch box") << "lch2" << "" << write("Launch Key2", Udk);
    // Both an empty box and a lone 1 save as the default text, so neither can be stored literally.
    QTest::newRow("launch box of 1") << "lch5" << "1" << write("Launch Key5", Udk);
    QTest::newRow("launch path") << "lch1" << "/usr/bin/gimp" << write("Launch Key1", "/usr/bin/gimp");
    QTest::newRow("phrase of 1") << "sc3" << "1" << write("Shortcut Key3", Udk);
    QTest::newRow("empty phrase") << "sc1" << "" << write("Shortcut Key1", Udk);
    // Blanks around a phrase are kept, not trimmed.
    QTest::newRow("phrase with blanks") << "sc4" << " my $x = 1; " << write("Shortcut Key4", " my $x = 1; ");
    // Recent Files is stored as typed, whether or not it holds only digits, and it may be empty.
    QTest::newRow("recent files unchecked") << "Rfiles" << "12a" << write("Recent Files", "12a");
    QTest::newRow("recent files empty") << "Rfiles" << "" << write("Recent Files", "");
}

void TstPreferencesDialog::savedTexts()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f;
    f.type(qPrintable(box), typed);
    f.click("Command2");
    // The check uses contains, not equality, since Save writes every key.
    QVERIFY(f.store.writes.contains(stored));
}

// The list runs from 5 (gentle) down to 1 (brutal); the choice reaches the state at once and is
// stored under perlcritic's name for it.
void TstPreferencesDialog::critiqueSeverityIsSavedByName()
{
    Fixture f;
    auto *list = f.get<QComboBox>("cboCritiqueSeverity");
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->itemText(4), QStringLiteral("1 brutal"));
    // Index 4 is the last entry, severity 1.
    list->setCurrentIndex(4);
    QCOMPARE(f.state.critiqueSeverity, 1);
    f.click("Command2");
    QVERIFY(f.store.writes.contains(write("Critique Severity", "brutal")));
    // Reading back through Settings turns the stored name into the number again.
    QCOMPARE(f.settings.critiqueSeverity(), 1);
}

void TstPreferencesDialog::useColorGovernsTheColourOptions()
{
    Fixture f;
    // A hidden "Don't Color Code" box that is off shows that unticking forces it on.
    f.state.dontColourOnOpen = false;
    // Deleting and rebuilding the dialog makes it read the changed state; the fixture's QPointer
    // now tracks the new dialog, so its destructor deletes that one.
    delete f.dialog.data();
    f.dialog = new PreferencesDialog(f.state, f.settings, f.prompts, f.launcher, QStringLiteral("/opt/velmora"));
    f.dialog->show();
    QVERIFY(!f.box("ClrCode")->isChecked());
    QVERIFY(f.box("clrEdit")->isChecked());

    // Unticking UseColor forces ClrCode on and clrEdit off, in both the boxes and the state, and
    // disables all three colour controls.
    f.click("UseColor");
    QVERIFY(f.box("ClrCode")->isChecked());
    QVERIFY(!f.box("ClrCode")->isEnabled());
    QVERIFY(!f.box("clrEdit")->isChecked());
    QVERIFY(!f.box("clrEdit")->isEnabled());
    QVERIFY(!f.get<QPushButton>("DefColors")->isEnabled());
    QVERIFY(!f.state.useColor);
    QVERIFY(f.state.dontColourOnOpen);
    QVERIFY(!f.state.colourDuringEdit);

    // Ticking again enables the three and keeps their values.
    f.click("UseColor");
    QVERIFY(f.box("ClrCode")->isEnabled());
    QVERIFY(f.box("clrEdit")->isEnabled());
    QVERIFY(f.get<QPushButton>("DefColors")->isEnabled());
    QVERIFY(f.box("ClrCode")->isChecked());
    QVERIFY(!f.box("clrEdit")->isChecked());

    // Unticking once more and then saving shows that the forced values are what get stored.
    f.click("UseColor");
    f.click("Command2");
    QVERIFY(f.store.writes.contains(write("Use Color Features", "0")));
    // ColorCodeText is 1 because dontColourOnOpen was forced true.
    QVERIFY(f.store.writes.contains(write("ColorCodeText", "1")));
    QVERIFY(f.store.writes.contains(write("ColorCodeDuring Edit", "0")));
}

void TstPreferencesDialog::editsReachTheStateAtOnce()
{
    Fixture f;
    // Each click flips an option that is on by default, and the state follows at once, before any
    // Save.
    f.click("autotab");
    QVERIFY(!f.state.autoTab);
    f.click("chkbkspc");
    QVERIFY(!f.state.backspaceEscapes);
    f.click("EnClip");
    QVERIFY(!f.state.enhancedClipboard);
    f.click("clrEdit");
    QVERIFY(!f.state.colourDuringEdit);
    f.type("sc2", QStringLiteral("use strict;"));
    // Phrases and launches are counted from zero: sc2 is phrases[1] and lch4 is launches[3].
    QCOMPARE(f.state.phrases[1], QStringLiteral("use strict;"));
    f.type("lch4", QStringLiteral("/usr/bin/xterm"));
    QCOMPARE(f.state.launches[3], QStringLiteral("/usr/bin/xterm"));
    f.type("Rfiles", QStringLiteral("5"));
    QCOMPARE(f.state.recentFiles, QStringLiteral("5"));
    f.get<QComboBox>("DefFont")->setCurrentIndex(7);
    // startupFontIndex holds the list index, not the shown text.
    QCOMPARE(f.state.startupFontIndex, 7);
    QVERIFY(f.store.writes.isEmpty());
}

void TstPreferencesDialog::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TstPreferencesDialog::cancelWritesNothing()
{
    QFETCH(QString, way);
    Fixture f;
    QSignalSpy saved(f.dialog.data(), &PreferencesDialog::saved);
    QSignalSpy cancelled(f.dialog.data(), &PreferencesDialog::cancelled);
    // The real edits made first show that they are dropped, not merely absent.
    f.click("chkprotool");
    f.type("sc1", QStringLiteral("print;"));

    if (way == QLatin1String("cancel"))
        f.click("Command3");
    else if (way == QLatin1String("esc"))
        QTest::keyClick(f.line("sc1"), Qt::Key_Escape);
    else
        QVERIFY(f.dialog->close());

    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(f.store.writes.isEmpty());
    // A second close after the dialog is hidden must not emit cancelled again.
    f.dialog->close();
    QCOMPARE(cancelled.count(), 1);
    // The dialog deletes itself through a deferred delete; flushing those events lets the QPointer
    // show that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.dialog.isNull());
}

void TstPreferencesDialog::defineColours()
{
    Fixture f;
    QSignalSpy requested(f.dialog.data(), &PreferencesDialog::defineColoursRequested);
    // The button only emits defineColoursRequested; the dialog stays open.
    f.click("DefColors");
    QCOMPARE(requested.count(), 1);
    QVERIFY(f.dialog->isVisible());
}

void TstPreferencesDialog::browse_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("chosen"); // null: cancelled
    QTest::addColumn<QString>("expected");

    // The box holds a command line: a path with blanks must stay one word to start.
    QTest::newRow("first, path with blanks") << "Command4" << "lch1" << 0 << "/opt/my tools/editor"
                                             << "\"/opt/my tools/editor\"";
    // As these rows use them, Command4 to Command8 go with lch1 to lch5 in order, and index is the
    // launch slot counted from zero.
    QTest::newRow("last, plain path") << "Command8" << "lch5" << 4 << "/usr/bin/gitk" << "/usr/bin/gitk";
    // A cancelled dialog empties the box instead of keeping the old path.
    QTest::newRow("third, cancelled") << "Command6" << "lch3" << 2 << QString() << "";
}

void TstPreferencesDialog::browse()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    // Seeds the slot under test, Launch Key1 for index 0, so that a cancel visibly clears it.
    Fixture f({{QStringLiteral("Launch Key%1").arg(index + 1), "/usr/bin/old"}});
    QCOMPARE(f.line(qPrintable(box))->text(), QStringLiteral("/usr/bin/old"));

    // Queues one answer: nullopt stands for a cancelled dialog, otherwise the chosen path.
    f.prompts.queueFile(chosen.isNull() ? std::nullopt : std::optional<QString>(chosen));
    f.click(qPrintable(button));
    // Cancelling empties the box.
    QCOMPARE(f.line(qPrintable(box))->text(), expected);
    QCOMPARE(f.state.launches[index], expected);
    if (!chosen.isNull())
        QCOMPARE(splitCommandLine(expected), QStringList{chosen});

    // Every dialog starts without a file name, also after a choice, and offers no filter.
    f.prompts.queueFile(std::nullopt);
    f.click(qPrintable(button));
    // Both clicks reached the prompts as two open requests.
    QCOMPARE(f.prompts.openRequests.size(), 2);
    for (const Prompts::FileRequest &request : f.prompts.openRequests) {
        QVERIFY(request.fileName.isEmpty());
        QVERIFY(request.filters.isEmpty());
        QVERIFY(!request.title.isEmpty());
    }
    // Every queued answer was used, so no click went without asking.
    QVERIFY(f.prompts.allAnswersUsed());
    // Browsing only edits; nothing is stored before Save.
    QVERIFY(f.store.writes.isEmpty());
}

void TstPreferencesDialog::associate_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("commandLine");

    // The utility's command line is the program folder joined with associate.
    QTest::newRow("plain folder") << "/opt/velmora" << "/opt/velmora/associate";
    // A slash at the end of the folder is not doubled.
    QTest::newRow("folder with a slash at the end") << "/opt/velmora/" << "/opt/velmora/associate";
    // A path with blanks is quoted so that it starts as one word.
    QTest::newRow("folder with blanks") << "/home/me/my programs" << "\"/home/me/my programs/associate\"";
}

void TstPreferencesDialog::associate()
{
    QFETCH(QString, folder);
    QFETCH(QString, commandLine);
    Fixture f({}, folder);
    f.click("Command1");
    QCOMPARE(f.launcher.starts.size(), 1);
    QCOMPARE(f.launcher.starts[0].commandLine, commandLine);
    // The utility starts in a normal window with the focus, and the dialog stays open.
    QCOMPARE(f.launcher.starts[0].state, WindowState::NormalFocus);
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(f.dialog->isVisible());
}

void TstPreferencesDialog::associateFailureIsReported()
{
    Fixture f({}, QStringLiteral("/opt/velmora"));
    // Makes the launcher report failure so that the error path runs.
    f.launcher.succeed = false;
    f.prompts.expectMessage(QStringLiteral("The file association utility could not be started:"));
    f.click("Command1");
    QCOMPARE(f.prompts.messages.size(), 1);
    const Prompts::Message &message = f.prompts.messages[0];
    // The message is the fixed lead line, the full command line, a blank line, then the launcher's
    // reason.
    QCOMPARE(message.text, QStringLiteral("The file association utility could not be started:\n/opt/velmora/associate\n\n")
                               + f.launcher.failureReason);
    QCOMPARE(message.title, QStringLiteral("Velmora Editor"));
    QCOMPARE(message.icon, Prompts::Icon::Critical);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(f.dialog->isVisible());
}

QTEST_MAIN(TstPreferencesDialog)
#include "tst_preferencesdialog.moc"
