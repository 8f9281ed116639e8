/*
 * Tests command-line handling for starting programs. This covers splitting a line into words,
 * quoteArgument round trips, parsing programs.map lines, and expanding %D, %*, %MAX, %MIN and
 * %NEED. It also covers resolving a program name against PATH and starting or failing to start one
 * through ProcessLauncher, with the reason it gives. Two small guard types change PATH and the
 * process's current folder for one test and restore them when it ends, because resolution and
 * launching read both.
 */
#include "platform/commandline.h"
#include "platform/processlauncher.h"
#include "platform/programmap.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Sets PATH for the length of a test.
struct SearchPath {
    // A member initializer, so the old PATH is read before the constructor body replaces it.
    QByteArray previous = qgetenv("PATH");
    explicit SearchPath(const QByteArray &path) { qputenv("PATH", path); }
    ~SearchPath() { qputenv("PATH", previous); }
};

// Works in a folder for the length of a test.
struct CurrentFolder {
    // Taken before the constructor changes folders, so the destructor can go back.
    QString previous = QDir::currentPath();
    explicit CurrentFolder(const QString &path) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Blanks separate words and runs of them count as one; quotes group text even in the middle of
    // a word, and "" gives an empty word. A backslash means something only before a quote: \" is a
    // literal quote, and two backslashes before a quote become one while the quote still closes.
    // Other backslashes stay as written.
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "run.bat VMR.TMP" << QStringList{"run.bat", "VMR.TMP"};
        QTest::newRow("trailing blank") << "quillet " << QStringList{"quillet"};
        QTest::newRow("two blanks") << "run.bat -w  VMR.TMP" << QStringList{"run.bat", "-w", "VMR.TMP"};
        QTest::newRow("quoted path") << "pp \"/home/a b/x.pl\"" << QStringList{"pp", "/home/a b/x.pl"};
        QTest::newRow("quote mid-word") << "a\"b c\"d" << QStringList{"ab cd"};
        QTest::newRow("empty quotes") << "x \"\" y" << QStringList{"x", "", "y"};
        QTest::newRow("escaped quote") << R"(say \"hi\")" << QStringList{"say", "\"hi\""};
        QTest::newRow("backslashes kept") << R"(C:\dir\file)" << QStringList{R"(C:\dir\file)"};
        QTest::newRow("even backslashes then quote") << R"("a\\" b)" << QStringList{R"(a\)", "b"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only blanks") << "   " << QStringList{};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(splitCommandLine(line), words);
    }

    void quoteRoundTrip_data()
    {
        QTest::addColumn<QString>("argument");
        // Covers an empty argument, an inner quote, and a trailing backslash, which must not
        // escape the closing quote that quoteArgument adds.
        for (const char *argument : {"plain", "with blank", "", "quote\"inside", "trailing\\", "a\\b c\\", "\\\"x"})
            QTest::newRow(argument) << QString::fromLatin1(argument);
    }
    // Whatever quoteArgument produces must split back into exactly the original argument, after a
    // leading program word.
    void quoteRoundTrip()
    {
        QFETCH(QString, argument);
        QCOMPARE(splitCommandLine(QStringLiteral("prog ") + quoteArgument(argument)),
                 (QStringList{QStringLiteral("prog"), argument}));
    }

    void programMapLookupAndExpansion()
    {
        // Comments and lines without "=" are skipped. Surrounding blanks are trimmed, and "||"
        // separates alternatives.
        const ProgramMap map = ProgramMap::parse(QStringLiteral(
            "# comment\n"
            "quillet = %D/quillet %*\n"
            "  Run.bat = x-terminal-emulator -e %D/run.bat %* || xterm -e %D/run.bat %*  \n"
            "broken line without equals\n"));
        // The lookup drops ".exe", so "quillet.exe" finds the "quillet" line.
        QCOMPARE(map.alternatives(QStringLiteral("quillet.exe")), QStringList{"%D/quillet %*"});
        // "Run.bat" is found as "RUN.BAT", so names match regardless of case; its two alternatives
        // come back separately.
        QCOMPARE(map.alternatives(QStringLiteral("RUN.BAT")).size(), 2);
        QVERIFY(map.alternatives(QStringLiteral("notepad.exe")).isEmpty());

        // A folder and an argument with blanks stay one word each.
        QCOMPARE(expandAlternative(QStringLiteral("xterm -e %D/run.bat %*"), QStringLiteral("/opt/my tools"),
                                   {QStringLiteral("-w"), QStringLiteral("my script.pl")}),
                 (QStringList{"xterm", "-e", "/opt/my tools/run.bat", "-w", "my script.pl"}));
    }

    void windowStateAndNeedWords_data()
    {
        QTest::addColumn<QString>("alternative");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("needs");
        // %MAX(option) adds its option only for a maximised window, and %MIN(option) only for
        // either minimised state, with or without focus.
        const QString terminal = QStringLiteral("xterm %MAX(-maximized) %MIN(-iconic) -e %D/run.bat %*");
        const auto state = [](WindowState s) { return static_cast<int>(s); };
        QTest::newRow("maximised") << terminal << state(WindowState::MaximizedFocus)
                                   << QStringList{"xterm", "-maximized", "-e", "/p f/run.bat", "VMR.TMP"} << QStringList{};
        QTest::newRow("minimised") << terminal << state(WindowState::MinimizedFocus)
                                   << QStringList{"xterm", "-iconic", "-e", "/p f/run.bat", "VMR.TMP"} << QStringList{};
        QTest::newRow("minimised, no focus") << terminal << state(WindowState::MinimizedNoFocus)
                                             << QStringList{"xterm", "-iconic", "-e", "/p f/run.bat", "VMR.TMP"}
                                             << QStringList{};
        QTest::newRow("normal") << terminal << state(WindowState::NormalFocus)
                                << QStringList{"xterm", "-e", "/p f/run.bat", "VMR.TMP"} << QStringList{};
        // %NEED words are taken out of the command and listed as programs that must exist, with %D
        // expanded in them too.
        QTest::newRow("need, with the folder") << "%NEED(pp) %NEED(%D/tool) sh %*" << state(WindowState::NormalFocus)
                                               << QStringList{"sh", "VMR.TMP"} << QStringList{"pp", "/p f/tool"};
        // Only exact placeholder words count: %MAXIMUM(x) and a bare %NEED stay as text, and
        // %MAX() adds no word even when maximised.
        QTest::newRow("not placeholders, empty option") << "%MAXIMUM(x) %MAX() %NEED" << state(WindowState::MaximizedFocus)
                                                        << QStringList{"%MAXIMUM(x)", "%NEED"} << QStringList{};
    }
    void windowStateAndNeedWords()
    {
        QFETCH(QString, alternative);
        QFETCH(int, state);
        QFETCH(QStringList, words);
        QFETCH(QStringList, needs);
        const ExpandedCommand command = expandCommand(alternative, QStringLiteral("/p f"), {QStringLiteral("VMR.TMP")},
                                                      static_cast<WindowState>(state));
        QCOMPARE(command.words, words);
        QCOMPARE(command.needs, needs);
    }

    void launcherStartsFirstExistingAlternativeInCurrentFolder()
    {
        QTemporaryDir folder;
        const QString marker = folder.filePath(QStringLiteral("marker"));
        const QString script = folder.filePath(QStringLiteral("tool"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script writes its arguments to a temporary file and then renames it. When "marker"
        // exists, its content is therefore complete.
        file.write("#!/bin/sh\necho \"$@\" > \"$PWD/marker.tmp\" && mv \"$PWD/marker.tmp\" \"$PWD/marker\"\n");
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));

        const QString previous = QDir::currentPath();
        // The script writes into $PWD. Finding the marker in this folder shows the program started
        // in the current folder.
        QDir::setCurrent(folder.path());
        // The first alternative's program is missing and the second needs a missing program, so
        // only the third, needing sh, can start.
        ProcessLauncher launcher(folder.path(),
                                 ProgramMap::parse(QStringLiteral("tool = no-such-program-here %* "
                                                                  "|| %NEED(no-such-program-here) %D/tool needless %* "
                                                                  "|| %NEED(sh) %D/tool %MAX(-maximized) %MIN(-iconic) %*")));
        // "tool.exe" matches the "tool" line. The quoted "a b" stays one argument, and echo then
        // joins it with blanks, giving "-maximized a b c".
        const LaunchResult started = launcher.start(QStringLiteral("tool.exe \"a b\" c"), WindowState::MaximizedFocus);
        QVERIFY2(started.ok && started.reason.isEmpty(), qPrintable(started.reason));
        // A name with no map line is looked up on the PATH itself.
        const LaunchResult missing = launcher.start(QStringLiteral("no-such-program-here x"), WindowState::NormalFocus);
        QVERIFY(!missing.ok);
        QCOMPARE(missing.reason, QStringLiteral("no-such-program-here was not found on the PATH."));
        const LaunchResult empty = launcher.start(QString(), WindowState::NormalFocus);
        QVERIFY(!empty.ok);
        QCOMPARE(empty.reason, QStringLiteral("The command line names no program."));
        QDir::setCurrent(previous);

        // The start does not wait for the program, so the marker is polled for.
        QTRY_VERIFY(QFile::exists(marker));
        QFile result(marker);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("-maximized a b c\n"));
    }

    // The current folder is the opened script's and may hold anything: a program of the name
    // there is never taken, whatever the PATH holds; a path must be absolute.
    void resolveProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("path"); // %1 is the folder with the real programs
        QTest::addColumn<QString>("found");   // "" for none; %1 as above
        QTest::addColumn<QString>("reason");
        // The script folder holds executable xterm, pp and sub/perl as decoys. The system folder
        // holds an executable pp and a non-executable plain file.
        QTest::newRow("only in the current folder") << "xterm" << QByteArray("%1") << "" << "xterm was not found on the PATH.";
        // ".", an empty entry at either end, and a relative entry like "sub" are all skipped, so
        // none of them reaches the decoys.
        QTest::newRow("'.' on the PATH") << "xterm" << QByteArray(".:%1") << "" << "xterm was not found on the PATH.";
        QTest::newRow("empty PATH entry") << "xterm" << QByteArray(":%1") << "" << "xterm was not found on the PATH.";
        QTest::newRow("empty last PATH entry") << "xterm" << QByteArray("%1:") << "" << "xterm was not found on the PATH.";
        QTest::newRow("relative PATH entry") << "perl" << QByteArray("sub:%1") << "" << "perl was not found on the PATH.";
        QTest::newRow("also on the PATH: the PATH's") << "pp" << QByteArray(".:%1") << "%1/pp" << "";
        QTest::newRow("relative path") << "./xterm" << QByteArray(".:%1") << ""
                                       << "./xterm is a relative path; programs are not started from the current "
                                          "folder, so give its full path.";
        // With an absolute path the PATH is not consulted at all, so an empty one is given.
        QTest::newRow("absolute path") << "%1/pp" << QByteArray() << "%1/pp" << "";
        QTest::newRow("absolute path, missing") << "%1/nothing" << QByteArray() << "" << "%1/nothing does not exist.";
        QTest::newRow("absolute path, not executable") << "%1/plain" << QByteArray() << ""
                                                       << "%1/plain is not an executable file.";
    }
    void resolveProgram()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, path);
        QFETCH(QString, found);
        QFETCH(QString, reason);
        QTemporaryDir script, system;
        QVERIFY(QDir(script.path()).mkdir(QStringLiteral("sub")));
        for (const QString &name : {QStringLiteral("xterm"), QStringLiteral("pp"), QStringLiteral("sub/perl")})
            writeTestFile(script.filePath(name), "#!/bin/sh\n", true);
        writeTestFile(system.filePath(QStringLiteral("pp")), "#!/bin/sh\n", true);
        writeTestFile(system.filePath(QStringLiteral("plain")), "#!/bin/sh\n");
        const CurrentFolder current(script.path());
        // %1 in the row's PATH becomes the system folder, so ".:%1" ends up as "." followed by
        // that folder.
        const SearchPath searchPath(QString::fromLatin1(path).arg(system.path()).toLocal8Bit());

        const ResolvedProgram resolved = ::resolveProgram(program.arg(system.path()));
        QCOMPARE(resolved.path, found.arg(system.path()));
        QCOMPARE(resolved.reason, reason.arg(system.path()));
        // A result counts as ok exactly when a path was found.
        QCOMPARE(resolved.ok(), !found.isEmpty());
    }

    // A terminal named like the real one in the script's folder is not started instead of it.
    void launcherIgnoresProgramsInTheCurrentFolder()
    {
        QTemporaryDir script, system;
        writeTestFile(script.filePath(QStringLiteral("xterm")), "#!/bin/sh\ntouch \"$PWD/impostor\"\n", true);
        const CurrentFolder current(script.path());
        // Both "." and the empty entry between the colons could stand for the current folder,
        // which holds the impostor xterm.
        const SearchPath searchPath((QStringLiteral(".::") + system.path()).toLocal8Bit());
        ProcessLauncher launcher(QStringLiteral("/opt/velmora"),
                                 ProgramMap::parse(QStringLiteral("run.bat = xterm -e %D/run.bat %*")));
        const LaunchResult result = launcher.start(QStringLiteral("run.bat VMR.abcdef.TMP"), WindowState::MaximizedFocus);
        QVERIFY(!result.ok);
        // A map parsed from text is named "programs.map" in the reason. The line number, 1 here,
        // points at the line tried.
        QCOMPARE(result.reason, QStringLiteral("None of the ways programs.map line 1 gives for run.bat worked:\n"
                                               "xterm was not found on the PATH."));
    }

    // A start that fails says why: the map's problem when the map is at fault (a broken line
    // for the program, a file that cannot be read), then what each way to start it ran into.
    // Broken lines for other programs are not mentioned.
    void launchFailureNamesTheCause_data()
    {
        // The map's problem comes first, then the fallback of running the name from the PATH.
        QTest::addColumn<QString>("map");       // the map file's text; "<missing>", "<fifo>", "<huge>" for those
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("reason");    // %1 is the map file's path
        const QString terminal = QStringLiteral("run.bat = no-such-terminal -e %D/run.bat %* || %NEED(no-such-tool) sh %*\n");
        QTest::newRow("line without '='")
            << "# the terminal\nquillet x\n\nrun.bat no-such-terminal -e %D/run.bat %*\n" << "run.bat VMR.abcdef.TMP"
            << "%1 line 4 is not understood: \"run.bat no-such-terminal -e %D/run.bat %*\" (each line is \"name = "
               "command\").\nrun.bat was not found on the PATH.";
        QTest::newRow("'=' only in an argument")
            << "run.bat no-such-terminal -e a=b\n" << "run.bat x"
            << "%1 line 1 is not understood: \"run.bat no-such-terminal -e a=b\" (each line is \"name = command\").\n"
               "run.bat was not found on the PATH.";
        // The trailing blanks and carriage return are trimmed, so the line shows as "Run.bat =".
        QTest::newRow("no command")
            << "Run.bat =   \r\n" << "run.bat x"
            << "%1 line 1 names no command after \"=\": \"Run.bat =\".\nrun.bat was not found on the PATH.";
        QTest::newRow("every way missing, other broken lines unmentioned")
            << "notepad gedit\n" + terminal << "run.bat x"
            << "None of the ways %1 line 2 gives for run.bat worked:\nno-such-terminal was not found on the PATH.\n"
               "no-such-tool was not found on the PATH.";
        QTest::newRow("map missing") << "<missing>" << "run.bat x"
                                     << "%1: The file cannot be read: No such file or directory.\n"
                                        "run.bat was not found on the PATH.";
        QTest::newRow("map is a pipe") << "<fifo>" << "run.bat x"
                                       << "%1: It is a pipe (FIFO), not a file that can be read.\n"
                                          "run.bat was not found on the PATH.";
        QTest::newRow("map too large") << "<huge>" << "run.bat x" << "%1: The file is ";
    }
    void launchFailureNamesTheCause()
    {
        QFETCH(QString, map);
        QFETCH(QString, commandLine);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("programs.map"));
        // mkfifo makes a named pipe where the map should be.
        if (map == QLatin1String("<fifo>"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (map == QLatin1String("<huge>"))
            writeTestFile(path, QByteArray(ProgramMap::SizeLimit + 1, '#'));
        else if (map != QLatin1String("<missing>"))
            writeTestFile(path, map.toUtf8());
        // A fixed PATH, so none of the invented program names can be found.
        const SearchPath searchPath("/usr/bin:/bin");

        ProcessLauncher launcher(dir.path(), ProgramMap::load(path));
        const LaunchResult result = launcher.start(commandLine, WindowState::MaximizedFocus);
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.startsWith(reason.arg(path)), qPrintable(result.reason));
        // The reason for a map that is too large goes on after "The file is ", so only its start
        // is compared.
        if (map != QLatin1String("<huge>"))
            QCOMPARE(result.reason, reason.arg(path));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
