/*
 * Checks perlmessages::parse against perl's standard error text and exit statuses that are stored
 * as fixture files. Each parsed Message becomes a short "E file:line" string, so whole message
 * lists can be compared at once. storedOutput reads the ".err" and ".status" pair for one fixture
 * name, and describe and describeAll build the short strings. The data-driven slots pair a fixture
 * with the script names handed to parse, and with the expected descriptions or texts. One slot
 * reruns the fixture generator under perl 5.36 to show that the stored bytes are still what perl
 * prints.
 */
#include "perltools/perlmessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using perlmessages::Message;
using perlmessages::Severity;

namespace {

// Folder of fixtures, built from a source path the build defines as a macro; stored outputs live
// in its "outputs" subfolder.
const QString Fixtures = QStringLiteral(VELMORA_SOURCE_DIR "/tests/perltools/fixtures");

// Reads a whole file. A missing or unreadable file yields a marker naming the path, so a
// comparison fails and shows which file it was instead of matching an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file " + path.toUtf8() + ">");
}

// One stored run: perl's standard error text and its exit status.
struct Output {
    QString standardError;
    int status = -1;
};

Output storedOutput(const QString &name)
{
    // Fixture "die" reads outputs/die.err and outputs/die.status.
    const QString base = Fixtures + QStringLiteral("/outputs/") + name;
    // The status text is trimmed before toInt, so a trailing line end is allowed; a missing status
    // file gives the marker text, which toInt turns into 0.
    return {QString::fromUtf8(fileBytes(base + QStringLiteral(".err"))),
            fileBytes(base + QStringLiteral(".status")).trimmed().toInt()};
}

// "E file:line", with " other" for a message from another file and " runaway N" for the
// start of a runaway string; "W -" for a message without a place.
QString describe(const Message &message)
{
    // Any severity other than Error prints as "W".
    QString text = QLatin1String(message.severity == Severity::Error ? "E " : "W ");
    text += message.file.isEmpty() ? QStringLiteral("-") : QStringLiteral("%1:%2").arg(message.file).arg(message.line);
    if (message.fromOtherFile)
        text += QStringLiteral(" other");
    // A runawayStart of 0 means no runaway; a nonzero value is the line the string began on, as in
    // "runaway 3".
    if (message.runawayStart)
        text += QStringLiteral(" runaway %1").arg(message.runawayStart);
    return text;
}

QStringList describeAll(const QList<Message> &messages)
{
    QStringList all;
    for (const Message &message : messages)
        all << describe(message);
    return all;
}

// Asks /usr/bin/perl for $], its numeric version; 5.36.0 prints as "5.036000". A perl that is
// missing or does not finish also gives false, so the regeneration check is skipped.
bool perlIs536()
{
    QProcess perl;
    perl.start(QStringLiteral("/usr/bin/perl"), {QStringLiteral("-e"), QStringLiteral("print $]")});
    return perl.waitForFinished() && perl.readAllStandardOutput() == "5.036000";
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data partner runs once for each row
// that partner adds.
class TestPerlMessages : public QObject {
    Q_OBJECT
private slots:
    void storedOutputsAreWhatPerlPrints();
    void fixtures_data();
    void fixtures();
    void messageTexts_data();
    void messageTexts();
    void nameWithAtNeedsScriptNames();
    void crLfLineEnds();
    void emptyScriptName();
};

// The stored outputs are those of the installed perl: a fresh run gives the same bytes.
void TestPerlMessages::storedOutputsAreWhatPerlPrints()
{
    if (!perlIs536())
        QSKIP("the outputs were made with perl 5.36");
    QTemporaryDir fresh;
    QProcess generator;
    // The generator script gets the fresh folder as its argument and writes its outputs there.
    generator.start(QStringLiteral("/usr/bin/perl"), {Fixtures + QStringLiteral("/generate.pl"), fresh.path()});
    // A minute's limit, so a hung generator fails the test instead of blocking it.
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitCode(), 0);
    // Both listings are sorted by name, so this compare checks that the two sets of files match;
    // the loop then checks each file byte for byte and names it on failure.
    const QStringList made = QDir(fresh.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(made, QDir(Fixtures + QStringLiteral("/outputs")).entryList(QDir::Files, QDir::Name));
    for (const QString &name : made)
        QVERIFY2(fileBytes(fresh.filePath(name)) == fileBytes(Fixtures + QStringLiteral("/outputs/") + name),
                 qPrintable(name));
}

void TestPerlMessages::fixtures_data()
{
    // Each row holds the fixture output name, the names the script was given to perl (passed to
    // parse as the script's own names) and the expected descriptions in the order parse returns
    // them.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // Builds a QStringList from C string literals, read as UTF-8.
    const auto names = [](std::initializer_list<const char *> list) {
        QStringList all;
        for (const char *name : list)
            all << QString::fromUtf8(name);
        return all;
    };
    QTest::newRow("syntax error, perl -c") << "syntax7" << names({"syntax7.pl"}) << names({"E syntax7.pl:7"});
    // The same error read from a run and from perl -c gives one message either way.
    QTest::newRow("syntax error, run") << "syntax7_run" << names({"syntax7.pl"}) << names({"E syntax7.pl:7"});
    // Perl names the line after the one missing its ";".
    QTest::newRow("missing semicolon") << "missingsemi" << names({"missingsemi.pl"})
                                       << names({"E missingsemi.pl:3", "E missingsemi.pl:3"});
    QTest::newRow("use strict") << "strict" << names({"strict.pl"}) << names({"E strict.pl:2", "E strict.pl:3"});
    QTest::newRow("die at runtime") << "die" << names({"die.pl"}) << names({"E die.pl:4"});
    // An exit status of 0 keeps both messages as warnings, the second without a place.
    QTest::newRow("warn, exit 0") << "warn" << names({"warn.pl"}) << names({"W warn.pl:1", "W -"});
    QTest::newRow("uninitialized") << "uninit" << names({"uninit.pl"}) << names({"W uninit.pl:4"});
    QTest::newRow("missing module") << "missingmod" << names({"missingmod.pl"})
                                    << names({"E missingmod.pl:2", "E missingmod.pl:2"});
    // The module's message names a file other than the script, so it is marked other; the two
    // usebad.pl errors follow it.
    QTest::newRow("error in a module") << "usebad" << names({"usebad.pl"})
                                       << names({"E lib/Bad/Mod.pm:4 other", "E usebad.pl:3", "E usebad.pl:3"});
    // A string eval's place is "(eval 1)", which is no script name, so it is marked other; the
    // caught run gives a warning and the dying run gives an error.
    QTest::newRow("eval string error, caught") << "evalstr" << names({"evalstr.pl"}) << names({"W (eval 1):2 other"});
    QTest::newRow("eval string error, died") << "evaldie" << names({"evaldie.pl"}) << names({"E (eval 1):1 other"});
    QTest::newRow("runaway string") << "runaway" << names({"runaway.pl"})
                                    << names({"W runaway.pl:3", "E runaway.pl:4", "E runaway.pl:4 runaway 3",
                                              "E runaway.pl:4"});
    QTest::newRow("-T only on the #! line") << "taint" << names({"taint.pl"}) << names({"E taint.pl:1"});
    // An empty list: a clean perl -c output gives no messages.
    QTest::newRow("-T on both, syntax OK") << "taint_ok" << names({"taint.pl"}) << QStringList();
    QTest::newRow("at end of line, at EOF") << "curly" << names({"curly.pl"})
                                            << names({"E curly.pl:3", "E curly.pl:3"});
    QTest::newRow("near text over two lines") << "multinear" << names({"multinear.pl"}) << names({"E multinear.pl:8"});
    QTest::newRow("too many errors") << "many" << names({"many.pl"})
                                     << names({"E many.pl:1", "E many.pl:2", "E many.pl:3", "E many.pl:4", "E many.pl:5",
                                               "E many.pl:6", "E many.pl:7", "E many.pl:8", "E many.pl:9", "E many.pl:10"});
    // With the #line name among the script names, the message counts as the script's own; the next
    // row leaves that name out and gets the same message marked other.
    QTest::newRow("#line name with a blank") << "linedir" << names({"linedir.pl", "/home/u/my script.pl"})
                                             << names({"E /home/u/my script.pl:2"});
    QTest::newRow("#line name not given") << "linedir" << names({"linedir.pl"})
                                          << names({"E /home/u/my script.pl:2 other"});
    // Names holding blanks are taken whole.
    QTest::newRow("file name with blanks") << "blanks" << names({"my dir/bl ank.pl"})
                                           << names({"W my dir/bl ank.pl:2", "E my dir/bl ank.pl:3"});
    // Standard input is named "-" both in perl's messages and in the names list.
    QTest::newRow("standard input, run") << "stdin" << names({"-"}) << names({"W -:4", "E -:4", "E -:4"});
    QTest::newRow("standard input, perl -c") << "stdin_check" << names({"-"}) << names({"W -:4", "E -:4", "E -:4"});
    QTest::newRow("<FH> line") << "handle_line" << names({"fh.pl"}) << names({"W fh.pl:2", "W fh.pl:2"});
    QTest::newRow("<FH> chunk") << "handle_chunk" << names({"chunk.pl"}) << names({"E chunk.pl:2"});
    QTest::newRow("confess with a stack frame") << "carp" << names({"carp.pl"})
                                                << names({"W carp.pl:6", "E carp.pl:3"});
    QTest::newRow("global destruction") << "destruct" << names({"destruct.pl"}) << names({"W destruct.pl:3"});
    // The die without a place is the fatal one; the warn before it is not.
    QTest::newRow("die with a line end") << "dienewline" << names({"dienewline.pl"})
                                         << names({"W dienewline.pl:3", "W dienewline.pl:4", "E -"});
    // The path itself holds " at ", so the place is only found whole when the name is given;
    // nameWithAtNeedsScriptNames shows the cut result without it.
    QTest::newRow("\" at \" in the message and the path") << "at_in_path" << names({"look at me/x.pl"})
                                                           << names({"W look at me/x.pl:3", "E look at me/x.pl:4"});
}

void TestPerlMessages::fixtures()
{
    QFETCH(QString, output);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    const Output stored = storedOutput(output);
    // parse takes the error text, the status and the names; its list is compared as descriptions,
    // so a failure shows which message differs.
    QCOMPARE(describeAll(perlmessages::parse(stored.standardError, stored.status, names)), expected);
}

void TestPerlMessages::messageTexts_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    // index picks a message from parse's list, and text is its expected full text, with its lines
    // joined by "\n".
    QTest::newRow("near text over two lines") << "multinear" << 0
                                              << "syntax error at multinear.pl line 8, near \"(\n;\"";
    QTest::newRow("hint line kept") << "runaway" << 0
                                    << "String found where operator expected at runaway.pl line 3, near \"print \"\"\n"
                                       "\t(Missing semicolon on previous line?)";
    QTest::newRow("runaway hint kept") << "runaway" << 2
                                       << "syntax error at runaway.pl line 4, near \"print \"\"\n"
                                          "  (Might be a runaway multi-line \"\" string starting on line 3)";
    QTest::newRow("stack frame kept") << "carp" << 1 << "bad at carp.pl line 3.\n\tmain::f(1) called at carp.pl line 7";
    // A trailing summary line is not added to the text of the message before it.
    QTest::newRow("summary line left out") << "syntax7" << 0 << "syntax error at syntax7.pl line 7, near \"+ ;\"";
    // The fatal message without a place keeps only its bare text.
    QTest::newRow("no place") << "dienewline" << 2 << "No such file";
}

void TestPerlMessages::messageTexts()
{
    QFETCH(QString, output);
    QFETCH(int, index);
    QFETCH(QString, text);
    const Output stored = storedOutput(output);
    // No script names are given, so the texts are checked apart from how files are classed.
    const QList<Message> messages = perlmessages::parse(stored.standardError, stored.status, {});
    // Guards the index, so a short list fails instead of being read out of range.
    QVERIFY(index < messages.size());
    QCOMPARE(messages[index].text, text);
}

// Without the script's name, a path holding " at " is cut after its last " at ".
void TestPerlMessages::nameWithAtNeedsScriptNames()
{
    // Without names, "look at me/x.pl" is cut to "me/x.pl"; that is no script name, so both
    // messages are marked other.
    const Output stored = storedOutput(QStringLiteral("at_in_path"));
    QCOMPARE(describeAll(perlmessages::parse(stored.standardError, stored.status, {})),
             QStringList({"W me/x.pl:3 other", "E me/x.pl:4 other"}));
}

// Output that went through a file with CR LF line ends gives the same messages; a text keeps
// the line ends between its lines as they came, and none at its end.
void TestPerlMessages::crLfLineEnds()
{
    const Output stored = storedOutput(QStringLiteral("runaway"));
    QString crLf = stored.standardError;
    // Every LF becomes CR LF, as if the output had been saved to a file with CR LF line ends.
    crLf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QStringList names{QStringLiteral("runaway.pl")};
    const QList<Message> fromCrLf = perlmessages::parse(crLf, stored.status, names);
    QList<Message> expected = perlmessages::parse(stored.standardError, stored.status, names);
    // Only the texts change: files, lines and flags must match the LF run exactly.
    for (Message &message : expected)
        message.text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Comparing the descriptions first gives a readable difference before the whole-Message
    // compare, which relies on Message's operator==.
    QCOMPARE(describeAll(fromCrLf), describeAll(expected));
    QCOMPARE(fromCrLf, expected);
}

// An empty name among the script's names matches nothing and hides no file.
void TestPerlMessages::emptyScriptName()
{
    const Output stored = storedOutput(QStringLiteral("die"));
    // The empty name comes first in the list; it must not match the empty file of a message
    // without a place, and die.pl still matches.
    QCOMPARE(describeAll(perlmessages::parse(stored.standardError, stored.status, {QString(), QStringLiteral("die.pl")})),
             QStringList{"E die.pl:4"});
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestPerlMessages)
#include "tst_perlmessages.moc"
