/*
 * Tests the keeping and restoring of recovery copies of unsaved text. The Editor helper builds an
 * EditorWindow over an EditorFixture with two scripts on disk; its RecoveryKeeper writes a copy of
 * the text into a per-user RecoveryFolder. Tests type, ask for a copy, and follow it through save,
 * close, open and shutdown. Other tests write copies by hand with RecoveryHeader and RecoveryCopy,
 * then restore them directly, through the command-line switch or through Startup's offer window.
 * The last checks that a damaged copy is reported once and set aside.
 */
#include "app/commandlineswitch.h"
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "app/recoverykeeper.h"
#include "app/savechangesprompt.h"
#include "app/startup.h"
#include "document/recentfiles.h"
#include "document/recoveryfolder.h"
#include "document/richtextcontrol.h"
#include "closewindows.h"
#include "editorfixture.h"
#include "endedpid.h"
#include "ordinaryuser.h"
#include "platform/commandline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Returns a marker text instead of failing when the file cannot be opened, so a comparison with
// the expected bytes fails showing that marker.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the file's contents. QVERIFY2 here returns only from this helper, while the calling
// test is still marked failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// Finds a shown top-level widget by object name; a hidden one with the same name is skipped, so
// after a window closes this returns null.
QWidget *visibleWindow(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// An editor window over the test doubles with a script a.pl (Windows-1252, CR LF) on disk.
struct Editor {
    EditorFixture fixture;
    QTemporaryDir scripts;
    // Built after fixture and scripts by declaration order, so the window gets a ready context.
    std::unique_ptr<EditorWindow> window = std::make_unique<EditorWindow>(fixture.context);
    QString a = scripts.filePath(QStringLiteral("a.pl"));
    QString b = scripts.filePath(QStringLiteral("b.pl"));
    // A second view of the per-user folder that the keeper writes into, used by the tests to find
    // and plant copies.
    RecoveryFolder folder{fixture.context.services.userFolders};

    Editor()
    {
        // These bytes make a.pl a Windows-1252 file with CR LF line ends, the format the copy's
        // header is later checked for.
        writeBytes(a, "caf\xe9\r\n");
        writeBytes(b, "b\n");
        fixture.store.write("Options", "InitDir", a);
    }
    RichTextControl &text() const { return window->textControl(); }
    DocumentController &document() { return window->document(); }
    RecoveryKeeper &keeper() { return window->recovery(); }
    // Appends at the end by moving the selection start there and replacing the empty selection.
    void type(const QString &characters)
    {
        text().setSelStart(text().textLength());
        text().setSelText(characters);
    }
    // Clicks a button, by object name, on the controller's current prompt; a prompt must be open.
    void press(const char *button)
    {
        document().prompt()->findChild<QAbstractButton *>(QLatin1String(button))->click();
    }
    // A copy of the typed text, on disk before this returns.
    bool copyTaken()
    {
        QSignalSpy written(&keeper(), &RecoveryKeeper::copyWritten);
        keeper().takeCopyNow();
        // copyWritten carries an error text, and an empty one means success; no signal within 5
        // seconds counts as failure.
        return written.wait(5000) && written.first().first().toString().isEmpty();
    }
};

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    // Closes windows a test left open, such as the offer window or restored editors, so none
    // carries into the next test.
    void cleanup() { closeTopLevelWindows(); }

    // The copy names the script and its format and holds the text as the editor has it.
    void copyHoldsTheUnsavedText()
    {
        Editor editor;
        editor.document().loadEditorFile(editor.a);
        // The typed CR LF is kept as typed in the text.
        editor.type(QStringLiteral("ü\r\nx"));
        QVERIFY(editor.copyTaken());
        const RecoveryFolder::Read read = RecoveryFolder::read(editor.keeper().copyPath());
        QVERIFY2(read.contents, qPrintable(read.error));
        // The copy's text is UTF-8 even though the file is Windows-1252, with line ends as the
        // editor holds them.
        QCOMPARE(read.contents->utf8Text, QByteArray("caf\xc3\xa9\r\n\xc3\xbc\r\nx"));
        const RecoveryHeader &header = read.contents->header;
        QCOMPARE(header.scriptPath, editor.a);
        // The header keeps the file's own format, so a restore can save it back the same way.
        QVERIFY(header.format == (TextFileFormat{TextFileFormat::Encoding::Windows1252, TextFileFormat::LineEnds::CrLf}));
        // diskStamp records the file as it was loaded, for the later check for changes on disk.
        QVERIFY(header.diskStamp == stampOf(editor.a));
        QCOMPARE(header.pid, QCoreApplication::applicationPid());
        // The folder is private to the user.
        QCOMPARE(QFileInfo(editor.folder.path()).permissions().toInt() & 0x0077, 0);
    }

    // A copy only while there are unsaved changes: none before typing, none after a save.
    void noCopyWithoutUnsavedChanges()
    {
        Editor editor;
        editor.document().loadEditorFile(editor.a);
        editor.keeper().takeCopyNow();
        // Processing events gives any queued write the chance to run before the check.
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(editor.keeper().copyPath()));
    }

    // After each step list the copy is gone (the changes were saved or let go) or kept.
    void copyGoesWithTheChanges_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("kept");
        QTest::newRow("save") << QStringList{"save"} << false;
        // The prompt buttons map as Command3 for yes, Command2 for no, and Command1 for anything
        // else, here cancel.
        QTest::newRow("close, No") << QStringList{"close", "no"} << false;
        QTest::newRow("close, Yes saves") << QStringList{"close", "yes"} << false;
        QTest::newRow("close, Cancel") << QStringList{"close", "cancel"} << true;
        QTest::newRow("open, No, another file") << QStringList{"open b", "no"} << false;
        // Cancelling the open dialog after No keeps the changes, so the copy stays.
        QTest::newRow("open, No, dialog cancelled") << QStringList{"open -", "no"} << true;
        QTest::newRow("recent entry, No") << QStringList{"path b", "no"} << false;
        // A path that cannot be read leaves the text in place even after No.
        QTest::newRow("recent entry that cannot be read, No") << QStringList{"path gone", "no"} << true;
        QTest::newRow("empty to untitled") << QStringList{"untitled"} << false;
    }
    void copyGoesWithTheChanges()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, kept);
        Editor editor;
        editor.document().loadEditorFile(editor.a);
        editor.type(QStringLiteral("x"));
        QVERIFY(editor.copyTaken());
        // A further copy under way while the changes go must not bring the file back.
        editor.type(QStringLiteral("y"));
        // The spy is made before the request, so this write's signal is caught even if it fires
        // during the steps.
        QSignalSpy written(&editor.keeper(), &RecoveryKeeper::copyWritten);
        editor.keeper().takeCopyNow();
        if (steps.contains(QStringLiteral("path gone")))
            editor.fixture.prompts.expectMessage(QStringLiteral("Error encountered while trying to open file"));
        for (const QString &step : steps) {
            // The word after the step name is the file: b stands for b.pl, and any other word,
            // such as gone, names a file never created in the scripts folder.
            const QString file = step.section(QLatin1Char(' '), 1);
            const QString path = file == QLatin1String("b") ? editor.b : editor.scripts.filePath(file);
            if (step == QLatin1String("save")) {
                QVERIFY(editor.document().save());
            } else if (step == QLatin1String("close")) {
                editor.document().closeScript();
            } else if (step.startsWith(QLatin1String("open"))) {
                // A - queues a cancelled file dialog.
                editor.fixture.prompts.queueFile(file == QLatin1String("-") ? std::nullopt : std::optional(path));
                editor.document().openFile();
            } else if (step.startsWith(QLatin1String("path"))) {
                editor.document().openPath(path);
            } else if (step == QLatin1String("untitled")) {
                editor.document().emptyToUntitled();
            } else {
                editor.press(step == QLatin1String("yes") ? "Command3" : step == QLatin1String("no") ? "Command2" : "Command1");
            }
        }
        // Once that write is done, the copy is where it stays.
        QVERIFY(!written.isEmpty() || written.wait(5000));
        QCOMPARE(QFile::exists(editor.keeper().copyPath()), kept);
        // The copy and the unsaved flag agree in every row.
        QCOMPARE(editor.document().state().unsavedChanges, kept);
        // Ending the editor normally takes the copy with it.
        const QString copy = editor.keeper().copyPath();
        // Destroying the window ends the editor the normal way.
        editor.window.reset();
        QVERIFY(!QFile::exists(copy));
    }

    // Without waiting for anyone: the copy follows typing once the quiet time has passed.
    void typingLeadsToACopy()
    {
        Editor editor;
        // A second keeper over the same text with its own short RecoveryTiming, an empty hint
        // callback and no parent; nothing calls takeCopyNow, so QTRY polls until the write happens
        // on its own.
        RecoveryKeeper quick(editor.text(), editor.document(), editor.folder, [](const QString &) {}, nullptr,
                             RecoveryTiming{20, 100});
        editor.type(QStringLiteral("typed"));
        QTRY_VERIFY(QFile::exists(quick.copyPath()));
        // right(5) takes the last five bytes of the copy, which must be the typed text.
        QTRY_COMPARE(readBytes(quick.copyPath()).right(5), QByteArray("typed"));
    }

    // A folder that cannot be written: one hint for the whole run, no dialog, typing goes on.
    void unwritableFolderHintsOnce()
    {
        // Permission bits do not stop the superuser, so this check runs as an ordinary user.
        RUN_AS_ORDINARY_USER();
        Editor editor;
        QVERIFY(QDir().mkpath(editor.folder.path()));
        // The owner can read and enter the folder but not write to it, so each copy fails.
        QVERIFY(QFile::setPermissions(editor.folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QSignalSpy hints(editor.window.get(), &EditorWindow::hintChanged);
        // Three failures in a row still give a single hint.
        for (const char *key : {"a", "b", "c"}) {
            editor.type(QLatin1String(key));
            QVERIFY(!editor.copyTaken());
        }
        QCOMPARE(hints.size(), 1);
        const QString hint = hints.first().first().toString();
        QVERIFY2(hint.startsWith(QLatin1String("Unsaved text cannot be kept for recovery: ")), qPrintable(hint));
        QVERIFY2(hint.contains(editor.folder.path()), qPrintable(hint));
        QVERIFY(editor.fixture.prompts.messages.isEmpty());
        // Typing is unaffected: all three keys are in the text.
        QCOMPARE(editor.text().text(), QStringLiteral("abc"));
    }

    // The restored text is unsaved and saves to the original file in its original format; a
    // file changed since the copy's editor knew it is not overwritten without asking.
    void restoreKeepsPathAndFormat_data()
    {
        QTest::addColumn<bool>("changedOnDisk");
        QTest::newRow("file as it was") << false;
        QTest::newRow("file changed since") << true;
    }
    void restoreKeepsPathAndFormat()
    {
        QFETCH(bool, changedOnDisk);
        Editor editor;
        RecoveryHeader header;
        header.scriptPath = editor.a;
        header.format = {TextFileFormat::Encoding::Windows1252, TextFileFormat::LineEnds::CrLf};
        header.diskStamp = stampOf(editor.a);
        // The header is built as if by an editor that has ended, not by this process.
        header.pid = endedPid();
        header.time = QDateTime::currentDateTimeUtc();
        const QByteArray text = "caf\xc3\xa9 \xc3\xbc\r\nx\ry";
        // write returns an error text, empty on success; the .claimed name is the kind of file
        // restore takes.
        QVERIFY(editor.folder.write(QStringLiteral("1-abc.claimed"), RecoveryCopy::fileBytes(header, text)).isEmpty());
        const QString file = editor.folder.filePath(QStringLiteral("1-abc.claimed"));
        if (changedOnDisk) {
            // Rewriting a.pl makes it differ from the stamp in the header, and the queued No
            // answers the overwrite question.
            writeBytes(editor.a, "changed by another program, longer\n");
            editor.fixture.prompts.queueButton(QMessageBox::No);
        }

        // restore returns an empty string on success and an error text otherwise.
        QCOMPARE(editor.keeper().restore(file), QString());
        QCOMPARE(editor.text().text(), QString::fromUtf8("café ü\r\nx\ry")); // a lone CR stays one
        QVERIFY(editor.document().state().unsavedChanges);
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("KOR Velmora: ") + editor.a);
        // The restored file is consumed, and the text now lives in this editor's own copy.
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(editor.keeper().copyPath())); // the copy is this editor's now

        // Save succeeds only when the file was unchanged; after No it returns false and the other
        // program's text stays.
        QCOMPARE(editor.document().save(), !changedOnDisk);
        QCOMPARE(readBytes(editor.a), changedOnDisk ? QByteArray("changed by another program, longer\n")
                                                    : QByteArray("caf\xe9 \xfc\r\nx\ry\r\n"));
        QCOMPARE(editor.fixture.prompts.messages.size(), changedOnDisk ? 1 : 0);
        QVERIFY(editor.fixture.prompts.allAnswersUsed());
    }

    void restoreOfADamagedCopyFails()
    {
        Editor editor;
        // Only the start of a header with no text: restore must fail, name the file and leave it
        // where it is.
        QVERIFY(editor.folder.write(QStringLiteral("1-abc.claimed"), "VELMORA-RECOVERY 1\npath=/x\n").isEmpty());
        const QString file = editor.folder.filePath(QStringLiteral("1-abc.claimed"));
        const QString error = editor.keeper().restore(file);
        QVERIFY2(error.contains(file), qPrintable(error));
        QVERIFY(QFile::exists(file));
        QVERIFY(!editor.document().state().unsavedChanges);
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("start");
        QTest::newRow("recover") << "--recover /s/1-a.claimed" << int(StartSwitch::Recover);
        // The switch without a copy path counts as a script argument, and only the exact
        // lower-case switch means recover.
        QTest::newRow("switch alone is a script") << "--recover " << int(StartSwitch::Script);
        QTest::newRow("other case is a script") << "--RECOVER /x" << int(StartSwitch::Script);
        QTest::newRow("script") << "/s/a.pl" << int(StartSwitch::Script);
        QTest::newRow("nothing") << "" << int(StartSwitch::None);
    }
    void commandLine()
    {
        QFETCH(QString, arguments);
        QFETCH(int, start);
        QCOMPARE(int(classifyArguments(arguments)), start);
        // What the launcher passes on, joined as main() joins the arguments.
        const QString copy = QStringLiteral("/home/a user/.local/state/velmora/recovery/1-a.claimed");
        // The copy path holds a blank, so it must survive quoting and splitting as one word.
        const QStringList words = splitCommandLine(recoverCommandLine(copy));
        // The first word is the program to start, and the rest is what main() would join.
        QCOMPARE(words.first(), QStringLiteral("ondrel"));
        const QString joined = words.mid(1).join(QLatin1Char(' '));
        QCOMPARE(classifyArguments(joined), StartSwitch::Recover);
        QCOMPARE(recoveryCopyArgument(joined), copy);
    }

    // A normal start offers the copies of editors that have ended, once; each button does its
    // part, and an editor started for a copy restores it and offers nothing itself.
    void offeredAtStartup_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("startSucceeds");
        QTest::newRow("Restore") << "cmdRestore" << true;
        QTest::newRow("Restore, no editor starts") << "cmdRestore" << false;
        QTest::newRow("Discard") << "cmdDiscard" << true;
        QTest::newRow("Later") << "cmdLater" << true;
    }
    void offeredAtStartup()
    {
        QFETCH(QString, button);
        QFETCH(bool, startSucceeds);
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        fixture.store.write("Options", "Enhanced Clipboard", "0");
        fixture.launcher.succeed = startSucceeds;
        const RecoveryFolder folder(fixture.context.services.userFolders);
        RecoveryHeader header;
        header.scriptPath = QStringLiteral("Untitled");
        header.pid = endedPid();
        header.time = QDateTime::currentDateTimeUtc();
        // The name marks a live copy, but its pid has ended, so Startup treats the copy as left
        // behind.
        const QString ended = RecoveryCopy::fileName(header.pid, QStringLiteral("abc"), RecoveryCopy::Kind::Live);
        QVERIFY(folder.write(ended, RecoveryCopy::fileBytes(header, "lost text")).isEmpty());

        Startup startup(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(startup.run());
        QWidget *offer = visibleWindow(QStringLiteral("frmRecover"));
        QVERIFY(offer);
        auto *list = offer->findChild<QTreeWidget *>(QStringLiteral("lstCopies"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Untitled"));
        // Offering the copy claims it: the live file is gone, and exactly one .claimed file is
        // there instead.
        QVERIFY(!QFile::exists(folder.filePath(ended)));
        const QStringList claimed = QDir(folder.path()).entryList({QStringLiteral("*.claimed")});
        QCOMPARE(claimed.size(), 1);
        const QString copy = folder.filePath(claimed.first());

        if (!startSucceeds)
            fixture.prompts.expectMessage(QStringLiteral("No editor could be started to restore:"));
        offer->findChild<QAbstractButton *>(button)->click();
        QTRY_VERIFY(!visibleWindow(QStringLiteral("frmRecover")));
        // Only Discard removes the claimed copy; Restore and Later keep it, Restore even when no
        // editor starts.
        QCOMPARE(QFile::exists(copy), button != QLatin1String("cmdDiscard"));
        QCOMPARE(fixture.prompts.messages.size(), startSucceeds ? 0 : 1);
        if (button != QLatin1String("cmdRestore")) {
            QVERIFY(fixture.launcher.starts.isEmpty());
            return;
        }
        QCOMPARE(fixture.launcher.starts.size(), 1);
        // Restore starts a new editor with the recover command line for the claimed copy.
        QCOMPARE(fixture.launcher.starts[0].commandLine, recoverCommandLine(copy));
        if (!startSucceeds)
            return;

        // The editor the launcher started.
        Startup restoring(fixture.context, splitCommandLine(recoverCommandLine(copy)).mid(1).join(QLatin1Char(' ')),
                          [] { return 0.0; });
        QVERIFY(restoring.run());
        EditorWindow *editor = restoring.editor();
        QCOMPARE(editor->textControl().text(), QStringLiteral("lost text"));
        QVERIFY(editor->document().state().unsavedChanges);
        QCOMPARE(editor->windowTitle(), QStringLiteral("KOR Velmora: Untitled"));
        // The claimed copy is taken over by the new editor's own copy.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(QFile::exists(editor->recovery().copyPath()));
        QCOMPARE(fixture.prompts.messages.size(), 0);
    }

    // A copy left by an ended editor that cannot be restored never blocks a start: it is told
    // about once, set aside, and not offered again; with nothing to restore no window opens.
    void damagedCopyIsToldOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: a FIFO
        QTest::newRow("a FIFO named like a copy") << QByteArray();
        // The size field names far more bytes than the four that follow the blank line.
        QTest::newRow("a header that names more text than there is")
            << QByteArray("VELMORA-RECOVERY 1\npath=Untitled\nencoding=utf-8\nline-ends=lf\ndisk=none\npid=7\n"
                          "time=2026-01-01T00:00:00Z\nsize=9223372036854775807\n\ntext");
    }
    void damagedCopyIsToldOnce()
    {
        QFETCH(QByteArray, bytes);
        EditorFixture fixture;
        fixture.skipFirstRunTipsAndWelcome();
        fixture.store.write("Options", "Enhanced Clipboard", "0");
        const RecoveryFolder folder(fixture.context.services.userFolders);
        // Writing a small file creates the folder, so the FIFO can be made inside it.
        QVERIFY(folder.write(QStringLiteral("x"), "x").isEmpty()); // makes the folder
        const QString name = RecoveryCopy::fileName(endedPid(), QStringLiteral("abc"), RecoveryCopy::Kind::Live);
        const QString path = folder.filePath(name);
        if (bytes.isNull())
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeBytes(path, bytes);

        Startup first(fixture.context, QString(), [] { return 0.0; });
        // The warning is expected before the run; its text lists the set-aside name, not the
        // original one.
        fixture.prompts.expectMessage(QStringLiteral("These recovery copies are damaged and cannot be restored:"));
        QVERIFY(first.run());
        QCOMPARE(fixture.prompts.messages.size(), 1);
        const Prompts::Message told = fixture.prompts.messages.first();
        QVERIFY2(told.text.contains(folder.filePath(RecoveryCopy::setAsideName(name))), qPrintable(told.text));
        QCOMPARE(told.icon, Prompts::Icon::Warning);
        QVERIFY(!visibleWindow(QStringLiteral("frmRecover")));
        // The damaged file no longer exists under its name; QFileInfo::exists covers the FIFO too.
        QVERIFY(!QFileInfo::exists(path));

        // A second start finds nothing to tell, so the message count stays at one.
        Startup second(fixture.context, QString(), [] { return 0.0; });
        QVERIFY(second.run());
        QCOMPARE(fixture.prompts.messages.size(), 1);
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
