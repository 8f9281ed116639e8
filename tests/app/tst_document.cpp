/*
 * Drives an EditorWindow built over the EditorFixture test doubles through opening, typing,
 * saving, closing and ending. It then checks the results: the saved flag, caption, editor text,
 * current file, prompt visibility and bytes on disk. Each test builds a fresh Editor, which writes
 * a.pl and b.pl into a temporary folder and stores a.pl's path as Options/InitDir. File dialogs
 * are answered from a queue filled by queueFile before the action runs, and message boxes from
 * queueButton or expectMessage. The save-changes prompt is answered by pressing its Command1,
 * Command2 or Command3 button by object name, so the prompt must already exist when press is
 * called.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "app/savechangesprompt.h"
#include "document/recentfiles.h"
#include "document/richtextcontrol.h"
#include "document/scriptpaths.h"
#include "editorfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// Returns the whole file, or the marker "<missing>" when it cannot be opened, so a missing file
// never compares equal to an expected empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates or truncates the file. A failed QVERIFY returns from this helper only: the write is
// skipped and the failure recorded, but the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An editor window over the test doubles, with scripts a.pl, b.pl in a temporary folder.
struct Editor {
    // Declared before window because members are initialised in declaration order, and the window
    // is built from the fixture's context.
    EditorFixture fixture;
    // Must precede a, b and c, whose paths are taken from it.
    QTemporaryDir scripts;
    EditorWindow window{fixture.context};
    QString a = scripts.filePath(QStringLiteral("a.pl"));
    QString b = scripts.filePath(QStringLiteral("b.pl"));
    // Not written by the constructor; tests use it as a fresh target for save dialogs or write it
    // themselves first.
    QString c = scripts.filePath(QStringLiteral("c.pl"));

    Editor()
    {
        writeBytes(a, "a\n");
        writeBytes(b, "b\n");
        // InitDir holds a script's full path rather than a folder;
        // dialogsGetTheRememberedFolderAndTheFilters expects the dialog to start in that script's
        // folder.
        fixture.store.write("Options", "InitDir", a);
    }
    RichTextControl *text() const { return &window.textControl(); }
    DocumentController &document() { return window.document(); }
    SaveChangesPrompt *prompt() { return window.document().prompt(); }
    void openA() { document().loadEditorFile(a); }
    QString flag() { return document().state().savedFlag(); }
    void type(const QString &characters)
    {
        // Inserts at position 0, so typing "x" into a loaded "a\r\n" gives "xa\r\n", the text many
        // rows expect.
        text()->setSelStart(0);
        text()->setSelText(characters);
    }
    // Needs a prompt that exists and holds a button with that object name, since the lookup result
    // is used directly.
    void press(const char *button) { prompt()->findChild<QAbstractButton *>(QLatin1String(button))->click(); }
    // Cuts the fixed title prefix by its length, leaving the path or "Untitled" that the tests
    // compare against.
    QString caption() const { return window.windowTitle().mid(QStringLiteral("KOR Velmora: ").size()); }
};
} // namespace

// QtTest runs each private slot as a test, and a slot with a matching _data slot runs once for
// each row added there.
class TestDocument : public QObject {
    Q_OBJECT
private slots:
    // Each row: a start (a.pl opened, or a new untitled script), the steps, the file dialog
    // answers in order ("a", "b", "c" or "cancel"), and the state that must result.
    void modifiedFlag_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<bool>("promptShown");
        QTest::addColumn<QByteArray>("diskA");

        // diskA defaults to the unedited "a\n", so only rows where a save reaches a.pl need to
        // pass it.
        auto row = [](const char *name, bool untitled, QStringList steps, QStringList answers, const char *flag,
                      const char *caption, const char *text, const char *currentFile, bool promptShown,
                      const char *diskA = "a\n") {
            QTest::newRow(name) << untitled << steps << answers << QString::fromLatin1(flag)
                                << QString::fromLatin1(caption) << QString::fromLatin1(text)
                                << QString::fromLatin1(currentFile) << promptShown << QByteArray(diskA);
        };
        row("open, unchanged", false, {"open"}, {"b"}, "YES", "b", "b\r\n", "b", false);
        row("open cancelled", false, {"open"}, {"cancel"}, "YES", "a", "a\r\n", "a", false);
        row("a change", false, {"type"}, {}, "NO", "a", "xa\r\n", "a", false);
        // With unsaved text, Open shows the prompt before any dialog and sets the flag to "OPEN";
        // no answer is queued because no dialog opens.
        row("open while changed asks", false, {"type", "open"}, {}, "OPEN", "a", "xa\r\n", "a", true);
        row("No shows the open dialog; cancelled keeps the text unsaved", false, {"type", "open", "no"}, {"cancel"},
            "NO", "a", "xa\r\n", "a", false);
        row("No, then another file", false, {"type", "open", "no"}, {"b"}, "YES", "b", "b\r\n", "b", false);
        // Yes writes the edited "xa\r\n" to a.pl as "xa\n" before the dialog's answer b replaces
        // the text.
        row("Yes saves, then opens", false, {"type", "open", "yes"}, {"b"}, "YES", "b", "b\r\n", "b", false, "xa\n");
        // After Yes has saved, cancelling the dialog keeps the prompt up with the flag "OPEN",
        // although a.pl on disk already holds the edit.
        row("Yes saves; open cancelled keeps the prompt", false, {"type", "open", "yes"}, {"cancel"}, "OPEN", "a",
            "xa\r\n", "a", true, "xa\n");
        row("Cancel drops the open", false, {"type", "open", "cancel"}, {}, "NO", "a", "xa\r\n", "a", false);
        row("after a dropped open, Close still asks", false, {"type", "open", "cancel", "close"}, {}, "NO", "a",
            "xa\r\n", "a", true);
        row("after a dropped open, Open still asks", false, {"type", "open", "cancel", "open"}, {}, "OPEN", "a",
            "xa\r\n", "a", true);
        row("after No and a cancelled dialog, Close still asks", false, {"type", "open", "no", "close"}, {"cancel"},
            "NO", "a", "xa\r\n", "a", true);
        row("close, unchanged", false, {"close"}, {}, "YES", "Untitled", "", "Untitled", false);
        row("close while changed asks", false, {"type", "close"}, {}, "NO", "a", "xa\r\n", "a", true);
        row("close, No", false, {"type", "close", "no"}, {}, "YES", "Untitled", "", "Untitled", false);
        row("close, Yes saves", false, {"type", "close", "yes"}, {}, "YES", "Untitled", "", "Untitled", false, "xa\n");
        row("close, Cancel", false, {"type", "close", "cancel"}, {}, "NO", "a", "xa\r\n", "a", false);
        row("save", false, {"type", "save"}, {}, "YES", "a", "xa\r\n", "a", false, "xa\n");
        row("save as", false, {"type", "saveas"}, {"c"}, "YES", "c", "xa\r\n", "c", false);
        row("save as cancelled", false, {"type", "saveas"}, {"cancel"}, "NO", "a", "xa\r\n", "a", false);
        // An untitled script starts empty, so typing gives "x" with no line end; when naming is
        // cancelled, the current file stays "" while the caption still reads "Untitled".
        row("untitled: save asks for a name", true, {"type", "save"}, {"c"}, "YES", "c", "x", "c", false);
        row("untitled: save cancelled", true, {"type", "save"}, {"cancel"}, "NO", "Untitled", "x", "", false);
        row("untitled: close, Yes asks for a name", true, {"type", "close", "yes"}, {"c"}, "YES", "Untitled", "",
            "Untitled", false);
        row("untitled: close, Yes, name cancelled", true, {"type", "close", "yes"}, {"cancel"}, "NO", "Untitled",
            "x", "", true);
        // Choosing a.pl, the file already shown, after No keeps the edited text and the flag "NO"
        // instead of reloading it from disk.
        row("the file already shown is not read again", false, {"type", "open", "no"}, {"a"}, "NO", "a", "xa\r\n",
            "a", false);
    }
    // All dialog answers are queued before the steps run, so a row that queues more answers than
    // its steps consume fails on allAnswersUsed.
    void modifiedFlag()
    {
        QFETCH(bool, untitled);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, answers);
        Editor editor;
        if (!untitled)
            editor.openA();
        const QHash<QString, QString> paths{{"a", editor.a}, {"b", editor.b}, {"c", editor.c}};
        for (const QString &answer : answers)
            editor.fixture.prompts.queueFile(answer == "cancel" ? std::nullopt : std::optional(paths[answer]));

        DocumentController &document = editor.document();
        // A step name not listed here is skipped without effect.
        for (const QString &step : steps) {
            if (step == "type") editor.type("x");
            else if (step == "open") document.openFile();
            else if (step == "close") document.closeScript();
            else if (step == "save") document.save();
            else if (step == "saveas") document.saveAs();
            else if (step == "yes") editor.press("Command3");
            else if (step == "no") editor.press("Command2");
            else if (step == "cancel") editor.press("Command1");
        }
        QVERIFY(editor.fixture.prompts.allAnswersUsed());
        QTEST(editor.flag(), "flag");
        QFETCH(QString, caption);
        // Keys a, b and c map to full paths, and value(caption, caption) passes any other expected
        // string, such as "Untitled" or "", through unchanged.
        QCOMPARE(editor.caption(), paths.value(caption, caption));
        QTEST(editor.text()->text(), "text");
        QFETCH(QString, currentFile);
        QCOMPARE(editor.window.currentFile(), paths.value(currentFile, currentFile));
        QTEST(editor.prompt()->isVisible(), "promptShown");
        QTEST(readBytes(editor.a), "diskA");
    }

    // InitDir holds a.pl, so the open request starts in its folder, and the process's current
    // directory is moved there too. The current directory is compared in canonical form against
    // the temporary folder.
    void dialogsGetTheRememberedFolderAndTheFilters()
    {
        Editor editor;
        editor.fixture.prompts.queueFile(std::nullopt);
        editor.document().openFile();
        const Prompts::FileRequest request = editor.fixture.prompts.openRequests.at(0);
        QCOMPARE(request.initialDir, editor.scripts.path());
        QCOMPARE(QDir::currentPath(), QDir(editor.scripts.path()).canonicalPath());
        QCOMPARE(request.filters, scriptFilters());
        // The fifth filter, index 4, is preselected, and its pattern string is checked literally.
        QCOMPARE(request.selectedFilter, 4);
        QCOMPARE(request.filters.at(4).patterns, QStringLiteral("*.pl;*.cgi;*lib"));
    }

    // Opening b.pl with nothing changed stores its full path as InitDir, makes it the first recent
    // entry and the text of mnuRec1, and leaves txtStart at 0.
    void openRemembersThePathAndPushesItToRecent()
    {
        Editor editor;
        editor.fixture.prompts.queueFile(editor.b);
        editor.document().openFile();
        QCOMPARE(editor.fixture.store.read("Options", "InitDir"), editor.b);
        QCOMPARE(editor.window.document().recentFiles().entries()[0], editor.b);
        QCOMPARE(editor.window.action("mnuRec1")->text(), editor.b);
        QCOMPARE(editor.window.state.txtStart, 0);
    }

    // Both a stored value with no slash and a folder that no longer exists make the dialog start
    // at the home folder. The stored InitDir is not rewritten, and a cancelled dialog leaves the
    // flag "YES".
    void unreadableFolderStartsAtHome_data()
    {
        QTest::addColumn<QString>("initDir");
        QTest::newRow("never written") << "1";
        QTest::newRow("folder gone") << "/no/such/folder/x.pl";
    }
    void unreadableFolderStartsAtHome()
    {
        QFETCH(QString, initDir);
        Editor editor;
        editor.fixture.store.write("Options", "InitDir", initDir);
        editor.fixture.prompts.queueFile(std::nullopt);
        editor.document().openFile();
        QCOMPARE(editor.fixture.prompts.openRequests.at(0).initialDir, QDir::homePath());
        QCOMPARE(QDir::currentPath(), QDir(QDir::homePath()).canonicalPath());
        QCOMPARE(editor.fixture.store.read("Options", "InitDir"), initDir);
        QCOMPARE(editor.flag(), QStringLiteral("YES"));
    }

    // The rows fix folderOfPath's rules. It returns the part before the last slash, "" for a
    // script at the root and "/" for the root itself. A trailing slash is dropped, "NO PATH" is
    // returned when there is no slash, and "/" when the fourth character is a star.
    void folderOfPathRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("script") << "/home/u/perl/test.pl" << "/home/u/perl";
        QTest::newRow("script at the root") << "/test.pl" << "";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("folder ending in a slash") << "/opt/velmora/" << "/opt/velmora";
        QTest::newRow("no slash") << "1" << "NO PATH";
        QTest::newRow("empty") << "" << "NO PATH";
        QTest::newRow("fourth character a star") << "/ab*/x.pl" << "/";
        QTest::newRow("colon kept") << "/home/u/a:b/x.pl" << "/home/u/a:b";
    }
    void folderOfPathRules()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(folderOfPath(path), folder);
    }

    // Covers both line-end styles in UTF-8 and single-byte text, plus an empty file and a trailing
    // blank line; each must survive a load and save unchanged.
    void openAndSaveUnchangedIsByteExact_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8, LF") << QByteArray("my $s = \"caf\xc3\xa9\";\nprint $s;\n");
        QTest::newRow("UTF-8, CR LF") << QByteArray("print \"\xe2\x98\x83\";\r\nexit;\r\n");
        QTest::newRow("Latin-1, LF") << QByteArray("# caf\xe9\nprint 1;\n");
        QTest::newRow("Latin-1, CR LF") << QByteArray("# \xe9t\xe9\r\nprint 1;\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank last line") << QByteArray("print 1;\n\n");
    }
    void openAndSaveUnchangedIsByteExact()
    {
        QFETCH(QByteArray, bytes);
        Editor editor;
        writeBytes(editor.c, bytes);
        editor.document().loadEditorFile(editor.c);
        // Save writes even with no edit, so an unchanged load must round-trip to the exact bytes.
        editor.document().save();
        QCOMPARE(readBytes(editor.c), bytes);
        // And again: saving never grows the file.
        editor.document().save();
        QCOMPARE(readBytes(editor.c), bytes);
    }

    // Only the missing final line end is added, in the file's own CR LF style: "exit;" becomes
    // "exit;\r\n", and the earlier "\r\n" stays as it was.
    void saveAddsOnlyAMissingFinalLineEnd()
    {
        Editor editor;
        writeBytes(editor.c, "print 1;\r\nexit;");
        editor.document().loadEditorFile(editor.c);
        editor.document().save();
        QCOMPARE(readBytes(editor.c), QByteArray("print 1;\r\nexit;\r\n"));
    }

    // Text set directly into an untitled script is saved through the queued answer c.pl. Its CR LF
    // becomes "\n" and a final "\n" is added.
    void newScriptsAreUtf8WithLf()
    {
        Editor editor;
        editor.text()->setText(QString::fromUtf8("print \"\xc3\xa9\";\r\nexit;"));
        editor.fixture.prompts.queueFile(editor.c);
        editor.document().save();
        QCOMPARE(readBytes(editor.c), QByteArray("print \"\xc3\xa9\";\nexit;\n"));
    }

    // A script whose folder is replaced by a file cannot be written, even by root.
    static void makeUnwritable(const QString &folder)
    {
        QVERIFY(QDir(folder).removeRecursively());
        writeBytes(folder, "not a folder");
    }

    // Each way of leaving or replacing the text after a failed write: the changes stay, and
    // nothing discards them without asking.
    void failedSaveNeverCountsAsSaved_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("File > Save") << "save";
        QTest::newRow("toolbar Save") << "image9";
        QTest::newRow("Close, Yes") << "close-yes";
        QTest::newRow("Exit, Yes") << "exit-yes";
        QTest::newRow("Open, Yes") << "open-yes";
    }
    // Every entry must end in exactly one error message, set up beforehand with expectMessage.
    // Afterwards the edited text, name and caption stay unchanged, the flag stays "NO" and ended
    // is never emitted.
    void failedSaveNeverCountsAsSaved()
    {
        QFETCH(QString, step);
        Editor editor;
        editor.window.show();
        const QString folder = editor.scripts.filePath(QStringLiteral("cgi"));
        QVERIFY(QDir().mkpath(folder));
        const QString script = folder + QStringLiteral("/s.pl");
        writeBytes(script, "s\n");
        editor.document().loadEditorFile(script);
        editor.type("x");
        // Made unwritable only after loading and typing, so the load succeeds and only the later
        // write fails.
        makeUnwritable(folder);
        QSignalSpy ended(&editor.window, &EditorWindow::ended);
        editor.fixture.prompts.expectMessage(QStringLiteral("Error occurred while trying to close file, please retry."));

        if (step == "save") {
            QVERIFY(!editor.document().save());
        } else if (step == "image9") {
            editor.window.findChild<QToolButton *>("Image9")->click();
        } else {
            if (step == "close-yes") editor.document().closeScript();
            else if (step == "exit-yes") editor.window.action("mnuFileExit(5)")->trigger();
            else editor.document().openFile();
            // Yes attempts the save; after it fails the prompt must remain, and Cancel then
            // dismisses it without discarding the text.
            editor.press("Command3");
            QVERIFY2(editor.prompt()->isVisible(), "the prompt stays up after a failed write");
            editor.press("Command1");
        }
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QVERIFY(editor.fixture.prompts.messages[0].text.startsWith(
            QStringLiteral("Error occurred while trying to close file, please retry.")));
        QCOMPARE(editor.text()->text(), QStringLiteral("xs\r\n"));
        QCOMPARE(editor.caption(), script);
        QCOMPARE(editor.window.currentFile(), script);
        QCOMPARE(editor.flag(), QStringLiteral("NO"));
        QCOMPARE(ended.count(), 0);

        // Ending now still asks.
        editor.window.action("mnuFileExit(5)")->trigger();
        QVERIFY(editor.prompt()->isVisible());
        QCOMPARE(ended.count(), 0);
    }

    // b.pl is a file, so a path inside it cannot be written. The failed Save As keeps a.pl as the
    // name and caption and records no recent entry for the new path.
    void failedSaveAsKeepsTheOldName()
    {
        Editor editor;
        editor.openA();
        editor.type("x");
        editor.fixture.prompts.queueFile(editor.b + QStringLiteral("/inner.pl"));
        editor.fixture.prompts.expectMessage(QStringLiteral("Error occurred while trying to close file, please retry."));
        editor.document().saveAs();
        QCOMPARE(editor.window.currentFile(), editor.a);
        QCOMPARE(editor.caption(), editor.a);
        QCOMPARE(editor.flag(), QStringLiteral("NO"));
        QVERIFY(!editor.window.document().recentFiles().entries()[0].contains(QStringLiteral("/inner.pl")));
    }

    // File > Save As writes the text under the new name and takes it; File > Close then leaves an
    // untitled, empty script without asking.
    void saveAsAndCloseFromTheFileMenu()
    {
        Editor editor;
        editor.openA();
        editor.type("x");
        editor.fixture.prompts.queueFile(editor.c);
        // The edited text goes to c.pl while a.pl keeps its loaded bytes, and c.pl becomes the
        // current file and caption.
        editor.window.action("mnuFileItem(2)")->trigger();
        QCOMPARE(readBytes(editor.c), QByteArray("xa\n"));
        QCOMPARE(readBytes(editor.a), QByteArray("a\n"));
        QCOMPARE(editor.window.currentFile(), editor.c);
        QCOMPARE(editor.caption(), editor.c);

        editor.window.action("mnuFileItem(3)")->trigger();
        // The prompt may not exist at all, so its pointer is checked before isVisible.
        QVERIFY(!editor.prompt() || !editor.prompt()->isVisible());
        QCOMPARE(editor.text()->text(), QString());
        QCOMPARE(editor.caption(), QStringLiteral("Untitled"));
    }

    // A failed open, from any entry, changes neither the path, the caption nor the text.
    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("recent item") << "recent";
        QTest::newRow("File > Open") << "open";
        QTest::newRow("recent item behind the prompt, No") << "recent-no";
    }
    // Each branch expects the one open error before acting, then the shown script, caption and
    // save target must still be a.pl.
    void failedOpenChangesNothing()
    {
        QFETCH(QString, entry);
        Editor editor;
        editor.openA();
        const QString gone = editor.scripts.filePath(QStringLiteral("gone.pl"));
        const QString cannotOpen = QStringLiteral("Error encountered while trying to open file, please retry.");
        if (entry == "recent") {
            editor.fixture.prompts.expectMessage(cannotOpen);
            editor.document().openPath(gone);
        } else if (entry == "open") {
            editor.fixture.prompts.queueFile(gone);
            editor.fixture.prompts.expectMessage(cannotOpen);
            editor.document().openFile();
        } else {
            // With changed text, openPath shows the save-changes prompt first; No lets the open go
            // ahead, it fails, and the edited text stays for the later save.
            editor.type("x");
            editor.fixture.prompts.expectMessage(cannotOpen);
            editor.document().openPath(gone);
            editor.press("Command2");
        }
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QVERIFY(editor.fixture.prompts.messages[0].text.startsWith(
            QStringLiteral("Error encountered while trying to open file, please retry.")));
        QCOMPARE(editor.window.currentFile(), editor.a);
        QCOMPARE(editor.caption(), editor.a);
        // After a failed open the first recent entry reads "Untitled", not the missing path.
        QCOMPARE(editor.window.document().recentFiles().entries()[0], QStringLiteral("Untitled"));
        // The next save goes to the script that is shown, not to the missing file.
        editor.document().save();
        QVERIFY(!QFile::exists(gone));
        // Only the recent-no row typed into the text, so only there does the save change a.pl.
        QCOMPARE(readBytes(editor.a), entry == "recent-no" ? QByteArray("xa\n") : QByteArray("a\n"));
    }

    void savingOverAFileChangedOnDiskAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<QString>("flag");
        QTest::newRow("Yes overwrites") << QMessageBox::Yes << QByteArray("xa\n") << "YES";
        QTest::newRow("No keeps the other program's text") << QMessageBox::No << QByteArray("other\n") << "NO";
    }
    // a.pl is rewritten behind the editor after it was opened, so Save asks with a message naming
    // the path. Yes writes the edited text and sets "YES"; No leaves the other program's bytes and
    // the flag "NO".
    void savingOverAFileChangedOnDiskAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        Editor editor;
        editor.openA();
        editor.type("x");
        writeBytes(editor.a, "other\n");
        editor.fixture.prompts.queueButton(answer);
        editor.document().save();
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QCOMPARE(editor.fixture.prompts.messages[0].text,
                 QStringLiteral("The file %1 has been changed by another program since it was opened. Overwrite it?")
                     .arg(editor.a));
        QTEST(readBytes(editor.a), "disk");
        QTEST(editor.flag(), "flag");

        // Once written, our own file is ours again: the next save does not ask.
        if (answer == QMessageBox::Yes) {
            editor.type("y");
            editor.document().save();
            QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        }
    }

    // A single-byte script that gains a character its encoding cannot hold: Save asks, and
    // bytes the user did not edit change only when the user chose UTF-8.
    void savingCharactersTheEncodingCannotHoldAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<QString>("flag");
        QTest::newRow("UTF-8") << QMessageBox::Save << QByteArray("\xc4\x80# caf\xc3\xa9\n") << "YES";
        QTest::newRow("Cancel") << QMessageBox::Cancel << QByteArray("# caf\xe9\n") << "NO";
    }
    // The file is loaded as single-byte text, and the inserted character cannot be written in that
    // encoding, so Save asks once. Save in the row writes the whole file as UTF-8, including the
    // untouched text; Cancel leaves the bytes on disk as they were.
    void savingCharactersTheEncodingCannotHoldAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        Editor editor;
        writeBytes(editor.c, "# caf\xe9\n");
        editor.document().loadEditorFile(editor.c);
        editor.type(QString(QChar(0x100)));
        editor.fixture.prompts.queueButton(answer);
        editor.document().save();
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QVERIFY(editor.fixture.prompts.messages[0].text.contains(QStringLiteral("UTF-8")));
        QTEST(readBytes(editor.c), "disk");
        QTEST(editor.flag(), "flag");
    }

    // A rich text (RTF) file read as a script: the hint line says so at once, and the first
    // save over it asks before plain text replaces the RTF; saving under another name leaves
    // the RTF file alone and does not ask.
    void richTextFileAsksBeforeItIsSavedAsPlainText_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: nothing is asked
        QTest::addColumn<bool>("plainOnDisk");
        QTest::newRow("Save, plain text") << "save" << QMessageBox::Save << true;
        QTest::newRow("Save, Cancel") << "save" << QMessageBox::Cancel << false;
        QTest::newRow("Close, Yes, Cancel") << "close yes" << QMessageBox::Cancel << false;
        QTest::newRow("Save As another name") << "saveas" << QMessageBox::NoButton << false;
    }
    // Loading emits hintChanged once, with text naming rich text (RTF). The typed "x" lands before
    // the plain text taken from the RTF, so a write gives "xprint 1;\n". A row with NoButton
    // queues no answer and expects no message.
    void richTextFileAsksBeforeItIsSavedAsPlainText()
    {
        QFETCH(QString, step);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, plainOnDisk);
        Editor editor;
        const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1 print 1;\\par}";
        writeBytes(editor.c, rtf);
        QSignalSpy hints(&editor.window, &EditorWindow::hintChanged);
        QVERIFY(editor.document().loadEditorFile(editor.c));
        QCOMPARE(hints.size(), 1);
        QVERIFY2(hints.first().first().toString().contains(QStringLiteral("rich text (RTF)")),
                 qPrintable(hints.first().first().toString()));
        editor.type("x");

        if (answer != QMessageBox::NoButton)
            editor.fixture.prompts.queueButton(answer);
        if (step == "save") {
            QCOMPARE(editor.document().save(), plainOnDisk);
        } else if (step == "saveas") {
            editor.fixture.prompts.queueFile(editor.b);
            editor.document().saveAs();
            QCOMPARE(readBytes(editor.b), QByteArray("xprint 1;\n"));
        } else {
            // Close then Yes reaches the RTF question; Cancel there stops the save, and the
            // save-changes prompt stays up.
            editor.document().closeScript();
            editor.press("Command3");
            QVERIFY(editor.prompt()->isVisible());
        }
        QVERIFY(editor.fixture.prompts.allAnswersUsed());
        QCOMPARE(editor.fixture.prompts.messages.size(), answer == QMessageBox::NoButton ? 0 : 1);
        if (answer != QMessageBox::NoButton) {
            const Prompts::Message asked = editor.fixture.prompts.messages.first();
            QVERIFY2(asked.text.contains(editor.c) && asked.text.contains(QStringLiteral("plain text")),
                     qPrintable(asked.text));
            // The question offers only Save and Cancel, and names the file path.
            QCOMPARE(asked.buttons, QMessageBox::Save | QMessageBox::Cancel);
        }
        QCOMPARE(readBytes(editor.c), plainOnDisk ? QByteArray("xprint 1;\n") : rtf);
        QCOMPARE(editor.flag(), QString::fromLatin1(plainOnDisk || step == "saveas" ? "YES" : "NO"));

        // Plain text now, or another file: the next save asks nothing.
        if (plainOnDisk || step == "saveas") {
            editor.type("y");
            QVERIFY(editor.document().save());
            QCOMPARE(editor.fixture.prompts.messages.size(), plainOnDisk ? 1 : 0);
        }
    }

    // A command-line path that does not exist opens silently under that name. The first Save
    // therefore writes there directly, with no dialog and no message.
    void aScriptNamedOnTheCommandLineThatDoesNotExistIsCreatedBySave()
    {
        Editor editor;
        editor.document().openFromCommandLine(editor.c);
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        QCOMPARE(editor.caption(), editor.c);
        editor.type("print 1;");
        QVERIFY(editor.document().save());
        QVERIFY(editor.fixture.prompts.saveRequests.isEmpty());
        QCOMPARE(readBytes(editor.c), QByteArray("print 1;\n"));
    }

    // Image9 on an untitled script asks for a name. A cancelled dialog shows no message, and only
    // the click that really saves reports "File Has Been Saved to Disk".
    void saveButtonSaysSavedOnlyWhenItWas()
    {
        Editor editor;
        editor.type("x");
        auto *image9 = editor.window.findChild<QToolButton *>("Image9");
        editor.fixture.prompts.queueFile(std::nullopt);
        image9->click();
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        editor.fixture.prompts.queueFile(editor.c);
        image9->click();
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QCOMPARE(editor.fixture.prompts.messages[0].text, QStringLiteral("File Has Been Saved to Disk"));
    }

    // mnuNewB and Image10 each start a process through the launcher double. Once the double
    // reports failure, the error message includes the command line it tried.
    void newStartsAnotherEditor()
    {
        Editor editor;
        editor.window.action("mnuNewB")->trigger();
        editor.window.findChild<QToolButton *>("Image10")->click();
        QCOMPARE(editor.fixture.launcher.starts.size(), 2);
        QCOMPARE(editor.fixture.launcher.starts[0].commandLine, QStringLiteral("ondrel"));
        QCOMPARE(editor.fixture.launcher.starts[0].state, WindowState::NormalFocus);
        editor.fixture.launcher.succeed = false;
        editor.fixture.prompts.expectMessage(QStringLiteral("A new editor could not be started from"));
        editor.window.action("mnuNewB")->trigger();
        QCOMPARE(editor.fixture.prompts.messages.size(), 1);
        QVERIFY(editor.fixture.prompts.messages[0].text.contains(QStringLiteral("ondrel")));
    }

    // Ending the program with unsaved changes asks first.
    void endingAsks_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QByteArray>("diskA");
        QTest::newRow("unchanged ends at once") << false << QString() << true << QByteArray("a\n");
        QTest::newRow("Cancel keeps the editor") << true << "Command1" << false << QByteArray("a\n");
        QTest::newRow("No ends without saving") << true << "Command2" << true << QByteArray("a\n");
        QTest::newRow("Yes saves and ends") << true << "Command3" << true << QByteArray("xa\n");
    }
    // With unchanged text, exit ends at once; with changes the prompt decides. The ended signal
    // fires exactly once when the program ends, and the window is hidden exactly then.
    void endingAsks()
    {
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        Editor editor;
        editor.window.show();
        editor.openA();
        if (changed)
            editor.type("x");
        QSignalSpy ended(&editor.window, &EditorWindow::ended);
        editor.window.action("mnuFileExit(5)")->trigger();
        QCOMPARE(editor.prompt()->isVisible(), changed);
        if (changed) {
            QCOMPARE(ended.count(), 0);
            editor.press(qPrintable(answer));
        }
        QCOMPARE(ended.count(), ends ? 1 : 0);
        QCOMPARE(editor.window.isVisible(), !ends);
        QTEST(readBytes(editor.a), "diskA");
        // The palette positions are written at every end.
        QCOMPARE(editor.fixture.store.read("Locations", "File Box Left") != QLatin1String("1"), ends);
    }

    // Recent2 is written to the store and reloaded so mnuRec2 names b.pl. With changes, the text
    // stays "xa\r\n" under the prompt until No is pressed. The second trigger, with nothing
    // changed, opens at once and b.pl remains the second entry.
    void recentEntryWithChangesAsksBeforeReplacing()
    {
        Editor editor;
        editor.openA();
        editor.fixture.store.write("Options", "Recent2", editor.b);
        editor.window.document().recentFiles().load();
        editor.type("x");
        editor.window.action("mnuRec2")->trigger();
        QVERIFY(editor.prompt()->isVisible());
        QCOMPARE(editor.text()->text(), QStringLiteral("xa\r\n"));
        editor.press("Command2");
        QCOMPARE(editor.text()->text(), QStringLiteral("b\r\n"));
        QCOMPARE(editor.window.currentFile(), editor.b);
        QCOMPARE(editor.flag(), QStringLiteral("YES"));

        // Without changes it opens at once, and the entries keep their order.
        editor.window.action("mnuRec2")->trigger();
        QVERIFY(!editor.prompt()->isVisible());
        QCOMPARE(editor.window.document().recentFiles().entries()[1], editor.b);
    }

    // File > Recent > More... lists, newest first, the paths pushed out of the four entries, and
    // opens the one chosen.
    void recentMoreListsPushedOutPathsAndOpensOne()
    {
        Editor editor;
        QStringList opened;
        for (int n = 1; n <= 6; ++n) {
            opened << editor.scripts.filePath(QStringLiteral("s%1.pl").arg(n));
            writeBytes(opened.last(), QByteArray::number(n) + "\n");
            editor.document().openPath(opened.last());
        }
        QCOMPARE(editor.window.action("mnuRec4")->text(), opened[2]);

        editor.window.action("mnuRecMore")->trigger();
        auto *history = editor.window.findChild<QWidget *>(QStringLiteral("RecentFiles"));
        QVERIFY(history && history->isVisible());
        auto *list = history->findChild<QListWidget *>(QStringLiteral("RecList"));
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        QCOMPARE(listed.mid(0, 2), QStringList({opened[1], opened[0]}));
        QVERIFY2(!listed.contains(opened[2]), qPrintable(listed.join(QLatin1Char('|'))));

        list->item(1)->setSelected(true);
        history->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(editor.window.currentFile(), opened[0]);
        QCOMPARE(editor.text()->text(), QStringLiteral("1\r\n"));
        QCOMPARE(editor.window.action("mnuRec1")->text(), opened[0]);
    }
};

// Supplies main, which creates the application object and runs every test slot of TestDocument.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
