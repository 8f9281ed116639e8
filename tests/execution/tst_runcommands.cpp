/*
 * Tests the run, debug, syntax-check, compile and launch commands by choosing them through the
 * menu bar, right-button menu and toolbar of a main window, with a launcher and a prompts object
 * that record what they are asked to start and show. Each test builds its own Fixture, which moves
 * into a temporary current folder, wires RunCommands to the text control, the launcher, the
 * prompts and per-user folders, and restores the folder when destroyed. A test sets text and
 * selection, chooses an entry by its object name, then checks the run file's exact bytes, the
 * recorded command lines and window states, the messages, and where the caret ends up.
 */
#include "app/commandregistry.h"
#include "app/mainmenu.h"
#include "app/runbindings.h"
#include "app/toolbarstrip.h"
#include "document/richtextcontrol.h"
#include "execution/runcommands.h"
#include "execution/runswitchesdialog.h"
#include "perltools/shebangswitches.h"
#include "platform/commandline.h"
#include "platform/userfolders.h"
#include "recordinglauncher.h"
#include "scriptedprompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// Registers WindowState with Qt's meta-type system so that values of it can be held in a QVariant.
Q_DECLARE_METATYPE(WindowState)

namespace {

// Returns the marker "<no file>" when the file cannot be opened, so a failed QCOMPARE prints
// something readable instead of an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Lists every file matching "VMR.*", hidden ones included, sorted by name, so that index 0 is the
// same file on each call.
QStringList runFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("VMR.*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Accepts exactly "VMR.", six ASCII letters or digits, and ".TMP"; any other length or character
// fails the match.
bool isRunFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^VMR\\.[A-Za-z0-9]{6}\\.TMP$"));
    return pattern.match(name).hasMatch();
}

// A main window with the real menu bar, right-button menu and toolbar, the script's text
// control and the run commands on them, working in a temporary current directory.
struct Fixture {
    // Declared before previousDir so that both exist before the constructor body runs; previousDir
    // therefore captures the folder that was current before the test changed it.
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    // The per-user folders: no runtime folder, so run files fall back to cache/velmora.
    QTemporaryDir userDir;
    // Built from userDir's paths, so userDir must be declared above it; members are constructed in
    // declaration order.
    UserFolders folders{{userDir.path(), {}, userDir.filePath(QStringLiteral("cache")), {}}};
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    QString currentFile;
    // The save callback appends "save <path>" here, so a test can check that a save happened and
    // in what order.
    QStringList events; // saves and starts in order
    QStringList hints;
    // Indexed 0 to 4 by defineRunCommands' callback; each starts as "User Defined Key" and a test
    // may overwrite one before choosing its item.
    std::array<QString, 5> userLaunches;
    QMainWindow window;
    CommandRegistry registry;
    // Owned by window once setCentralWidget runs, so it is not deleted here.
    QWidget *client = new QWidget;
    // Declared after window, so it is destroyed before window and client while both still exist.
    std::unique_ptr<ToolbarStrip> toolbar;
    RichTextControl *text = nullptr;
    RunCommands *commands = nullptr;

    // The order matters. The current folder changes first, so run files land in dir. The menus,
    // toolbar and text control exist before RunCommands is made. defineRunCommands then attaches
    // the commands to the actions and images the registry already holds.
    Fixture()
    {
        // Every later relative run-file name resolves against this temporary folder, which is
        // removed together with the Fixture.
        QDir::setCurrent(dir.path());
        userLaunches.fill(QStringLiteral("User Defined Key"));
        buildMainMenu(window.menuBar(), registry);
        window.setCentralWidget(client);
        toolbar = std::make_unique<ToolbarStrip>(client, registry);
        text = new RichTextControl(client);
        buildPopupMenu(&window, registry);
        // The callbacks supply, in order: the current file's name, a save that only records
        // itself, a hint sink, the shebang switch reader, and a callback that returns an empty
        // list for every RunStart.
        commands = new RunCommands(&window, *text, launcher, prompts, folders,
                                   {[this] { return currentFile; },
                                    [this](const QString &path) { events << QStringLiteral("save ") + path; },
                                    [this](const QString &hint) { hints << hint; },
                                    shebang::commandLineSwitches,
                                    [](const RunCommands::RunStart &) { return QStringList(); }});
        defineRunCommands(registry, *commands, [this](int n) { return userLaunches[n]; });
    }
    // Restores the folder saved at construction, so one test's chdir cannot leak into the next.
    ~Fixture() { QDir::setCurrent(previousDir); }

    // Chooses a menu item, right-button menu item or toolbar image by its name.
    void choose(const QString &name)
    {
        // findChild searches the whole window, so it covers both menu bar and right-button menu
        // actions.
        if (QAction *action = window.findChild<QAction *>(name)) {
            action->trigger();
            return;
        }
        // Toolbar images are looked up only among client's direct children; when nothing matches,
        // the failure names the missing entry.
        QAbstractButton *image = client->findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(image, qPrintable(name));
        image->click();
    }

    // The run files in the current folder.
    QStringList runFiles() const { return runFilesIn(dir.path()); }
    // The one run file in the current folder.
    QByteArray tempFile() const
    {
        const QStringList files = runFiles();
        // Anything other than exactly one file becomes, for example, "2 files" or "0 files", so a
        // comparison against expected bytes fails with the count.
        return files.size() == 1 ? fileBytes(dir.filePath(files[0])) : QByteArray::number(files.size()) + " files";
    }
    // The file the n-th start runs (its last word names it, as seen from the current folder).
    QString startedFile(int n) const
    {
        // An index past the recorded starts yields an empty command line and hence an empty
        // result; absoluteFilePath leaves a last word that is already absolute as it is.
        const QStringList words = splitCommandLine(launcher.starts.value(n).commandLine);
        return words.isEmpty() ? QString() : QDir(dir.path()).absoluteFilePath(words.constLast());
    }

    // The start is set before the length, so the length is measured from the new start.
    void select(int start, int length)
    {
        text->setSelStart(start);
        text->setSelLength(length);
    }

    QString fallbackFolder() const { return userDir.filePath(QStringLiteral("cache/velmora")); }
    // The current folder is one that was removed, so no file can be made in it.
    void blockCurrentFolder() const
    {
        // Makes "gone", enters it, then removes it while it is still current; the process's
        // current folder then no longer exists on disk, so creating a file there fails.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")) && QDir::setCurrent(dir.filePath(QStringLiteral("gone")))
                && QDir(dir.path()).rmdir(QStringLiteral("gone")));
    }
    // A file where the fallback folder would go.
    void blockFallbackFolder() const
    {
        // A plain file at "cache" stops "cache/velmora" from being created as a folder, so the
        // fallback location fails as well.
        QFile file(userDir.filePath(QStringLiteral("cache")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
};

// The twelve menu items: every companion with every scope.
const char *const MenuItems[] = {"mnuRun2",     "mnuRunSelWoSw",  "mnuWOSwitch",    "RunProgram",
                                 "mnuRSelTSw",  "mnuWithSw",      "mnuRunWhole",    "mnuRunSelected",
                                 "mnuDebugCur", "mnuWholeScript", "mnuSelectedTxt", "mnuChkSynCur"};
// The four commands whose scope is the text before the caret; after a failed write these leave the
// selection collapsed, length 0, at its start.
const char *const ToCursorItems[] = {"mnuWOSwitch", "mnuWithSw", "mnuDebugCur", "mnuChkSynCur"};

} // namespace

// Each slot builds its own Fixture, so no state carries from one test or data row to the next.
class TestRunCommands : public QObject {
    Q_OBJECT
private slots:
    // Every entry point of every command: what it writes, what it starts. The text is chosen
    // so that whole script, selected text and to cursor each write something else.
    void everyEntryPoint_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("commandLine"); // "" where the switches dialog opens instead
        // With text "abc\r\ndef" and select(1, 5), CRLF counts as two positions: the selection is
        // "bc\r\nd", which is written as "bc\nd\n"; the text before position 1 is "a", written as
        // "a\n"; the whole script becomes "abc\ndef\n".
        const QByteArray whole = "abc\ndef\n", selected = "bc\nd\n", toCursor = "a\n";
        // %1 is the run file's name.
        const QString run = QStringLiteral("run.bat %1"), debug = QStringLiteral("debug.bat %1"),
                      syntax = QStringLiteral("syntax.bat %1");
        // Each row links one command's menu item, right-button item and toolbar image to the same
        // bytes and command line; an empty image name means that command has no toolbar image.
        const struct {
            const char *menu, *popup, *image;
            QByteArray bytes;
            QString line;
        } rows[] = {
            {"mnuRun2", "mnuPrun", "Image2", whole, run},
            {"mnuRunSelWoSw", "mnuPRwsw", "Image22", selected, run},
            {"mnuWOSwitch", "mnuPRuntoCur", "Image21", toCursor, run},
            {"RunProgram", "mnuPRunSw", "Image6", whole, QString()},
            {"mnuRSelTSw", "mnuPRuSelTxt", "Image23", selected, QString()},
            {"mnuWithSw", "mnuPrunwsw", "Image28", toCursor, QString()},
            {"mnuRunWhole", "mnuPDebug", "Image7", whole, debug},
            {"mnuRunSelected", "mnuPDbSelTx", "Image27", selected, debug},
            {"mnuDebugCur", "mnuPdbtocur", "", toCursor, debug},
            {"mnuWholeScript", "mnuPwholechk", "Image3", whole, syntax},
            {"mnuSelectedTxt", "mnuPChksel", "Image4", selected, syntax},
            {"mnuChkSynCur", "mnuPChktoCur", "", toCursor, syntax},
        };
        for (const auto &row : rows) {
            for (const char *entry : {row.menu, row.popup, row.image}) {
                // Entries with an empty name are skipped, giving 12 × 3 − 2 = 34 data rows.
                if (*entry)
                    QTest::newRow(entry) << QString::fromLatin1(entry) << row.bytes << row.line;
            }
        }
    }
    // Every entry must write exactly one well-named run file. The switched runs start nothing yet
    // and show the dialog instead, while every other entry starts once, maximised, with no dialog.
    // No entry shows a message.
    void everyEntryPoint()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, commandLine);
        Fixture f;
        f.text->setText(QStringLiteral("abc\r\ndef"));
        f.select(1, 5);
        f.choose(entry);
        QCOMPARE(f.tempFile(), bytes);
        QVERIFY2(isRunFileName(f.runFiles().value(0)), qPrintable(f.runFiles().join(' ')));
        if (commandLine.isEmpty()) {
            QVERIFY(f.launcher.starts.isEmpty());
            QVERIFY(f.commands->switchesDialog() && f.commands->switchesDialog()->isVisible());
        } else {
            QCOMPARE(f.launcher.starts.size(), 1);
            // The expected line names the run file relative to the current folder, for example
            // "run.bat VMR.xxxxxx.TMP".
            QCOMPARE(f.launcher.starts[0].commandLine, commandLine.arg(f.runFiles().value(0)));
            QCOMPARE(f.launcher.starts[0].state, WindowState::MaximizedFocus);
            QVERIFY(!f.commands->switchesDialog());
        }
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // The scopes' edge cases: exact file bytes and where caret and selection are afterwards.
    void scopes_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("selStartAfter");
        QTest::addColumn<int>("selLengthAfter");
        // "print 1;" takes positions 0 to 7, CRLF takes 8 and 9, and "print 2;" takes 10 to 17, so
        // the length is 18.
        const QString script = QStringLiteral("print 1;\r\nprint 2;");
        // An empty script still writes a single line end.
        QTest::newRow("whole, empty script") << "mnuRun2" << "" << 0 << 0 << QByteArray("\n") << 0 << 0;
        QTest::newRow("whole, LF and final line end") << "mnuRun2" << script << 0 << 0
                                                      << QByteArray("print 1;\nprint 2;\n") << 0 << 0;
        QTest::newRow("whole, ends in a line end") << "mnuRun2" << "print 1;\r\n" << 0 << 0 << QByteArray("print 1;\n")
                                                   << 0 << 0;
        QTest::newRow("whole, UTF-8") << "mnuRun2" << QStringLiteral("print \"\u00e9\u20ac\";") << 0 << 0
                                      << QByteArray("print \"\xc3\xa9\xe2\x82\xac\";\n") << 0 << 0;
        QTest::newRow("whole, selection stays") << "mnuRun2" << script << 3 << 4 << QByteArray("print 1;\nprint 2;\n")
                                                << 3 << 4;
        QTest::newRow("selected, nothing selected") << "mnuRunSelWoSw" << script << 4 << 0 << QByteArray("\n") << 4 << 0;
        // Positions 6 to 11 are "1;\r\npr", so the file holds "1;\npr\n".
        QTest::newRow("selected, across a line end") << "mnuRunSelWoSw" << script << 6 << 6 << QByteArray("1;\npr\n")
                                                     << 6 << 6;
        QTest::newRow("selected, whole lines") << "mnuRunSelected" << script << 0 << 10 << QByteArray("print 1;\n")
                                               << 0 << 10;
        QTest::newRow("to cursor, caret at 0") << "mnuWOSwitch" << script << 0 << 0 << QByteArray("\n") << 0 << 0;
        // The 15 characters before the caret are "print 1;\r\nprint", written as "print
        // 1;\nprint\n".
        QTest::newRow("to cursor, caret mid-line") << "mnuDebugCur" << script << 15 << 0
                                                   << QByteArray("print 1;\nprint\n") << 15 << 0;
        // The text before the selection's start, 10, already ends in CRLF, so no second line end
        // is added; afterwards the selection collapses to length 0 at 10.
        QTest::newRow("to cursor, selection: before it, then caret at its start")
            << "mnuChkSynCur" << script << 10 << 5 << QByteArray("print 1;\n") << 10 << 0;
        QTest::newRow("to cursor, at the end") << "mnuWOSwitch" << script << 18 << 0
                                               << QByteArray("print 1;\nprint 2;\n") << 18 << 0;
        QTest::newRow("to cursor, empty script") << "mnuChkSynCur" << "" << 0 << 0 << QByteArray("\n") << 0 << 0;
        QTest::newRow("to cursor w/switches, caret back after opening") << "mnuWithSw" << script << 10 << 5
                                                                       << QByteArray("print 1;\n") << 10 << 0;
    }
    // Apart from the to-cursor rows, the caret and selection must come back unchanged, and no row
    // may change the script's text.
    void scopes()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QByteArray, bytes);
        QFETCH(int, selStartAfter);
        QFETCH(int, selLengthAfter);
        Fixture f;
        f.text->setText(text);
        f.select(selStart, selLength);
        f.choose(entry);
        QCOMPARE(f.tempFile(), bytes);
        QCOMPARE(f.text->selStart(), selStartAfter);
        QCOMPARE(f.text->selLength(), selLengthAfter);
        QCOMPARE(f.text->text(), text);
    }

    // A second run while the first one's perl may still be reading: each runs its own text.
    void eachRunHasItsOwnFile()
    {
        Fixture f;
        f.text->setText(QStringLiteral("print \"a long first script\";"));
        f.choose(QStringLiteral("mnuRun2"));
        f.text->setText(QStringLiteral("1;"));
        f.choose(QStringLiteral("mnuRun2"));
        QCOMPARE(f.launcher.starts.size(), 2);
        // startedFile reads each file's name from its own command line, so this compares the two
        // files actually started.
        QVERIFY(f.startedFile(0) != f.startedFile(1));
        QCOMPARE(fileBytes(f.startedFile(0)), QByteArray("print \"a long first script\";\n"));
        QCOMPARE(fileBytes(f.startedFile(1)), QByteArray("1;\n"));
    }

    // The script's own encoding reaches the run file; a character it cannot hold makes it UTF-8.
    void scriptEncoding_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("singleByte");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // "caf\u00e9" is selected; the caret stands after it.
        const QString script = QStringLiteral("print \"caf\u00e9\";\r\n# \u00ff");
        // With no single-byte format set, the text is written as UTF-8, so the non-ASCII
        // characters take more than one byte each.
        QTest::newRow("UTF-8 script") << "mnuRun2" << false << script << QByteArray("print \"caf\xc3\xa9\";\n# \xc3\xbf\n");
        QTest::newRow("single-byte script") << "mnuRun2" << true << script << QByteArray("print \"caf\xe9\";\n# \xff\n");
        QTest::newRow("single-byte, selected text") << "mnuSelectedTxt" << true << script << QByteArray("caf\xe9\n");
        QTest::newRow("single-byte, to cursor") << "mnuDebugCur" << true << script << QByteArray("print \"caf\xe9\n");
        // The script holds a character that has no byte in the single-byte encoding, so the whole
        // file is written in UTF-8 instead, even the characters that would fit.
        QTest::newRow("single-byte with a character it cannot hold")
            << "mnuRun2" << true << QStringLiteral("print \"caf\u00e9 \u03a9\";")
            << QByteArray("print \"caf\xc3\xa9 \xce\xa9\";\n");
    }
    // Setting Windows1252 with CRLF stands for a script loaded in that encoding; line ends in the
    // run file are still single LF bytes.
    void scriptEncoding()
    {
        QFETCH(QString, entry);
        QFETCH(bool, singleByte);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Fixture f;
        f.text->setText(text);
        if (singleByte)
            f.text->setFileFormat({TextFileFormat::Encoding::Windows1252, TextFileFormat::LineEnds::CrLf});
        // In the script, 'c' is at 7 and the accented character at 10, so select(7, 4) covers the
        // four-letter word; for the to-cursor row, a caret at 11 takes everything up to and
        // including it.
        f.select(entry == QLatin1String("mnuDebugCur") ? 11 : 7, 4);
        f.choose(entry);
        QCOMPARE(f.tempFile(), bytes);
        QCOMPARE(f.launcher.starts.size(), 1);
    }

    // No folder takes the run file: the message with the reasons, and no command starts on a file
    // it did not write. The caret is back where it was.
    void failedWriteStartsNothing_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *item : MenuItems)
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    // Both the current folder and the fallback are blocked, so each of the twelve commands must
    // fail the same way: one three-line warning, no start and no dialog. The text stays unchanged,
    // and the selection is kept only for scopes other than to cursor.
    void failedWriteStartsNothing()
    {
        QFETCH(QString, entry);
        Fixture f;
        f.blockCurrentFolder();
        f.blockFallbackFolder();
        f.text->setText(QStringLiteral("abc\r\ndef"));
        f.select(1, 5);
        f.prompts.expectMessage(QStringLiteral("Error occurred while trying to close file, please retry."));
        f.choose(entry);
        QVERIFY(f.launcher.starts.isEmpty());
        QVERIFY(!f.commands->switchesDialog());
        QCOMPARE(f.prompts.messages.size(), 1);
        const QStringList lines = f.prompts.messages[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Error occurred while trying to close file, please retry."));
        QVERIFY2(lines[1].startsWith(QStringLiteral("The current folder: ")), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(f.fallbackFolder()), qPrintable(lines[2]));
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Velmora Editor"));
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Icon::Warning);
        // Looks the entry up among the to-cursor commands to pick the expected selection length
        // after the failed write.
        const bool toCursor = std::find_if(std::begin(ToCursorItems), std::end(ToCursorItems), [&](const char *item) {
                                  return entry == QLatin1String(item);
                              }) != std::end(ToCursorItems);
        QCOMPARE(f.text->selStart(), 1);
        QCOMPARE(f.text->selLength(), toCursor ? 0 : 5);
        QCOMPARE(f.text->text(), QStringLiteral("abc\r\ndef"));
    }

    // The current folder cannot take the run file: it goes to the per-user folder, and the
    // command names it by its absolute path.
    void fallbackFolder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("commandLine"); // %1 is the file; Run Script is clicked for the dialog
        QTest::newRow("run, selected") << "mnuRunSelWoSw" << "run.bat %1";
        QTest::newRow("debug, selected") << "mnuRunSelected" << "debug.bat %1";
        QTest::newRow("syntax to cursor") << "mnuChkSynCur" << "syntax.bat %1";
        // The switched run with nothing chosen in the dialog leaves two blanks before the file, as
        // in switchesDialog's first row.
        QTest::newRow("switched run, selected") << "mnuRSelTSw" << "run.bat  %1";
    }
    // Only the current folder is blocked, so the run file goes to cache/velmora under the per-user
    // folder and the command line names it by its absolute path.
    void fallbackFolder()
    {
        QFETCH(QString, entry);
        QFETCH(QString, commandLine);
        Fixture f;
        f.blockCurrentFolder();
        f.text->setText(QStringLiteral("print 1;print 2;"));
        // "print 1;" is selected, or is the text before the caret.
        f.select(entry == QLatin1String("mnuChkSynCur") ? 8 : 0, entry == QLatin1String("mnuChkSynCur") ? 0 : 8);
        f.choose(entry);
        // Only the switched run opens a dialog; clicking its Run Script button starts the command,
        // so all four rows end with one start.
        if (RunSwitchesDialog *dialog = f.commands->switchesDialog())
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.launcher.starts.size(), 1);
        const QStringList files = runFilesIn(f.fallbackFolder());
        QCOMPARE(files.size(), 1);
        const QString file = f.fallbackFolder() + QLatin1Char('/') + files[0];
        QCOMPARE(f.launcher.starts[0].commandLine, commandLine.arg(file));
        // The last word after splitting must be the whole absolute path, so a fallback path is
        // passed as one argument.
        QCOMPARE(splitCommandLine(f.launcher.starts[0].commandLine).constLast(), file);
        QCOMPARE(fileBytes(file), QByteArray("print 1;\n"));
    }

    // A switches dialog still open from an earlier run closes when the new write fails, so it
    // cannot run the older file.
    void failedWriteClosesOpenSwitchesDialog()
    {
        Fixture f;
        f.choose(QStringLiteral("RunProgram"));
        // A QPointer becomes null once the dialog is deleted, which the QTRY_VERIFY below waits
        // for.
        QPointer<RunSwitchesDialog> dialog = f.commands->switchesDialog();
        QVERIFY(dialog);
        QCOMPARE(f.runFiles().size(), 1);
        f.blockCurrentFolder();
        f.blockFallbackFolder();
        f.prompts.expectMessage(QStringLiteral("Error occurred while trying to close file, please retry."));
        // This second write fails with the first dialog still open, so the dialog must not stay
        // able to start the earlier file.
        f.choose(QStringLiteral("mnuRSelTSw"));
        QCOMPARE(f.prompts.messages.size(), 1);
        // QTRY_VERIFY keeps processing events until the pointer turns null, so a deferred deletion
        // is also accepted.
        QTRY_VERIFY(!dialog);
        QVERIFY(f.launcher.starts.isEmpty());
        QVERIFY(f.runFiles().isEmpty()); // the older file went with the dialog
    }

    // A failed start of a companion shows "Cannot start <program>:" followed by the launcher's
    // reason on the next line, as a warning with only an OK button.
    void companionThatCannotStartIsReported()
    {
        Fixture f;
        f.launcher.succeed = false;
        f.launcher.failureReason = QStringLiteral("programs.map line 3 is not understood.");
        f.prompts.expectMessage(QStringLiteral("Cannot start syntax.bat:"));
        f.choose(QStringLiteral("mnuWholeScript"));
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text,
                 QStringLiteral("Cannot start syntax.bat:\nprograms.map line 3 is not understood."));
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Icon::Warning);
        QCOMPARE(f.prompts.messages[0].buttons, QMessageBox::Ok);
        // No companion took the run file over, so it does not stay behind.
        QVERIFY(f.runFiles().isEmpty());
    }

    void switchesDialog_data()
    {
        QTest::addColumn<bool>("unsafe");
        QTest::addColumn<bool>("taint");
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        // %1 is the run file's name.
        QTest::newRow("nothing: two blanks") << false << false << false << "" << "run.bat  %1";
        QTest::newRow("-w only") << false << false << true << "" << "run.bat -w  %1";
        QTest::newRow("all three, -s typed") << true << true << true << "-s" << "run.bat -U -T -w -s %1";
        // Typed text keeps its own trailing blank, and the separating blank follows it, so two
        // blanks precede the file.
        QTest::newRow("typed only, unchanged") << false << false << false << "-l -Mstrict " << "run.bat -l -Mstrict  %1";
    }
    // The dialog must be a non-modal tool window named PopRuns without a minimise button. Its
    // checkboxes and text box build the switches, and Run Script starts one maximised run of the
    // file written when the dialog opened, after which the dialog is discarded.
    void switchesDialog()
    {
        QFETCH(bool, unsafe);
        QFETCH(bool, taint);
        QFETCH(bool, warnings);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        Fixture f;
        f.text->setText(QStringLiteral("print 1;"));
        f.choose(QStringLiteral("Image6"));
        QPointer<RunSwitchesDialog> dialog = f.commands->switchesDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("PopRuns"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Run Script"));
        QVERIFY(!dialog->isModal());
        QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

        // Later edits do not reach the run: the file was written when the dialog opened.
        f.text->setText(QStringLiteral("print 2;"));
        // The checkboxes are found by object name; CheckRunU, CheckRunT and CheckRunw correspond
        // to -U, -T and -w in the expected lines.
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckRunU"))->setChecked(unsafe);
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckRunT"))->setChecked(taint);
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckRunw"))->setChecked(warnings);
        dialog->findChild<QLineEdit *>(QStringLiteral("RunSwitch"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();

        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts[0].commandLine, line.arg(f.runFiles().value(0)));
        QCOMPARE(f.launcher.starts[0].state, WindowState::MaximizedFocus);
        QTRY_VERIFY(!dialog); // discarded
        QCOMPARE(f.tempFile(), QByteArray("print 1;\n")); // the started run's, not removed
    }

    // A script whose "#!" line asks for taint mode runs, debugs and checks through the real
    // companion script and perl, in every scope and with the switches dialog: perl refuses a -T
    // on the "#!" line that is not also on its command line.
    void shebangSwitchesReachPerl_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed"); // in the switches dialog, for its entries
        QTest::addColumn<QString>("shown");
        QTest::newRow("check, whole") << "mnuWholeScript" << "" << "syntax OK";
        QTest::newRow("check, selected") << "mnuSelectedTxt" << "" << "syntax OK";
        QTest::newRow("check, to cursor") << "mnuChkSynCur" << "" << "syntax OK";
        QTest::newRow("run, whole") << "mnuRun2" << "" << "taint 1";
        QTest::newRow("run, selected") << "mnuRunSelWoSw" << "" << "taint 1";
        QTest::newRow("debug, whole") << "mnuRunWhole" << "" << "taint 1";
        QTest::newRow("switched run, own switch kept") << "RunProgram" << "-l" << "taint 1\n";
        QTest::newRow("switched run, -T typed too") << "RunProgram" << "-T" << "taint 1";
    }
    // Skipped when perl is not on PATH. The recorded command line must carry -T taken from the
    // "#!" line, and when the companion runs it perl must report taint mode or a clean syntax
    // check, without a complaint that the switch must also be used.
    void shebangSwitchesReachPerl()
    {
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
            QSKIP("perl is not installed");
        Fixture f;
        f.text->setText(QStringLiteral("#!/usr/bin/perl -wT\r\nprint \"taint ${^TAINT}\";"));
        // The second line, `print "taint ${^TAINT}";`, is exactly 24 characters, so it is selected
        // whole and the selected-text rows run only that line.
        f.select(f.text->text().indexOf(QLatin1String("print")), 24); // the second line
        f.choose(entry);
        if (RunSwitchesDialog *dialog = f.commands->switchesDialog()) {
            dialog->findChild<QLineEdit *>(QStringLiteral("RunSwitch"))->setText(typed);
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        }
        QCOMPARE(f.launcher.starts.size(), 1);
        QStringList words = splitCommandLine(f.launcher.starts[0].commandLine);
        QVERIFY2(words.contains(QStringLiteral("-T")), qPrintable(f.launcher.starts[0].commandLine));

        // As the terminal starts it, with no one to press Enter.
        QProcess companion;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // NonStop=1 lets the debugger run the script through without waiting for commands, so the
        // debug row finishes on its own.
        environment.insert(QStringLiteral("PERLDB_OPTS"), QStringLiteral("NonStop=1"));
        companion.setProcessEnvironment(environment);
        companion.setProcessChannelMode(QProcess::MergedChannels);
        // Standard input reads from the null device, so a companion that waits for a key press
        // reads end of file and goes on.
        companion.setStandardInputFile(QProcess::nullDevice());
        companion.start(QStringLiteral("/bin/sh"),
                        QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/dist/") + words.takeFirst()} + words);
        // Waits up to 60 seconds; merged channels mean the output checked below also holds perl's
        // error text.
        QVERIFY(companion.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(companion.readAll());
        QVERIFY2(output.contains(shown), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("must also be used")), qPrintable(output));
        // The companion deletes the run file once perl is done with it, so none remain in the
        // current folder.
        QVERIFY(f.runFiles().isEmpty()); // the companion removed the run file
    }

    void switchesDialogCancelAndReopen_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    // Cancel and Esc must both discard the dialog and its run file without starting anything.
    // Reopening then shows the default controls, with -w unchecked and the text box empty, so
    // choices from the cancelled dialog are not kept.
    void switchesDialogCancelAndReopen()
    {
        QFETCH(bool, escape);
        Fixture f;
        f.choose(QStringLiteral("RunProgram"));
        QPointer<RunSwitchesDialog> dialog = f.commands->switchesDialog();
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckRunw"))->setChecked(true);
        dialog->findChild<QLineEdit *>(QStringLiteral("RunSwitch"))->setText(QStringLiteral("-x"));
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QVERIFY(f.launcher.starts.isEmpty());
        QTRY_VERIFY(!dialog);
        QVERIFY(f.runFiles().isEmpty()); // nothing will run it

        f.choose(QStringLiteral("RunProgram"));
        dialog = f.commands->switchesDialog();
        QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("CheckRunw"))->isChecked());
        QVERIFY(dialog->findChild<QLineEdit *>(QStringLiteral("RunSwitch"))->text().isEmpty());
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.launcher.starts.size(), 1);
        // With defaults the line is "run.bat", two blanks and the new run file's name.
        QCOMPARE(f.launcher.starts[0].commandLine, QStringLiteral("run.bat  ") + f.runFiles().value(0));
    }

    // Asked again while the dialog is open, the dialog runs the new text; the older file goes.
    void switchesDialogRunsTheLatestFile()
    {
        Fixture f;
        f.text->setText(QStringLiteral("print 1;"));
        f.choose(QStringLiteral("RunProgram"));
        f.text->setText(QStringLiteral("print 2;"));
        // Choosing the switched run again while the dialog is open writes a new file and deletes
        // the older one, so exactly one run file remains and it holds the new text.
        f.choose(QStringLiteral("RunProgram"));
        QCOMPARE(f.tempFile(), QByteArray("print 2;\n"));
        f.commands->switchesDialog()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(fileBytes(f.startedFile(0)), QByteArray("print 2;\n"));
    }

    // File > Open moves the current folder while the dialog is open: the run gets the file
    // written for it, named by its full path.
    void switchedRunAfterTheCurrentFolderMoved()
    {
        Fixture f;
        f.text->setText(QStringLiteral("print 1;"));
        f.choose(QStringLiteral("RunProgram"));
        // The absolute path is taken before the current folder moves, so it names the file in the
        // original folder.
        const QString file = f.dir.filePath(f.runFiles().value(0));
        QTemporaryDir elsewhere;
        QDir::setCurrent(elsewhere.path());
        f.commands->switchesDialog()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.launcher.starts.size(), 1);
        // The command line must hold just the program and the absolute path, since a relative name
        // would now resolve against the new current folder.
        QCOMPARE(splitCommandLine(f.launcher.starts[0].commandLine), (QStringList{"run.bat", file}));
        QCOMPARE(fileBytes(file), QByteArray("print 1;\n"));
    }

    void switchesDialogHints_data()
    {
        QTest::addColumn<QString>("control"); // "" for the dialog itself
        QTest::addColumn<QString>("hint");
        QTest::newRow("background") << "" << "Run Script With Switches";
        QTest::newRow("Run Script") << "Command1" << "Run Script With Specified Switches";
        QTest::newRow("text box") << "RunSwitch" << "Specify Other Switches";
    }
    // A mouse move over a control reports that control's hint through the Fixture's hint callback,
    // exactly once.
    void switchesDialogHints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Fixture f;
        f.choose(QStringLiteral("RunProgram"));
        RunSwitchesDialog *dialog = f.commands->switchesDialog();
        QWidget *target = control.isEmpty() ? dialog : dialog->findChild<QWidget *>(control);
        // The event is placed at local point (2, 2) of the target, with its global position mapped
        // from there.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QCOMPARE(f.hints, QStringList{hint});
    }

    // The plain save comes first, then the compiler, minimised; a path with blanks arrives as
    // one argument.
    void compile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("commandLine");
        // With no file name the command ends in a single blank after the program name.
        QTest::newRow("nothing opened yet") << "" << "perl2exe.exe ";
        QTest::newRow("after Close") << "Untitled" << "perl2exe.exe Untitled";
        QTest::newRow("path with blanks") << "/home/u/my scripts/hello world.pl"
                                          << "perl2exe.exe \"/home/u/my scripts/hello world.pl\"";
    }
    // Compile must call the save callback first, then start the compiler minimised with the
    // current file as one argument, quoted when it holds blanks, without any message.
    void compile()
    {
        QFETCH(QString, file);
        QFETCH(QString, commandLine);
        Fixture f;
        f.currentFile = file;
        f.choose(QStringLiteral("mnuCompile"));
        QCOMPARE(f.events, QStringList{QStringLiteral("save ") + file});
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts[0].commandLine, commandLine);
        QCOMPARE(f.launcher.starts[0].state, WindowState::MinimizedFocus);
        if (!file.isEmpty())
            QCOMPARE(splitCommandLine(commandLine).mid(1), QStringList{file});
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // A failed compiler start still saves first, then shows a message with no icon that ends in
    // the launcher's failure reason after a blank line.
    void compilerNotFound()
    {
        Fixture f;
        f.currentFile = QStringLiteral("/tmp/x.pl");
        f.launcher.succeed = false;
        f.choose(QStringLiteral("mnuCompile"));
        QCOMPARE(f.events, QStringList{QStringLiteral("save /tmp/x.pl")});
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text,
                 QStringLiteral("Perl2EXE Cannot Be Located.  Be sure it is installed and in your system path.\n\n")
                     + f.launcher.failureReason);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Velmora Editor"));
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Icon::None);
        QCOMPARE(f.prompts.messages[0].buttons, QMessageBox::Ok);
    }

    void launchItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption"); // set on the item first when not empty
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("Dos Window") << "mnuDosWindow" << "" << "command.com ";
        QTest::newRow("Notepad") << "mnuNotepad" << "" << "notepad.exe ";
        QTest::newRow("Wordpad") << "mnuWordpad" << "" << "write.exe ";
        QTest::newRow("user item never set") << "mnuUserLaunch1" << "" << "User Defined Key";
        // The caption is passed through as the command line unchanged, with its quotes, doubled
        // blank and ampersand intact.
        QTest::newRow("user item: its caption unchanged") << "mnuUserLaunch5" << "\"/opt/my tools/gimp\" -n  a&b"
                                                          << "\"/opt/my tools/gimp\" -n  a&b";
    }
    // Launch items start in a normal window with focus, without saving and without any message.
    void launchItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, commandLine);
        Fixture f;
        if (!caption.isEmpty())
            f.userLaunches[item.right(1).toInt() - 1] = caption;
        f.choose(item);
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts[0].commandLine, commandLine);
        QCOMPARE(f.launcher.starts[0].state, WindowState::NormalFocus);
        QVERIFY(f.events.isEmpty()); // no save
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // The caption of the second user item was never set, so the message quotes the default "User
    // Defined Key", then the hint about programs.map, a blank line and the launcher's reason.
    void launchItemThatCannotStartIsReported()
    {
        Fixture f;
        f.launcher.succeed = false;
        f.prompts.expectMessage(QStringLiteral("Cannot start \"User Defined Key\"."));
        f.choose(QStringLiteral("mnuUserLaunch2"));
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text,
                 QStringLiteral("Cannot start \"User Defined Key\".  Check that the program is installed, or map it "
                                "in programs.map in the program folder.\n\n")
                     + f.launcher.failureReason);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Icon::Warning);
    }
};

// Creates the application object the widgets need and runs every private slot above, once for each
// data row.
QTEST_MAIN(TestRunCommands)
#include "tst_runcommands.moc"
