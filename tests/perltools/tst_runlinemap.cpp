/*
 * Checks RunLineMap, which turns the file and line of a perl message about a run file back into a
 * line of the edited script, for each runfile::Scope. A table drives scriptLine directly with file
 * names and line numbers. A second set writes the sample script, a selection of it or the part up
 * to the cursor to a temporary run file, and runs perl -c on it. The file is named by its bare
 * name, its full path, standard input or a #line directive, and the parsed messages are mapped
 * back. checkedLines joins perl, perlmessages::parse and the map.
 */
#include "perltools/perlmessages.h"
#include "perltools/runlinemap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using runfile::Scope;

// Lets Scope and std::optional<int> be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(runfile::Scope)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Errors on lines 7 and 9, also without use strict.
const QStringList ScriptLines{
    QStringLiteral("use strict;"),
    QStringLiteral("use warnings;"),
    QStringLiteral("my $total = 0;"),
    QStringLiteral("for my $n (1 .. 3) {"),
    QStringLiteral("    $total += $n;"),
    QStringLiteral("}"),
    QStringLiteral("my $z = (1 + ;"),
    QStringLiteral("print \"$total\\n\";"),
    QStringLiteral("print \"a\" \"b\";"),
    QStringLiteral("print \"end\\n\";"),
};

// The script lines of the messages perl -c gives for a run file; "other" for a message that
// names another file.
QStringList checkedLines(const QString &folder, const QStringList &arguments, const QByteArray &input,
                         const RunLineMap &map)
{
    QProcess perl;
    // Runs perl in the given folder, so a bare run file name resolves there.
    perl.setWorkingDirectory(folder);
    perl.start(QStringLiteral("/usr/bin/perl"), arguments);
    perl.write(input);
    // Closing the write channel gives perl end of input when it reads the script from "-".
    perl.closeWriteChannel();
    // On a time-out the list holds one marker string, which never equals an expected list.
    if (!perl.waitForFinished(30000))
        return {QStringLiteral("perl did not finish")};
    const QString errors = QString::fromUtf8(perl.readAllStandardError());
    QStringList lines;
    // The map's names tell parse which files are the run file, and scriptLine then converts each
    // place; a message from another file, or with no mapped line, becomes "other".
    for (const perlmessages::Message &message : perlmessages::parse(errors, perl.exitCode(), map.names())) {
        const std::optional<int> line = map.scriptLine(message.file, message.line);
        lines << (line ? QString::number(*line) : QStringLiteral("other"));
    }
    return lines;
}

} // namespace

class TestRunLineMap : public QObject {
    Q_OBJECT
private slots:
    void scriptLine_data();
    void scriptLine();
    void realPerl_data();
    void realPerl();
};

void TestRunLineMap::scriptLine_data()
{
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<std::optional<int>>("expected");

    // The run file's bare name, which is also among the names given to the map.
    const QString run = QStringLiteral("VMR.ab12cd.TMP");
    const auto none = std::optional<int>();
    // Whole script: a run line is the script line whatever firstLine is, as the next row shows.
    QTest::newRow("whole script") << Scope::WholeScript << 1 << 40 << run << 7 << std::optional(7);
    QTest::newRow("whole script, first line ignored") << Scope::WholeScript << 12 << 40 << run << 7 << std::optional(7);
    QTest::newRow("selection from line 12") << Scope::SelectedText << 12 << 5 << run << 3 << std::optional(14);
    QTest::newRow("selection, its first line") << Scope::SelectedText << 12 << 5 << run << 1 << std::optional(12);
    QTest::newRow("selection, past its end") << Scope::SelectedText << 12 << 5 << run << 9 << std::optional(16);
    QTest::newRow("selection, line 0") << Scope::SelectedText << 12 << 5 << run << 0 << std::optional(12);
    QTest::newRow("to cursor") << Scope::ToCursor << 1 << 8 << run << 8 << std::optional(8);
    QTest::newRow("to cursor, past the caret line") << Scope::ToCursor << 1 << 8 << run << 9 << std::optional(8);
    QTest::newRow("absolute path") << Scope::WholeScript << 1 << 40 << "/tmp/w/VMR.ab12cd.TMP" << 5 << std::optional(5);
    QTest::newRow("standard input") << Scope::SelectedText << 3 << 10 << "-" << 2 << std::optional(4);
    QTest::newRow("#line name") << Scope::WholeScript << 1 << 40 << "/home/u/my script.pl" << 5 << std::optional(5);
    // Files that are not among the names give no line; this covers a module, an eval, and a path
    // in another folder that ends in the run file's base name.
    QTest::newRow("a module") << Scope::WholeScript << 1 << 40 << "lib/Bad/Mod.pm" << 4 << none;
    QTest::newRow("an eval") << Scope::SelectedText << 12 << 5 << "(eval 1)" << 1 << none;
    QTest::newRow("another file of the same base name") << Scope::WholeScript << 1 << 40 << "sub/VMR.ab12cd.TMP" << 4
                                                        << none;
    QTest::newRow("no place") << Scope::WholeScript << 1 << 40 << "" << 0 << none;
}

void TestRunLineMap::scriptLine()
{
    QFETCH(Scope, scope);
    QFETCH(int, firstLine);
    QFETCH(int, lineCount);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(std::optional<int>, expected);
    // The names include an empty string, to check that it matches nothing.
    const RunLineMap map(scope, firstLine, lineCount,
                         {QStringLiteral("VMR.ab12cd.TMP"), QStringLiteral("/tmp/w/VMR.ab12cd.TMP"), QStringLiteral("-"),
                          QStringLiteral("/home/u/my script.pl"), QString()});
    QCOMPARE(map.scriptLine(file, line), expected);
}

// perl -c on the run file each scope writes, named each way perl can be given it: the script
// lines of its messages.
void TestRunLineMap::realPerl_data()
{
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QString>("runText");
    QTest::addColumn<QString>("naming");
    QTest::addColumn<QStringList>("expected");

    const QString whole = ScriptLines.join(u'\n') + u'\n';
    // From the middle of line 7 to the end of line 9.
    const QString selection = ScriptLines[6].mid(3) + u'\n' + ScriptLines.mid(7, 2).join(u'\n') + u'\n';
    const QString toCursor = ScriptLines.mid(0, 8).join(u'\n') + u'\n';
    for (const char *naming : {"name", "path", "stdin", "#line"}) {
        const QString how = QString::fromLatin1(naming);
        QTest::addRow("whole script, %s", naming) << Scope::WholeScript << 1 << whole << how << QStringList({"7", "9"});
        QTest::addRow("selection, %s", naming) << Scope::SelectedText << 7 << selection << how
                                               << QStringList({"7", "9"});
        QTest::addRow("to cursor, %s", naming) << Scope::ToCursor << 1 << toCursor << how << QStringList({"7"});
    }
}

void TestRunLineMap::realPerl()
{
    QFETCH(Scope, scope);
    QFETCH(int, firstLine);
    QFETCH(QString, runText);
    QFETCH(QString, naming);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    const QString name = QStringLiteral("VMR.ab12cd.TMP");
    const QString path = QDir(folder.path()).filePath(name);
    const QString lineName = QStringLiteral("/home/u/my script.pl");
    QByteArray bytes = runText.toUtf8();
    if (naming == u"#line")
        bytes.prepend("#line 1 \"" + lineName.toUtf8() + "\"\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    // Counting line ends gives the run file's line count, for example 10 for the whole script.
    const int lineCount = static_cast<int>(runText.count(u'\n'));
    const RunLineMap map(scope, firstLine, lineCount,
                         naming == u"#line" ? QStringList{lineName} : QStringList{name, path, QStringLiteral("-")});
    const QString c = QStringLiteral("-c");
    // "path" passes the full path, and "stdin" passes "-" with the bytes written to perl's input;
    // "name" and "#line" pass the bare name, resolved from the working folder.
    const QStringList arguments = naming == u"path" ? QStringList{c, path}
        : naming == u"stdin"                        ? QStringList{c, QStringLiteral("-")}
                                                    : QStringList{c, name};
    QStringList lines = checkedLines(folder.path(), arguments, naming == u"stdin" ? bytes : QByteArray(), map);
    // Several messages may name the same line, so duplicates are dropped and the rest sorted; only
    // the set of lines is compared.
    lines.removeDuplicates();
    lines.sort();
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(TestRunLineMap)
#include "tst_runlinemap.moc"
