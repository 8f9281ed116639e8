/*
 * Drives the Subroutine Library record editor as a user would: a real EditorWindow over the
 * fixture's test doubles, its SubLib window opened through the menu action, buttons clicked and
 * text typed into named field boxes. Each test first writes a Perl library into the fixture's
 * program folder. It then checks the caption, the messages ScriptedPrompts recorded, and the exact
 * bytes and size of the library file. The cases cover creating and refusing libraries, navigation,
 * when a record is written, adding and deleting, the module builder, field limits, large sparse
 * files and how keyboard shortcuts stay inside the window.
 */
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "ordinaryuser.h"
#include "sublib/libbuildwindow.h"
#include "sublib/routinerecord.h"
#include "sublib/sublibwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <limits>

#include <sys/stat.h>

namespace {
// Only the name and code are set; other fields stay as in a blank record.
RoutineRecord record(const QString &name, const QString &code)
{
    RoutineRecord r;
    r.routineName = RoutineRecord::fixedText(name, RoutineRecord::TextWidth);
    r.code = RoutineRecord::fixedText(code, RoutineRecord::CodeWidth);
    return r;
}

QByteArray library(const QStringList &names)
{
    QByteArray bytes;
    // Each record's code is sub NAME {}, which the tests compare with the code box.
    for (const QString &name : names)
        bytes += record(name, QStringLiteral("sub ") + name + QStringLiteral(" {}")).toBytes();
    return bytes;
}

// The file's first bytes, at most limit of them (all of them for -1).
QByteArray contents(const QString &path, qint64 limit = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A negative limit reads the whole file; a limit lets a huge sparse file be checked by its
    // first records alone.
    return limit < 0 ? file.readAll() : file.read(limit);
}

// The disk space a file takes; less than its length for a sparse file.
qint64 allocatedBytes(const QString &path)
{
    struct stat status;
    // st_blocks counts 512-byte units; -1 means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : -1;
}

// Counts the shortcut events sent to the objects it watches, and keeps them from acting.
class ShortcutCatcher : public QObject {
public:
    QStringList caught;

protected:
    // Returning true keeps the shortcut from acting, so a caught key changes nothing in the
    // editor.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        caught << watched->objectName();
        return true;
    }
};

// A real editor window over the test doubles, with the record editor reached as the user does.
struct Editor {
    EditorFixture fixture;
    // Members are built in declaration order, so the fixture exists before the window takes its
    // context.
    EditorWindow window{fixture.context};

    // The default library's path in the program folder.
    QString perl() const { return fixture.programFolder.filePath(QStringLiteral("Perl")); }
    void writePerl(const QByteArray &bytes)
    {
        QFile file(perl());
        // A failed QVERIFY here returns from writePerl only; the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    SubLibWindow *subLib() const { return window.findChild<SubLibWindow *>(QStringLiteral("SubLib")); }
    LibBuildWindow *builder() const { return window.findChild<LibBuildWindow *>(QStringLiteral("LibBuild")); }
    SubLibWindow *open()
    {
        // Triggering the action is how the user reaches the window; it is then looked up by object
        // name.
        window.action(QStringLiteral("mnuSubLib"))->trigger();
        return subLib();
    }
    // Boxes are found by the object name FieldBoxes(i); the code box, FieldBoxes(6), is a
    // QPlainTextEdit and is reached through code().
    QLineEdit *box(int i) const { return subLib()->findChild<QLineEdit *>(QStringLiteral("FieldBoxes(%1)").arg(i)); }
    QPlainTextEdit *code() const { return subLib()->findChild<QPlainTextEdit *>(QStringLiteral("FieldBoxes(6)")); }
    void click(const char *name) const { subLib()->findChild<QPushButton *>(QLatin1String(name))->click(); }
    void menu(const char *name) const { subLib()->findChild<QAction *>(QLatin1String(name))->trigger(); }
    QString caption() const { return subLib()->windowTitle(); }
    QStringList messages() const
    {
        QStringList texts;
        for (const Prompts::Message &m : fixture.prompts.messages)
            texts << m.text;
        return texts;
    }
    // Types the text as key presses carrying it, which also works for characters no key has.
    void type(QWidget *box, const QString &text) const
    {
        box->setFocus();
        for (const QChar c : text) {
            // Key_unknown with the character as its text lets the box insert any character, even
            // one no key produces, such as one outside Latin-1.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
};

void flushDeletes()
{
    // Closed windows are deleted later; running the pending deletes makes findChild return null
    // for them at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QString CreatePerl = QStringLiteral("The file Perl does not exist. Do you want to create it?");
const QString ClosesMessage = QStringLiteral("The library Perl could not be opened, so the Subroutine Library closes.");
} // namespace

class TestSubLibWindow : public QObject {
    Q_OBJECT
private slots:
    void anEmptyLibraryGetsABlankRecordAtOnce()
    {
        Editor editor;
        // An empty file holds no records.
        editor.writePerl(QByteArray());
        SubLibWindow *subLib = editor.open();
        QVERIFY(subLib && subLib->isVisible());
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
        // Opening it writes one blank record, so the file becomes exactly that record's bytes.
        QCOMPARE(contents(editor.perl()), RoutineRecord().toBytes());
        QVERIFY(editor.messages().isEmpty());
    }

    void aMissingDefaultLibraryIsCreatedAfterAsking()
    {
        Editor editor;
        // OK answers the create question.
        editor.fixture.prompts.queueButton(QMessageBox::Ok);
        editor.open();
        QCOMPARE(editor.messages(), QStringList({CreatePerl}));
        // The new library holds one blank record of 799 bytes.
        QCOMPARE(QFileInfo(editor.perl()).size(), 799);
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
    }

    void cancellingTheCreatePromptClosesTheWindowOnce()
    {
        Editor editor;
        editor.fixture.prompts.queueButton(QMessageBox::Cancel);
        // After the cancelled create question, the close message is expected.
        editor.fixture.prompts.expectMessage(ClosesMessage);
        editor.open();
        // The window closes by deleting itself, which only takes effect once deletes are run.
        flushDeletes();
        QVERIFY(!editor.subLib());
        // Exactly two messages: the window closes once, not once per failed step.
        QCOMPARE(editor.messages(), QStringList({CreatePerl, ClosesMessage}));
        QVERIFY(!QFile::exists(editor.perl()));

        // The next showing loads the window anew and asks again.
        editor.fixture.prompts.queueButton(QMessageBox::Ok);
        // A fresh window is loaded and asks again, this time answered with OK.
        QVERIFY(editor.open());
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
    }

    void anUnwritableFolderClosesTheWindowOnce()
    {
        // Permission bits do not stop root, so the test needs an ordinary user.
        RUN_AS_ORDINARY_USER();
        Editor editor;
        const QString program = editor.fixture.programFolder.path();
        const QString home = editor.fixture.userHome.path();
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
        // Neither the program folder nor home can be written, so no library can be created in
        // either.
        QVERIFY(QFile::setPermissions(program, readOnly) && QFile::setPermissions(home, readOnly));
        // Write permission comes back so the temporary folders can be removed.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(program, readOnly | QFile::WriteOwner);
            QFile::setPermissions(home, readOnly | QFile::WriteOwner);
        });
        editor.fixture.prompts.queueButton(QMessageBox::Ok);
        editor.fixture.prompts.expectMessage(QStringLiteral("That path doesn't exist."));
        editor.fixture.prompts.expectMessage(ClosesMessage);
        editor.open();
        flushDeletes();
        QVERIFY(!editor.subLib());
        // Creation fails after OK with the path message, then the window closes: three messages,
        // in that order.
        QCOMPARE(editor.messages(), QStringList({CreatePerl, QStringLiteral("That path doesn't exist."), ClosesMessage}));
    }

    void navigationStopsAtBothEnds()
    {
        Editor editor;
        editor.writePerl(library({"one", "two", "three"}));
        editor.open();
        editor.click("NextRecord");
        editor.click("NextRecord");
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  3 of  3"));
        QCOMPARE(editor.box(0)->text(), QStringLiteral("three"));
        // A third Next on the last record shows a message and stays on record 3.
        editor.click("NextRecord");
        // The number is padded with a space, as in the caption.
        QCOMPARE(editor.messages(), QStringList({QStringLiteral("There are no records greater than  3.")}));
        QCOMPARE(editor.fixture.prompts.messages.last().title, QStringLiteral("Velmora Editor"));
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  3 of  3"));
        // Three Previous clicks reach record 1 after two; the third is refused.
        for (int i = 0; i < 3; ++i)
            editor.click("PreviousRecord");
        QCOMPARE(editor.messages().last(), QStringLiteral("There are no records less than 1."));
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  3"));
        QCOMPARE(editor.code()->toPlainText(), QStringLiteral("sub one {}"));
    }

    void onlyAChangedRecordIsWritten()
    {
        Editor editor;
        editor.writePerl(library({"one", "two"}));
        // An old modification time shows whether anything is written later.
        const QDateTime old(QDate(2001, 1, 1), QTime(12, 0));
        {
            QFile file(editor.perl());
            // The file is opened only to set its time; the block closes it before the editor opens
            // it.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        editor.open();
        editor.click("NextRecord");
        editor.click("PreviousRecord");
        // Moving away and back without edits, then closing, writes nothing.
        editor.menu("mnuClose");
        QCOMPARE(QFileInfo(editor.perl()).lastModified(), old);
        QCOMPARE(contents(editor.perl()), library({"one", "two"}));

        // showAgain shows the same window, still on record 1.
        editor.subLib()->showAgain();
        editor.type(editor.box(1), QStringLiteral("Ann"));
        editor.click("NextRecord");
        // The edit is stored when the user leaves the record.
        QVERIFY(QFileInfo(editor.perl()).lastModified() != old);
        RoutineRecord expected = record(QStringLiteral("one"), QStringLiteral("sub one {}"));
        expected.authorName = RoutineRecord::fixedText(QStringLiteral("Ann"), RoutineRecord::TextWidth);
        // The first record's bytes now carry the author name Ann.
        QCOMPARE(contents(editor.perl()).left(799), expected.toBytes());
    }

    void aVersionThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("message");
        const QString tooLarge = QStringLiteral("Enter a number less than 32,768");
        const QString range = QStringLiteral("Enter a number from -32,768 to 32,767");
        QTest::newRow("above 32767") << "32768" << tooLarge;
        QTest::newRow("thousands separators") << "40,000" << tooLarge;
        QTest::newRow("below -32768") << "-40000" << range;
        QTest::newRow("below -32768 with separators") << "-40,000" << range;
    }
    void aVersionThatDoesNotFitIsRefused()
    {
        QFETCH(QString, version);
        QFETCH(QString, message);
        Editor editor;
        editor.writePerl(library({"one", "two"}));
        editor.open();
        // Box 2 is the version box.
        editor.type(editor.box(2), version);
        // Leaving the record checks the version first; on refusal the record is neither stored nor
        // left.
        editor.click("NextRecord");
        QCOMPARE(editor.messages(), QStringList({message}));
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  2"));
        QCOMPARE(contents(editor.perl()), library({"one", "two"}));

        // Leaving the box for another one is refused the same way, once.
        editor.subLib()->activateWindow();
        // Focus events reach the boxes only while their window is active, so the test waits until
        // it is.
        QVERIFY(QTest::qWaitForWindowActive(editor.subLib()));
        editor.box(2)->setFocus();
        editor.box(3)->setFocus();
        // The refusal shows once more and focus goes back to the version box.
        QTRY_COMPARE(editor.messages().size(), 2);
        QTRY_VERIFY(editor.box(2)->hasFocus());
        // The check a focus move queues has run once a call queued after it has.
        bool queuedCallRan = false;
        QTimer::singleShot(0, editor.subLib(), [&queuedCallRan] { queuedCallRan = true; });
        QTRY_VERIFY(queuedCallRan);
        // Still two: putting focus back on box 2 did not raise another refusal.
        QCOMPARE(editor.messages().size(), 2);

        // A fitting version lets the move go through and is stored in record 1.
        editor.box(2)->setText(QStringLiteral("7"));
        editor.click("NextRecord");
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  2 of  2"));
        QCOMPARE(RoutineRecord::fromBytes(contents(editor.perl()).constData()).version, qint16(7));
    }

    void addingStoresFirstThenAppendsABlankRecord()
    {
        Editor editor;
        editor.writePerl(library({"one", "two"}));
        editor.open();
        // Box 3 is the description box, as the stored bytes below show.
        editor.type(editor.box(3), QStringLiteral("first"));
        // Adding stores the current record's edit, then appends a blank record and shows it.
        editor.click("AddRecord");
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  3 of  3"));
        QCOMPARE(editor.box(0)->text(), QString());
        const QByteArray bytes = contents(editor.perl());
        // Three records of 799 bytes, the last one blank.
        QCOMPARE(bytes.size(), 3 * 799);
        QCOMPARE(bytes.mid(2 * 799), RoutineRecord().toBytes());
        QCOMPARE(RoutineRecord::textOf(RoutineRecord::fromBytes(bytes.constData()).description).trimmed(),
                 QStringLiteral("first"));
    }

    void deletingRecordThreeOfFive()
    {
        Editor editor;
        editor.writePerl(library({"r1", "r2", "r3", "r4", "r5"}));
        editor.open();
        editor.click("NextRecord");
        editor.click("NextRecord");
        // This edit is on the record about to be deleted, so it is dropped, not stored.
        editor.type(editor.box(1), QStringLiteral("not stored"));
        // Deleting from the menu asks nothing while other records remain.
        editor.menu("MnuDeleteRecord");
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  3 of  4"));
        // The record after the deleted one takes its place at position 3.
        QCOMPARE(editor.box(0)->text(), QStringLiteral("r4"));
        // 4 * 799 = 3196 bytes.
        QCOMPARE(QFileInfo(editor.perl()).size(), 3196);
        QCOMPARE(contents(editor.perl()), library({"r1", "r2", "r4", "r5"}));
        QVERIFY(editor.messages().isEmpty());
    }

    void deletingTheOnlyRecordDeletesTheFile()
    {
        Editor editor;
        editor.writePerl(library({"only"}));
        editor.open();
        // Deleting the last record asks first; Cancel keeps both the file and the window.
        editor.fixture.prompts.queueButton(QMessageBox::Cancel);
        editor.click("DeleteRecord");
        QCOMPARE(contents(editor.perl()), library({"only"}));
        QVERIFY(editor.subLib()->isVisible());
        const Prompts::Message asked = editor.fixture.prompts.messages.last();
        QCOMPARE(asked.text, QStringLiteral("This is the last record in the file. Deleting it will delete the entire file. "
                                            "Record Editor will also be closed. Choose OK to delete the file."));
        QCOMPARE(asked.title, QStringLiteral("About to delete file!"));
        QCOMPARE(asked.icon, Prompts::Icon::Information);

        editor.fixture.prompts.queueButton(QMessageBox::Ok);
        // OK removes the file and the window.
        editor.click("DeleteRecord");
        flushDeletes();
        QVERIFY(!QFile::exists(editor.perl()));
        QVERIFY(!editor.subLib());
    }

    void fileOpenTakesAnUpperCaseNameAndRefusesIllegalOnes()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.open();
        ScriptedPrompts &prompts = editor.fixture.prompts;
        // The inner space makes the name illegal; the empty text queued next answers the second
        // prompt and ends the asking.
        prompts.queueText(QStringLiteral(" my lib "));
        prompts.expectMessage(QStringLiteral("That filename is illegal."));
        prompts.queueText(QString());
        editor.menu("mnuOpen");
        QCOMPARE(editor.messages(), QStringList({QStringLiteral("That filename is illegal.")}));
        // The name prompt was shown twice: after the refusal it asks again.
        QCOMPARE(prompts.textPrompts.size(), 2);
        QCOMPARE(prompts.textPrompts.first(), QStringLiteral("Enter the name of a file to create or open."));
        // The open library is still Perl.
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));

        // Blanks around the name are dropped and the name is upper-cased, so mylib opens MYLIB.
        prompts.queueText(QStringLiteral("  mylib "));
        prompts.queueButton(QMessageBox::Ok);
        editor.menu("mnuOpen");
        QCOMPARE(editor.messages().last(), QStringLiteral("The file MYLIB does not exist. Do you want to create it?"));
        QCOMPARE(editor.caption(), QStringLiteral("MYLIB: Record  1 of  1"));
        // MYLIB is created in the program folder with one blank record.
        QCOMPARE(QFileInfo(editor.fixture.programFolder.filePath(QStringLiteral("MYLIB"))).size(), 799);

        // "Open Library" goes back to the default library.
        editor.click("OpenFile");
        // The caption shows Perl again, at its first record.
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
    }

    void buildingTwoRecordsGivesTheExactModule()
    {
        Editor editor;
        // The codes A and "  B  " appear in the module as AB, so blanks around each code are
        // dropped.
        QByteArray bytes = record(QStringLiteral("a"), QStringLiteral("A")).toBytes();
        bytes += record(QStringLiteral("b"), QStringLiteral("  B  ")).toBytes();
        editor.writePerl(bytes);
        editor.open();
        editor.menu("mnuBuild");
        // Lines end with CR LF, and the module ends with 1; and no final break.
        const QString module = QStringLiteral("#!/usr/bin/perl\r\n# Library\r\n#\r\nAB\r\n\r\n\r\n"
                                              "# This Statement Is For PERL to reconize the library\r\n1;");
        QCOMPARE(editor.builder()->text().text(), module);
        QVERIFY(editor.builder()->isVisible());
        // Building hides the record editor and shows the builder; the record position is kept.
        QVERIFY(!editor.subLib()->isVisible());
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  2 of  2"));

        // A second build: its routines go where the first left the caret, its header before all.
        editor.subLib()->showAgain();
        editor.menu("mnuBuild");
        const QString header = QStringLiteral("#!/usr/bin/perl\r\n# Library\r\n#\r\n");
        const QString closing = QStringLiteral("\r\n\r\n\r\n# This Statement Is For PERL to reconize the library\r\n1;");
        // The second header comes before everything; the second set of routines and its closing
        // follow the first, at the end where the caret was left.
        QCOMPARE(editor.builder()->text().text(), header + header + QStringLiteral("AB") + closing
                                                      + QStringLiteral("AB") + closing);
    }

    void insertRoutineAndImportReplaceTheEditorsSelection()
    {
        Editor editor;
        editor.writePerl(record(QStringLiteral("a"), QStringLiteral("sub a {\r\n}")).toBytes());
        RichTextControl &text = editor.window.textControl();
        text.setText(QStringLiteral("x SEL y"));
        // Selects SEL, characters 2 to 4.
        text.setSelStart(2);
        text.setSelLength(3);
        editor.open();
        // The button named asd puts the current record's code in place of the editor's selection.
        editor.click("asd");
        QCOMPARE(text.text(), QStringLiteral("x sub a {\r\n} y"));

        editor.window.action(QStringLiteral("mnuBldr"))->trigger();
        LibBuildWindow *builder = editor.builder();
        QVERIFY(builder && builder->isVisible());
        QCOMPARE(builder->windowTitle(), QStringLiteral("Library/Module Builder"));
        text.setSelStart(0);
        text.setSelLength(1);
        // Importing from an empty builder just removes the selected x.
        builder->findChild<QAction *>(QStringLiteral("mnuImport"))->trigger(); // an empty builder
        QCOMPARE(text.text(), QStringLiteral(" sub a {\r\n} y"));

        builder->text().setText(QStringLiteral("use strict;"));
        // Exit hides the builder but keeps its text for the next showing.
        builder->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
        QVERIFY(!builder->isVisible());
        editor.window.action(QStringLiteral("mnuBldr"))->trigger();
        QCOMPARE(builder->text().text(), QStringLiteral("use strict;"));
        text.setSelStart(0);
        // Each import inserts the builder's text at the caret and leaves the caret after it, so
        // two imports follow each other in order.
        builder->findChild<QAction *>(QStringLiteral("mnuImport"))->trigger();
        builder->findChild<QAction *>(QStringLiteral("mnuImport"))->trigger();
        QCOMPARE(text.text(), QStringLiteral("use strict;use strict; sub a {\r\n} y"));
    }

    void theBuildersMenuOpensTheRecordEditor()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.window.action(QStringLiteral("mnuBldr"))->trigger();
        // The builder's own mnuSubLib action opens the record editor too.
        editor.builder()->findChild<QAction *>(QStringLiteral("mnuSubLib"))->trigger();
        QVERIFY(editor.subLib() && editor.subLib()->isVisible());
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
    }

    void codeBeyondTheFieldIsCutWithANotice()
    {
        Editor editor;
        editor.writePerl(library({"one", "two"}));
        editor.open();
        QPlainTextEdit *code = editor.code();
        code->selectAll();
        // 648 characters and a break fill the 650 bytes, since the break is stored as CR LF; bcdef
        // does not fit.
        code->insertPlainText(QString(648, QLatin1Char('a')) + QStringLiteral("\nbcdef"));
        QCOMPARE(code->toPlainText(), QString(648, QLatin1Char('a')) + QStringLiteral("\n")); // the break takes two
        // The status bar notice names the 650-byte limit.
        QVERIFY(editor.subLib()->statusBar()->currentMessage().contains(QStringLiteral("650")));
        // A full box refuses another character.
        QTest::keyClicks(code, QStringLiteral("z"));
        QCOMPARE(code->toPlainText().size(), 649);

        editor.click("NextRecord");
        const RoutineRecord stored = RoutineRecord::fromBytes(contents(editor.perl()).constData());
        // The stored code ends in CR LF, filling all 650 bytes.
        QCOMPARE(stored.code, QByteArray(648, 'a') + "\r\n");
        // The notice belongs to the record that was cut, not to the next one shown.
        QCOMPARE(editor.subLib()->statusBar()->currentMessage(), QString());
        editor.click("PreviousRecord");
        QCOMPARE(editor.subLib()->statusBar()->currentMessage(), QString());
    }

    void charactersOutsideLatin1AreStoredAsQuestionMarksWithANotice()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.open();
        // € is outside Latin-1, so it is stored as ?.
        editor.type(editor.box(3), QStringLiteral("5 \u20ac"));
        const QString notice = editor.subLib()->statusBar()->currentMessage();
        QVERIFY(notice.contains(QStringLiteral("\"?\"")));
        editor.subLib()->statusBar()->clearMessage();
        editor.type(editor.box(1), QStringLiteral("\u20ac"));
        QCOMPARE(editor.subLib()->statusBar()->currentMessage(), QString()); // told once per record
        editor.click("NextRecord");
        const RoutineRecord stored = RoutineRecord::fromBytes(contents(editor.perl()).constData());
        // The description starts with 5 ? and is then padded.
        QCOMPARE(stored.description.left(4), QByteArray("5 ? "));
    }

    void editsAreStoredWhenTheProgramEnds()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.open();
        editor.type(editor.box(3), QStringLiteral("kept"));
        editor.click("ExitButton"); // "Close Library" leaves the edits in the boxes
        QVERIFY(!editor.subLib()->isVisible());
        // Hiding the window has written nothing yet.
        QCOMPARE(contents(editor.perl()), library({"one"}));
        // Closing the main window stores the pending edit.
        editor.window.close();
        const RoutineRecord stored = RoutineRecord::fromBytes(contents(editor.perl()).constData());
        QCOMPARE(RoutineRecord::textOf(stored.description).trimmed(), QStringLiteral("kept"));
    }

    void aLibraryTooLargeToCountIsRefusedAndNeverRewritten()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        // One record more than an int can count, plus a 10-byte partial record; the resize leaves
        // a sparse hole.
        const qint64 length = (qint64(std::numeric_limits<int>::max()) + 1) * RoutineRecord::Size + 10;
        QVERIFY(QFile::resize(editor.perl(), length)); // sparse: it costs no disk
        editor.fixture.prompts.expectMessage(QStringLiteral("This library holds 2,147,483,648 records"));
        editor.fixture.prompts.expectMessage(ClosesMessage);
        editor.open();
        flushDeletes();
        QVERIFY(!editor.subLib());
        QCOMPARE(editor.messages(),
                 QStringList({QStringLiteral("This library holds 2,147,483,648 records; the Subroutine Library can show "
                                             "at most 2,147,483,647. The file is left as it is."),
                              ClosesMessage}));
        // The file keeps its length, so even the partial record was not cut off.
        QCOMPARE(QFileInfo(editor.perl()).size(), length);
        // Only the first record's bytes are read, not the whole sparse file.
        QCOMPARE(contents(editor.perl(), RoutineRecord::Size), library({"one"}));
    }

    void closingALargeSparseLibraryWritesOnlyTheEditedRecord()
    {
        Editor editor;
        editor.writePerl(library({"one", "two"}));
        // 64 MiB is 67,108,864 bytes: 83,991 whole records with 55 bytes left over.
        const qint64 length = qint64(64) << 20; // ends in part of a record
        QVERIFY(QFile::resize(editor.perl(), length));
        editor.open();
        editor.type(editor.box(1), QStringLiteral("Ann"));
        editor.menu("mnuClose");
        QVERIFY(!editor.subLib()->isVisible());
        QVERIFY(editor.messages().isEmpty());
        // Closing cuts the 55 bytes, leaving 67,108,809.
        QCOMPARE(QFileInfo(editor.perl()).size(), length / RoutineRecord::Size * RoutineRecord::Size);
        // Under 1 MiB allocated shows the hole was never filled: only the edited record was
        // written.
        QVERIFY2(allocatedBytes(editor.perl()) < 1 << 20, qPrintable(QString::number(allocatedBytes(editor.perl()))));
        RoutineRecord expected = record(QStringLiteral("one"), QStringLiteral("sub one {}"));
        expected.authorName = RoutineRecord::fixedText(QStringLiteral("Ann"), RoutineRecord::TextWidth);
        QCOMPARE(contents(editor.perl(), 2 * RoutineRecord::Size), expected.toBytes() + library({"two"}));
    }

    void aLibraryThatCannotBeDeletedStaysOpen()
    {
        RUN_AS_ORDINARY_USER();
        Editor editor;
        editor.writePerl(library({"only"}));
        // The library may be written, but not removed from its folder.
        const QString program = editor.fixture.programFolder.path();
        // The file itself stays writable; only its removal from the folder is denied.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        editor.open();
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));

        editor.fixture.prompts.queueButton(QMessageBox::Ok);
        editor.fixture.prompts.expectMessage(QStringLiteral(" could not be deleted: "));
        // OK answers the last-record question, but deleting the file fails with EACCES.
        editor.click("DeleteRecord");
        flushDeletes();
        QVERIFY(editor.subLib() && editor.subLib()->isVisible());
        const Prompts::Message told = editor.fixture.prompts.messages.last();
        // The message carries the path and the system's text for EACCES.
        QCOMPARE(told.text, QStringLiteral("The file ") + editor.perl()
                                + QStringLiteral(" could not be deleted: ") + qt_error_string(EACCES)
                                + QStringLiteral(". The library stays open."));
        QCOMPARE(told.title, QStringLiteral("File Error"));
        QCOMPARE(contents(editor.perl()), library({"only"}));

        // The library is still open and works.
        editor.type(editor.box(3), QStringLiteral("kept"));
        editor.click("NextRecord");
        // Still 1 of 1: the one record was edited in place.
        QCOMPARE(editor.caption(), QStringLiteral("Perl: Record  1 of  1"));
        const RoutineRecord stored = RoutineRecord::fromBytes(contents(editor.perl()).constData());
        QCOMPARE(RoutineRecord::textOf(stored.description).trimmed(), QStringLiteral("kept"));
    }

    void altKeysOpenTheWindowsOwnMenus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "mnuFile";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "mnuRecord";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "mnuHelp";
    }
    void altKeysOpenTheWindowsOwnMenus()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.window.show(); // its menu bar takes shortcuts only while shown
        editor.open();
        // Key events go to the active window, so the record editor is activated first.
        editor.subLib()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.subLib()));
        QMenu *own = editor.subLib()->findChild<QMenu *>(menu);
        QVERIFY(own);
        // Again and again: the same menu each time.
        for (int i = 0; i < 4; ++i) {
            editor.box(0)->setFocus();
            // Alt plus the mnemonic must open the record editor's own menu, not the main window's.
            QTest::keyClick(editor.box(0), Qt::Key(key), Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QCOMPARE(QApplication::activePopupWidget(), own);
            // Escape closes the menu before the next press.
            QTest::keyClick(own, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
    }

    void theEditorsShortcutsDoNotFireInTheWindow()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.window.show(); // its menu bar takes shortcuts only while shown
        editor.open();
        editor.subLib()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.subLib()));

        // Every shortcut of the editor: its menu bar's Alt-keys and its commands' keys. What
        // reaches the editor is counted and swallowed.
        ShortcutCatcher catcher;
        QList<QKeySequence> keys;
        QMenuBar *editorMenus = editor.window.menuBar();
        // The filter on the menu bar catches its Alt mnemonics.
        editorMenus->installEventFilter(&catcher);
        // QKeySequence::mnemonic gives the Alt+letter marked with & in each menu title.
        for (QAction *menu : editorMenus->actions())
            keys << QKeySequence::mnemonic(menu->text());
        for (QAction *action : editor.window.findChildren<QAction *>()) {
            // Actions whose parent widget lies inside the record editor are its own and may fire;
            // actions without shortcuts have nothing to press.
            if (editor.subLib()->isAncestorOf(qobject_cast<QWidget *>(action->parent())) || action->shortcuts().isEmpty())
                continue;
            action->installEventFilter(&catcher);
            keys << action->shortcuts();
        }
        // F4 must be among the keys, so a list that came out empty or partial cannot pass
        // unnoticed.
        QVERIFY(keys.contains(QKeySequence(Qt::Key_F4)));
        for (const QKeySequence &sequence : std::as_const(keys)) {
            editor.box(0)->setFocus();
            QTest::keySequence(editor.box(0), sequence);
            // A popup opened by one of the record editor's own keys is closed, so the next key
            // reaches the box again.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            QVERIFY2(catcher.caught.isEmpty(), qPrintable(sequence.toString() + QStringLiteral(" reached the editor")));
        }
    }

    void aboutShowsTheWelcomeWindow()
    {
        Editor editor;
        editor.writePerl(library({"one"}));
        editor.open();
        editor.menu("mnuAbout");
        // The welcome window is found as a child of the main window named startup.
        QWidget *welcome = editor.window.findChild<QWidget *>(QStringLiteral("startup"));
        QVERIFY(welcome && welcome->isVisible());
    }
};

QTEST_MAIN(TestSubLibWindow)
#include "tst_sublibwindow.moc"
