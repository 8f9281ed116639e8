/*
 * Checks the editor's Tidy and Critique menu items against the perltidy and perlcritic programs,
 * which the test also runs directly to get the expected result. Each test writes a script into a
 * temporary folder, and at times a .perltidyrc or a Perl::Critic profile as well. It opens the
 * script in an Editor and triggers a menu action through Editor::run. It then compares the saved
 * bytes, text, hint line, undo state or line marks with what the tools print. initTestCase must
 * pass first, since it skips everything when a tool is absent.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "document/documentstate.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a failing
// comparison shows that the read failed rather than that the file was empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// A failed open records a test failure naming the path and returns without writing. Permissions
// are applied after the bytes are written, so a read-only file can still be filled. The empty
// default leaves the permissions the file was created with.
void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// What a tool prints on standard output for input, run by the test itself in folder.
QByteArray runTool(const QStringList &command, const QByteArray &input, const QString &folder,
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessEnvironment(environment);
    // The first element is the program and the rest are its arguments, so command must not be
    // empty.
    tool.start(command.first(), command.mid(1));
    tool.write(input);
    // Closing the write channel gives the tool end of file; a filter such as perltidy with -st
    // would otherwise wait for more input until the timeout.
    tool.closeWriteChannel();
    // After 60 seconds a marker is returned instead of output, which then fails the comparison
    // visibly. Only standard output is returned; whatever the tool writes on standard error is
    // dropped.
    if (!tool.waitForFinished(60000))
        return "<tool did not end>";
    return tool.readAllStandardOutput();
}

// The lines of bytes, each with its line end.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Splits after each '\n' only, so CR LF lines keep both bytes and joining the list rebuilds
    // the input exactly. Example: "a\r\nb" gives "a\r\n" and "b"; "a\n" gives just "a\n" with no
    // empty line after it; empty input gives an empty list.
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(start, next - start);
        start = next;
    }
    return lines;
}

// Selects lines first .. first + count - 1 (from 0) of the control, from the start of the first
// into the middle of the last, as a user's selection usually is.
void selectLines(RichTextControl &text, int first, int count)
{
    // Offsets add 2 per line because the control's text uses CR LF, as the tests' comparisons with
    // "\r\n" show. Example: lines "ab", "cde", "fghi" with first 1 and count 2 give start 4 and
    // end 4 + 5 + 4/2 + 1 = 12, selecting "cde\r\nfgh", which stops inside the last line.
    const QStringList lines = text.text().split(QStringLiteral("\r\n"));
    int start = 0;
    for (int i = 0; i < first; ++i)
        start += int(lines[i].size()) + 2;
    int end = start;
    for (int i = first; i < first + count - 1; ++i)
        end += int(lines[i].size()) + 2;
    // The +1 keeps at least one character of the last line selected even when that line has only
    // one character.
    end += int(lines[first + count - 1].size()) / 2 + 1;
    text.setSelStart(start);
    text.setSelLength(end - start);
}

// Owns one editor window built over an EditorFixture; the destructor deletes the window while the
// fixture is still alive, since members are destroyed only after the destructor body.
struct Editor {
    EditorFixture fixture;
    EditorWindow *window;
    Editor()
    {
        fixture.skipFirstRunTipsAndWelcome();
        window = new EditorWindow(fixture.context);
    }
    ~Editor() { delete window; }
    RichTextControl &text() const { return window->textControl(); }
    // Runs a menu item and waits for the tool's last word in the hint line.
    bool run(const char *item, const QString &hintStart)
    {
        window->action(QLatin1String(item))->trigger();
        // Polls until the busy pointer is gone and the hint starts with the tool's prefix, or
        // until 60 seconds pass, when it returns false. Requiring both keeps a hint left by an
        // earlier run of the same tool from ending the wait while the pointer still shows.
        return QTest::qWaitFor([&] { return !text().busyPointer() && window->hint().startsWith(hintStart); }, 60000);
    }
    QList<int> markedLines(TextMarks::Kind kind) const
    {
        // Lines are counted from 0 and tested with a bit mask, so a line carrying several kinds is
        // listed for each of them. The result is ascending, matching the sorted lists the tests
        // expect.
        QList<int> lines;
        for (int line = 0; line < text().lineCount(); ++line) {
            if (text().marks().kindsAt(line) & kind)
                lines << line;
        }
        return lines;
    }
};

// A Perl script written with almost no spaces, so perltidy changes it; its third line holds a
// non-ASCII word in UTF-8 that the Windows-1252 row replaces.
const QByteArray Messy = "use strict;\n"
                         "my %h=(a=>1,bb=>2);\n"
                         "for my $k(sort keys %h){print \"$k=$h{$k} caf\xc3\xa9\\n\";if($k eq 'a'){print 1}}\n"
                         "sub f{my($x,$y)=@_;return $x+$y}\n"
                         "print f(1,2),\"\\n\";\n";

// A script that perltidy cannot parse: a brace too many on line 3.
const QByteArray Unbalanced = "sub f {\n  return 1 }\n}\nmy $y = 2;\n";

} // namespace

class TestTidyTools : public QObject {
    Q_OBJECT
private slots:
    // QSKIP in initTestCase skips every test of the class, so a machine missing any of the three
    // programs runs none of them.
    void initTestCase()
    {
        for (const char *tool : {"perl", "perltidy", "perlcritic"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        }
    }

    // The saved script holds what perltidy makes of the same bytes, in the same folder, with the
    // lines around a selection as they were.
    void tidyEqualsPerltidy_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("perltidyrc");
        QTest::addColumn<QString>("rcPlace");   // "script" or "home" folder
        QTest::addColumn<int>("selFirst");      // -1: no selection
        QTest::addColumn<int>("selCount");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("readOnly");
        // Variants of Messy: CR LF line ends, the non-ASCII word in single-byte form, and the
        // final "\n" removed by chop.
        QByteArray crLf = Messy;
        crLf.replace("\n", "\r\n");
        QByteArray windows1252 = Messy;
        windows1252.replace("caf\xc3\xa9", "caf\xe9 \x80"); // é and the euro sign, one byte each
        QByteArray noFinalLineEnd = Messy;
        noFinalLineEnd.chop(1);

        // An empty perltidyrc means no .perltidyrc is written and rcPlace is not used; selFirst
        // and selCount count lines from 0.
        QTest::newRow("whole script") << Messy << QByteArray() << "" << -1 << 0 << false << false;
        QTest::newRow("selected lines") << Messy << QByteArray() << "" << 1 << 2 << false << false;
        QTest::newRow("CR LF script") << crLf << QByteArray() << "" << -1 << 0 << false << false;
        QTest::newRow("CR LF, selected lines") << crLf << QByteArray() << "" << 2 << 2 << false << false;
        QTest::newRow("Windows-1252 script") << windows1252 << QByteArray() << "" << -1 << 0 << false << false;
        QTest::newRow(".perltidyrc in the script's folder")
            << Messy << QByteArray("-i=2\n-l=40\n-pt=2\n") << "script" << -1 << 0 << false << false;
        QTest::newRow("untitled: .perltidyrc in the home folder")
            << Messy << QByteArray("-i=8\n-ce\n") << "home" << -1 << 0 << true << false;
        QTest::newRow("read-only script") << Messy << QByteArray() << "" << -1 << 0 << false << true;
        QTest::newRow("no final line end") << noFinalLineEnd << QByteArray() << "" << -1 << 0 << false << false;
    }
    void tidyEqualsPerltidy()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, perltidyrc);
        QFETCH(QString, rcPlace);
        QFETCH(int, selFirst);
        QFETCH(int, selCount);
        QFETCH(bool, untitled);
        QFETCH(bool, readOnly);
        QTemporaryDir folder;
        const QString home = QDir::homePath();
        // For untitled rows the file goes in the real home folder, since a script without a path
        // has no folder of its own. It is removed again after each use so it does not outlive the
        // test.
        const QString rcPath = QDir(rcPlace == QLatin1String("home") ? home : folder.path()).filePath(QStringLiteral(".perltidyrc"));
        if (!perltidyrc.isEmpty())
            writeFile(rcPath, perltidyrc);
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        // Read-only rows leave only read permission; the tidy must still succeed, and the result
        // is saved to another file.
        writeFile(path, file, readOnly ? QFile::ReadOwner | QFile::ReadUser : QFile::Permissions());

        Editor editor;
        RichTextControl &text = editor.text();
        // An untitled document gets its text through setText and never has a path.
        if (untitled)
            text.setText(QString::fromUtf8(file));
        else
            QVERIFY(editor.window->document().loadEditorFile(path));
        if (selFirst >= 0)
            selectLines(text, selFirst, selCount);
        QVERIFY2(editor.run("mnuTidy", QStringLiteral("perltidy:")), qPrintable(editor.window->hint()));
        QCOMPARE(editor.window->hint(), QStringLiteral("perltidy: tidied"));

        const QString saved = folder.filePath(QStringLiteral("saved.pl"));
        // Saving to saved.pl leaves script.pl untouched, which also lets a read-only script be
        // checked.
        QVERIFY(editor.window->document().saveEditorFile(saved));
        QFile::remove(rcPath);

        const QList<QByteArray> lines = linesOf(file);
        const int first = selFirst < 0 ? 0 : selFirst;
        const int count = selFirst < 0 ? int(lines.size()) : selCount;
        QByteArray expected = lines.mid(0, first).join();
        if (!perltidyrc.isEmpty())
            writeFile(rcPath, perltidyrc);
        // -st writes to standard output and -se sends errors to standard error. The working
        // directory is where perltidy looks for .perltidyrc first, so it is the script's folder,
        // or home for an untitled script.
        QByteArray tidied = runTool({QStringLiteral("perltidy"), QStringLiteral("-st"), QStringLiteral("-se")},
                                    lines.mid(first, count).join(), untitled ? home : folder.path());
        QFile::remove(rcPath);
        // The script keeps its line ends; perltidy writes LF.
        if (file.contains("\r\n"))
            tidied.replace("\n", "\r\n");
        expected += tidied + lines.mid(first + count).join();
        // Compared byte for byte, so encoding, line ends and a missing final line end in the saved
        // file all count.
        QCOMPARE(readAll(saved), expected);
    }

    // One Ctrl+Z gives back the text as it was before Tidy; the caret stays on its line; a
    // script that is tidy already is not marked changed.
    void undoRestoresAndCaretStays()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        writeFile(path, Messy);
        Editor editor;
        RichTextControl &text = editor.text();
        QVERIFY(editor.window->document().loadEditorFile(path));
        const QString before = text.text();
        text.goToLine(3);
        QVERIFY(editor.run("mnuTidy", QStringLiteral("perltidy:")));
        QVERIFY(text.text() != before);
        QCOMPARE(text.caretLine(), 3);
        QVERIFY(editor.window->document().state().unsavedChanges);

        // Undo is triggered once with no wait, so the whole Tidy must be a single undo step that
        // is already undone at the next comparison.
        editor.window->action(QStringLiteral("mnuUndo"))->trigger();
        QCOMPARE(text.text(), before);

        // The tidy after undo must report "tidied" in full. Saving then clears unsavedChanges so
        // the third run can show that an already tidy script is not marked changed again.
        QVERIFY(editor.run("mnuTidy", QStringLiteral("perltidy: tidied")));
        const QString tidied = text.text();
        QVERIFY(editor.window->document().save());
        QVERIFY(!editor.window->document().state().unsavedChanges);
        QVERIFY(editor.run("mnuTidy", QStringLiteral("perltidy: already tidy")));
        QCOMPARE(text.text(), tidied);
        QVERIFY(!editor.window->document().state().unsavedChanges);
    }

    // When perltidy reports errors the text stays as it was; its messages mark the lines they
    // name (counted in the script, also for a selection), the first one in the hint line.
    void errorsLeaveTheTextAndMark_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("perltidyrc");
        QTest::addColumn<int>("selFirst");
        QTest::addColumn<QList<int>>("marked"); // lines from 0
        QTest::addColumn<QString>("hint");
        // Marked lines count from 0 while perltidy's messages count from 1; only the first message
        // reaches the hint.
        QTest::newRow("a brace too many") << Unbalanced << QByteArray() << -1 << QList<int>{2, 3}
                                          << "perltidy: There is no previous '{' to match a '}' on line 3";
        QTest::newRow("the same in a selection from line 3")
            << QByteArray("my $a = 1;\nmy $b = 2;\n" + Unbalanced) << QByteArray() << 2 << QList<int>{4, 5}
            << "perltidy: There is no previous '{' to match a '}' on line 3";
        QTest::newRow("here-document without its end")
            << QByteArray("my $x = 1;\nprint <<EOF;\nabc\n") << QByteArray() << -1 << QList<int>{2}
            << "perltidy: hit EOF in here document starting at line 2 with target: EOF";
        // The error is in .perltidyrc, not in the script, so no line is marked.
        QTest::newRow(".perltidyrc with an error") << Messy << QByteArray("--badoption\n") << -1 << QList<int>{}
                                                   << "perltidy: Unknown option: badoption";
    }
    void errorsLeaveTheTextAndMark()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, perltidyrc);
        QFETCH(int, selFirst);
        QFETCH(QList<int>, marked);
        QFETCH(QString, hint);
        QTemporaryDir folder;
        if (!perltidyrc.isEmpty())
            writeFile(folder.filePath(QStringLiteral(".perltidyrc")), perltidyrc);
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        writeFile(path, file);
        Editor editor;
        RichTextControl &text = editor.text();
        QVERIFY(editor.window->document().loadEditorFile(path));
        const QByteArray before = text.utf8Text();
        if (selFirst >= 0)
            selectLines(text, selFirst, text.lineCount() - 1 - selFirst);
        QVERIFY2(editor.run("mnuTidy", QStringLiteral("perltidy:")), qPrintable(editor.window->hint()));
        QCOMPARE(editor.window->hint(), hint);
        // utf8Text is compared byte for byte with the text before Tidy, and the document must not
        // be marked changed.
        QCOMPARE(text.utf8Text(), before);
        QVERIFY(!editor.window->document().state().unsavedChanges);
        QCOMPARE(editor.markedLines(TextMarks::Error), marked);
    }

    // The violations perlcritic itself reports are marked on its lines, as warnings naming the
    // policy; F8 walks them; the hint line counts them.
    void critiqueMarksPerlcriticsLines()
    {
        const QByteArray script = "my $x = 1;\nprint \"hi\";\nopen(F, \"x\");\nif ($x) { print 1 }\n";
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        writeFile(path, script);
        // perlcritic reads the script from standard input ("-") and prints one "line:policy" line
        // per violation, with lines from 1. It runs at the lowest severity so many policies apply.
        const QByteArray said = runTool({QStringLiteral("perlcritic"), QStringLiteral("--verbose"),
                                         QStringLiteral("%l:%p\\n"), QStringLiteral("--severity"), QStringLiteral("1"),
                                         QStringLiteral("-")},
                                        script, folder.path());
        QSet<int> lines;
        int count = 0;
        for (const QByteArray &line : linesOf(said)) {
            lines << line.left(line.indexOf(':')).toInt() - 1;
            ++count;
        }
        // Ensures the script really yields several violations at severity 1, so the comparisons
        // below test something.
        QVERIFY(count > 5);

        Editor editor;
        // The severity is set in the preferences before the script is loaded and critiqued.
        editor.fixture.context.preferences().critiqueSeverity = 1;
        RichTextControl &text = editor.text();
        QVERIFY(editor.window->document().loadEditorFile(path));
        QVERIFY(editor.run("mnuCritique", QStringLiteral("Perl::Critic:")));
        QCOMPARE(editor.window->hint(), QStringLiteral("Perl::Critic: %1 violations at severity 1").arg(count));
        QList<int> expected = lines.values();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(editor.markedLines(TextMarks::Warning), expected);
        QCOMPARE(editor.markedLines(TextMarks::Error), QList<int>());

        text.goToLine(0);
        editor.window->action(QStringLiteral("mnuNextError"))->trigger();
        QCOMPARE(text.caretLine(), expected.value(expected.first() == 0 ? 1 : 0));
        QVERIFY2(editor.window->hint().contains(QStringLiteral("Perl::Critic ")), qPrintable(editor.window->hint()));
        // Critique must not change the text; the control holds it with CR LF line ends.
        QCOMPARE(text.utf8Text(), QByteArray(script).replace("\n", "\r\n"));
    }

    // The hint line's count, with the severity of Preferences and the user's profile.
    void critiqueSummary_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("severity");
        QTest::addColumn<QByteArray>("profile"); // PERLCRITIC's file, when not empty
        QTest::addColumn<QString>("hint");
        QTest::newRow("clean") << QByteArray("use strict;\nuse warnings;\nmy $x = 1;\n") << 5 << QByteArray()
                               << "Perl::Critic: source OK";
        QTest::newRow("one violation") << QByteArray("my $x = 1;\n") << 5 << QByteArray()
                                       << "Perl::Critic: 1 violation at severity 5";
        QTest::newRow("PERLCRITIC turns the policy off")
            << QByteArray("my $x = 1;\n") << 5 << QByteArray("[-TestingAndDebugging::RequireUseStrict]\n")
            << "Perl::Critic: source OK";
        QTest::newRow("PERLCRITIC that cannot be read")
            << QByteArray("my $x = 1;\n") << 5 << QByteArray("<directory>")
            << "Perl::Critic: Could not parse profile";
        QTest::newRow("Windows-1252 script") << QByteArray("use strict;\nuse warnings;\nmy $x = \"caf\xe9\";\n") << 5
                                             << QByteArray() << "Perl::Critic: source OK";
    }
    void critiqueSummary()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, severity);
        QFETCH(QByteArray, profile);
        QFETCH(QString, hint);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        writeFile(path, script);
        const QString profilePath = folder.filePath(QStringLiteral("profile"));
        // The "<directory>" row makes a folder named profile, so PERLCRITIC names something that
        // cannot be read as a file.
        if (profile == "<directory>")
            QDir(folder.path()).mkdir(QStringLiteral("profile"));
        else if (!profile.isEmpty())
            writeFile(profilePath, profile);
        if (!profile.isEmpty())
            qputenv("PERLCRITIC", profilePath.toLocal8Bit());
        Editor editor;
        editor.fixture.context.preferences().critiqueSeverity = severity;
        QVERIFY(editor.window->document().loadEditorFile(path));
        // PERLCRITIC is unset before the result is checked, so a failed wait does not leave it set
        // for the rows after.
        const bool ended = editor.run("mnuCritique", QStringLiteral("Perl::Critic:"));
        qunsetenv("PERLCRITIC");
        QVERIFY(ended);
        // startsWith is used because the hint may go on after the expected words.
        QVERIFY2(editor.window->hint().startsWith(hint), qPrintable(editor.window->hint()));
    }

    // Without the tool on the PATH, the hint line names the Debian package to install.
    void missingToolNamesItsPackage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("hint");
        QTest::newRow("perltidy") << "mnuTidy"
                                  << "perltidy: perltidy was not found; it comes with the Debian package perltidy";
        QTest::newRow("perlcritic") << "mnuCritique"
                                    << "Perl::Critic: perlcritic was not found; it comes with the Debian package "
                                       "libperl-critic-perl";
    }
    void missingToolNamesItsPackage()
    {
        QFETCH(QString, item);
        QFETCH(QString, hint);
        // perl is there; the tools are not.
        QTemporaryDir bin;
        // A folder holding only a link to perl becomes the whole PATH, so perl is found and
        // perltidy and perlcritic are not.
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("perl")), bin.filePath(QStringLiteral("perl"))));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        Editor editor;
        editor.text().setText(QStringLiteral("my $x=1;\n"));
        // The wait prefix is the hint up to its first ':' plus ':'. Example: "Perl::Critic:
        // perlcritic was not found..." gives "Perl:", and "perltidy: ..." gives "perltidy:".
        const bool ended = editor.run(qPrintable(item), hint.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':'));
        // PATH is restored before any assertion so a failure does not leave later tests without
        // their programs.
        qputenv("PATH", path);
        QVERIFY(ended);
        QCOMPARE(editor.window->hint(), hint);
        // The text stays as typed; only its line end reads back as CR LF.
        QCOMPARE(editor.text().text(), QStringLiteral("my $x=1;\r\n"));
    }

    // programs.map names the program Tidy starts; one that hangs is stopped by Esc while the
    // hourglass shows, and megabytes on standard error are cut short; the text stays.
    void mappedTools_data()
    {
        QTest::addColumn<QByteArray>("tool");   // a shell script perltidy is mapped to
        QTest::addColumn<bool>("pressEscape");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("text");      // the text afterwards
        QTest::newRow("renamed") << QByteArray("#!/bin/sh\nprintf '# mapped: %s\\n' \"$*\"; cat\n") << false
                                 << "perltidy: tidied" << "# mapped: -st -se\r\nmy $x=1;\r\n";
        QTest::newRow("hangs, Esc stops it") << QByteArray("#!/bin/sh\nexec sleep 60\n") << true
                                             << "perltidy: %1 was stopped" << "my $x=1;\r\n";
        QTest::newRow("megabytes on standard error")
            << QByteArray("#!/bin/sh\nexec perl -e 'print STDERR qq(<stdin>:1: noise\\n) x 500000; exit 2'\n") << false
            << "perltidy: noise" << "my $x=1;\r\n";
    }
    void mappedTools()
    {
        QFETCH(QByteArray, tool);
        QFETCH(bool, pressEscape);
        QFETCH(QString, hint);
        QFETCH(QString, text);
        Editor editor;
        const QDir programFolder(editor.fixture.programFolder.path());
        const QString toolPath = programFolder.filePath(QStringLiteral("faketidy"));
        // The script is made executable by its owner only, and programs.map then maps perltidy to
        // it. In the map, %D stands for the program folder and %*, as the renamed row shows, for
        // the arguments "-st -se".
        writeFile(toolPath, tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(programFolder.filePath(QStringLiteral("programs.map")), "perltidy = %D/faketidy %*\n");
        editor.text().setText(QStringLiteral("my $x=1;\n"));
        editor.window->action(QStringLiteral("mnuTidy"))->trigger();
        if (pressEscape) {
            // The busy pointer must already show right after the trigger, so Esc reaches the
            // control while the tool still runs.
            QVERIFY(editor.text().busyPointer());
            QTest::keyClick(&editor.text(), Qt::Key_Escape);
        }
        // The 20-second limit is shorter than the 60-second sleep, so the hanging row passes only
        // if Esc stopped the program.
        QTRY_VERIFY_WITH_TIMEOUT(!editor.text().busyPointer(), 20000);
        // arg fills %1 with the tool's full path in the row that has it and leaves the other hints
        // as they are.
        QCOMPARE(editor.window->hint(), hint.arg(toolPath));
        QCOMPARE(editor.text().text(), text);
    }
};

// QTEST_MAIN builds a QApplication, which the editor window needs.
QTEST_MAIN(TestTidyTools)
#include "tst_tidytools.moc"
