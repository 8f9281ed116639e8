// The association utility's window: which entries it records, in which order, and what it tells
// the user, against a recording class registry.
#include "associate/associatewindow.h"
#include "recordingregistry.h"
#include "scriptedprompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Writes = QList<QPair<QString, QString>>;

namespace {

// The program folder handed to the window; the expected open command is built from it.
const QString Folder = QStringLiteral("/opt/velmora");
const QString Done = QStringLiteral(
    "Your desktop's file associations have been updated to associate the selected files with Korvane Works' Velmora");

// Expected registry writes: for every extension, in the order given, the same first pair, then the
// extension mapped to the class, then the same open command. So {".pl"} gives three pairs and four
// extensions give twelve; %1 and %2 stay as they are in the command.
Writes entriesFor(const QStringList &extensions, const QString &command = Folder + QStringLiteral("/ondrel %1 %2"))
{
    Writes writes;
    for (const QString &extension : extensions) {
        writes.append({QStringLiteral("Ondrel"), QStringLiteral("Velmora")});
        writes.append({extension, QStringLiteral("Velmora")});
        writes.append({QStringLiteral("Velmora\\shell\\open\\command"), command});
    }
    return writes;
}

// The six boxes in the order they appear in Frame1, which is also the order their extensions are
// written.
const char *const BoxNames[] = {"Chkmod2", "chkMod", "chkPerl", "chkCGI", "chkText", "chkLib"};

} // namespace

class TestAssociateWindow : public QObject {
    Q_OBJECT
private slots:
    void initialWindow();
    void writes_data();
    void writes();
    void runningTwiceWritesTheSameAgain();
    void failedWriteIsReported();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
};

void TestAssociateWindow::initialWindow()
{
    RecordingRegistry registry;
    ScriptedPrompts prompts;
    AssociateWindow window(registry, prompts, Folder);
    QCOMPARE(window.windowTitle(), QStringLiteral("VMR Association Tool"));
    // The window offers no maximise button.
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.findChild<QLabel *>("Label1")->text(),
             QStringLiteral(" This utility will associate perl scripts and CGI programs with Korvane Works' Velmora. "
                            "By doing this all CGI, perl scripts, and any other specified files will open with "
                            "Velmora when double clicked on in the file manager."));
    QCOMPARE(window.findChild<QGroupBox *>("Frame1")->title(), QStringLiteral("Files To Associate"));
    const QList<QCheckBox *> boxes = window.findChild<QGroupBox *>("Frame1")->findChildren<QCheckBox *>();
    QStringList shown;
    for (QCheckBox *box : boxes)
        shown << box->objectName() + QLatin1Char('=') + box->text() + (box->isChecked() ? "+" : "-");
    // At start .pm, .pl, .cgi and .lib are ticked and .mod and .txt are not, which is what the "as
    // at start" row and a plain associate() write.
    QCOMPARE(shown, QStringList({"Chkmod2=Perl Modules (*.mod)-", "chkMod=Perl Modules (*.pm)+",
                                 "chkPerl=Perl Scripts (*.pl)+", "chkCGI=CGI Programs (*.cgi)+",
                                 "chkText=Text Files (*.txt)-", "chkLib=Perl Libraries (*.lib)+"}));
    QCOMPARE(window.findChild<QPushButton *>("Command1")->text(), QStringLiteral("Associate"));
    QCOMPARE(window.findChild<QPushButton *>("Command2")->text(), QStringLiteral("Cancel"));
}

void TestAssociateWindow::writes_data()
{
    QTest::addColumn<QStringList>("checked"); // boxes ticked; the others are unticked
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Writes>("expected");

    QTest::newRow("none") << QStringList{} << Folder << Writes{};
    QTest::newRow("only .pl") << QStringList{"chkPerl"} << Folder << entriesFor({".pl"});
    QTest::newRow("as at start") << QStringList{"chkMod", "chkPerl", "chkCGI", "chkLib"} << Folder
                                 << entriesFor({".pm", ".pl", ".cgi", ".lib"});
    // The boxes are listed backwards here, yet the writes follow the boxes' fixed order.
    QTest::newRow("all, in table order") << QStringList{"chkLib", "chkText", "chkCGI", "chkPerl", "chkMod", "Chkmod2"}
                                         << Folder << entriesFor({".mod", ".pm", ".pl", ".cgi", ".txt", ".lib"});
    // A folder with a blank and a trailing slash gives a quoted program path with no doubled
    // slash.
    QTest::newRow("folder with a blank") << QStringList{"chkText"} << "/home/ann/my tools/"
                                         << entriesFor({".txt"}, "\"/home/ann/my tools/ondrel\" %1 %2");
}

void TestAssociateWindow::writes()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, folder);
    QFETCH(Writes, expected);

    RecordingRegistry registry;
    ScriptedPrompts prompts;
    AssociateWindow window(registry, prompts, folder);
    // Every box is set, so the starting ticks never leak into a row.
    for (const char *name : BoxNames)
        window.findChild<QCheckBox *>(name)->setChecked(checked.contains(QLatin1String(name)));
    QSignalSpy finished(&window, &AssociateWindow::finished);
    // The click runs the whole flow before returning: the writes, one commit, the Done message and
    // finished(true).
    window.findChild<QPushButton *>("Command1")->click();

    QCOMPARE(registry.writes, expected);
    // Even the row with nothing ticked commits once.
    QCOMPARE(registry.commits, 1);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, Done);
    QCOMPARE(prompts.messages[0].title, QStringLiteral("Done"));
    QCOMPARE(prompts.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toBool(), true);
    auto *label = window.findChild<QLabel *>("Label1");
    // After success the label shows the progress text, large and centred, and the frame and Cancel
    // stay disabled.
    QCOMPARE(label->text(), QStringLiteral("One Moment Updating System..."));
    QCOMPARE(label->font().pointSize(), 17);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!window.findChild<QGroupBox *>("Frame1")->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>("Command2")->isEnabled());
}

void TestAssociateWindow::runningTwiceWritesTheSameAgain()
{
    QList<Writes> runs;
    // Each run uses a fresh registry and window, so the second run cannot see what the first
    // recorded.
    for (int run = 0; run < 2; ++run) {
        RecordingRegistry registry;
        ScriptedPrompts prompts;
        AssociateWindow window(registry, prompts, Folder);
        window.associate();
        runs << registry.writes;
    }
    QCOMPARE(runs[1], runs[0]);
    // Both runs use the starting ticks, so they write the entries of the four ticked extensions.
    QCOMPARE(runs[0], entriesFor({".pm", ".pl", ".cgi", ".lib"}));
}

void TestAssociateWindow::failedWriteIsReported()
{
    RecordingRegistry registry;
    // The recording registry reports this failure, so the window's message must quote both the
    // file and the reason and use the critical icon.
    registry.failure = ClassRegistry::Failure{"/home/ann/.config/mimeapps.list", "Permission denied"};
    ScriptedPrompts prompts;
    AssociateWindow window(registry, prompts, Folder);
    QSignalSpy finished(&window, &AssociateWindow::finished);
    prompts.expectMessage(QStringLiteral("The file associations could not be written."));
    window.associate();

    QCOMPARE(prompts.messages.size(), 1);
    const Prompts::Message &message = prompts.messages[0];
    QVERIFY(message.text != Done);
    QVERIFY(message.title != QLatin1String("Done"));
    QVERIFY(message.text.contains("/home/ann/.config/mimeapps.list"));
    QVERIFY(message.text.contains("Permission denied"));
    QCOMPARE(message.icon, Prompts::Icon::Critical);
    QCOMPARE(finished.count(), 1);
    // A failed write ends with finished(false).
    QCOMPARE(finished[0][0].toBool(), false);
}

void TestAssociateWindow::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestAssociateWindow::cancelWritesNothing()
{
    QFETCH(bool, escape);
    RecordingRegistry registry;
    ScriptedPrompts prompts;
    AssociateWindow window(registry, prompts, Folder);
    // The window is shown and exposed before the Esc key is sent to it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &AssociateWindow::finished);
    if (escape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.findChild<QPushButton *>("Command2")->click();
    // Both ways emit finished once and write, commit and show nothing.
    QCOMPARE(finished.count(), 1);
    QVERIFY(registry.writes.isEmpty());
    QCOMPARE(registry.commits, 0);
    QVERIFY(prompts.messages.isEmpty());
}

QTEST_MAIN(TestAssociateWindow)
#include "tst_associatewindow.moc"
