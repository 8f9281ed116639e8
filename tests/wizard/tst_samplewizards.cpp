/*
 * Checks that the code wizards shipped in the program folder turn into working perl scripts once
 * their questions are answered. Each wizard and its template are read through wizardfiles, and the
 * questions are counted with wizardtext::parse. The template is filled with wizardtext::fill and
 * saved in a temporary folder, and the saved script must pass perl -Mstrict -c. The second test
 * fills the templates with awkward text, converting line breaks the way the runner does, and runs
 * each script with given arguments, environment and standard input. It then looks for the answers,
 * unchanged, in what the script writes. Every test is skipped when perl cannot be found.
 */
#include "wizard/wizardfiles.h"
#include "wizard/wizardtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Text a user may well type into an answer, and that breaks a script whose template puts the
// answer inside quotes, a comment, a regular expression literal or code: quotes, sigils,
// unbalanced brackets, backslashes (one at the very end), line breaks, a line that ends the
// script for perl and one that ends documentation.
const QString Hostile = QStringLiteral("it's \"quoted\" `x` $x @y %z $@ {brace ( [ \\ back\\slash\n"
                                       "__END__\n"
                                       "=cut\n"
                                       "<b>&amp;</b> ends with \\");
// answersArriveIntact runs replaceInStrings on the answers, which replaces substrings, so this tag
// turns into Hostile wherever it occurs inside an answer and not only when it is the whole answer.
const QString HostileTag = QStringLiteral("<hostile>");

// Returns an empty string when perl is not on the search path; initTestCase skips on that, so
// runPerl never starts an empty program name.
QString perlProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("perl"));
}

// Takes its argument by value, so the chained replace calls change a copy.
QString escapedHtml(QString text)
{
    // The ampersand must go first: "<" becomes "&lt;", and replacing "&" after that would turn it
    // into "&amp;lt;".
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// The delivered wizard filled with these answers, as the editor saves the result as a new
// script: LF line ends. Empty when the files cannot be read or a tag stays unfilled.
QString filledSample(const QString &wizard, const QStringList &answers)
{
    // For example, "File Loop" gives "<program dir>/File Loop.cw", and wizardfiles::templatePath
    // finds the template next to it.
    const QString path = QStringLiteral(VELMORA_PROGRAM_DIR "/") + wizard + QStringLiteral(".cw");
    const wizardfiles::Text wizardFile = wizardfiles::read(path);
    const wizardfiles::Text templateFile = wizardfiles::read(wizardfiles::templatePath(path));
    // An answer count that differs from the question count gives an empty result, which
    // answersArriveIntact reports as a failure instead of filling a template with the wrong
    // answers.
    if (!wizardFile.ok || !templateFile.ok || wizardtext::parse(wizardFile.text).questions.size() != answers.size())
        return QString();
    // Each answer goes in with CRLF line breaks, as the runner gives them: "a\nb" becomes
    // "a\r\nb".
    QStringList runnerAnswers;
    for (const QString &answer : answers)
        runnerAnswers << QString(answer).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); // as the runner gives them
    // A nullopt from fill, meaning a tag was left unfilled, becomes an empty string. Every CRLF is
    // then turned into LF, in the template text as well as in the answers.
    return wizardtext::fill(templateFile.text, runnerAnswers).value_or(QString()).replace(QStringLiteral("\r\n"),
                                                                                          QStringLiteral("\n"));
}

// exitCode stays -1 when perl crashes or does not finish in time, so no expected exit code can be
// met by accident.
struct PerlRun {
    int exitCode = -1;
    QString output; // standard output, then standard error
};

// Each environment entry is "NAME=value" and is split at its first "=". For example,
// "QUERY_STRING=a=b" sets QUERY_STRING to "a=b". The entries are added on top of the system
// environment.
PerlRun runPerl(const QStringList &arguments, const QString &folder = QString(), const QStringList &environment = {},
                const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(perlProgram(), arguments);
    // All of the input is written, then the channel is closed, so a script that reads standard
    // input sees end of file instead of waiting.
    process.write(input);
    process.closeWriteChannel();
    // After 30 seconds the run counts as failed: a default PerlRun with exit code -1 and no
    // output.
    if (!process.waitForFinished(30000))
        return {};
    // Standard error follows standard output in one string, so the expected texts may come from
    // either stream.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

// The wizards delivered in the program folder, filled with answers, give scripts that perl
// compiles under "use strict" and that do what their questions promise.
class TestSampleWizards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filledScriptCompiles_data();
    void filledScriptCompiles();
    void answersArriveIntact_data();
    void answersArriveIntact();
};

// Calling QSKIP in initTestCase skips every test of the class.
void TestSampleWizards::initTestCase()
{
    if (perlProgram().isEmpty())
        QSKIP("perl is not installed");
}

// Each answer list must have exactly as many entries as its wizard has questions;
// filledScriptCompiles compares the two counts.
void TestSampleWizards::filledScriptCompiles_data()
{
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("CGI form handler") << QStringLiteral("CGI Form Handler")
                                      << QStringList{"email", "Thank you", "Please type your e-mail address."};
    QTest::newRow("DBI query") << QStringLiteral("DBI Query")
                               << QStringList{"dbi:SQLite:dbname=shop.db", "shop",
                                              "SELECT id, name FROM customers WHERE town = ?"};
    QTest::newRow("file loop") << QStringLiteral("File Loop")
                               << QStringList{"Prints the lines that mention an error.", "\\berror\\b"};
    QTest::newRow("module skeleton") << QStringLiteral("Module Skeleton")
                                     << QStringList{"My::Tools", "count_items", "Small helpers for reports.", "A. Author"};
    QTest::newRow("HTTP fetcher") << QStringLiteral("HTTP Fetcher")
                                  << QStringList{"https://example.org/", "page.html", "15"};
}

// Checks the delivered wizard itself: it has a description, each question matches a tag, and
// filling it leaves no tag behind. It then compiles the filled script with strict loaded.
void TestSampleWizards::filledScriptCompiles()
{
    QFETCH(QString, wizard);
    QFETCH(QStringList, answers);
    const QString path = QStringLiteral(VELMORA_PROGRAM_DIR "/") + wizard + QStringLiteral(".cw");
    const wizardfiles::Text wizardFile = wizardfiles::read(path);
    const wizardfiles::Text templateFile = wizardfiles::read(wizardfiles::templatePath(path));
    QVERIFY2(wizardFile.ok && templateFile.ok, qPrintable(path));
    const wizardtext::Wizard parsed = wizardtext::parse(wizardFile.text);
    QVERIFY(!parsed.description.isEmpty());
    QCOMPARE(parsed.questions.size(), answers.size());
    // Every tag has its question: one answer fewer leaves a tag unfilled.
    QVERIFY(!wizardtext::fill(templateFile.text, answers.mid(1)));
    const std::optional<QString> script = wizardtext::fill(templateFile.text, answers);
    QVERIFY(script);
    // Checks that the filled text holds no AnswerTag, so every tag in the template was replaced.
    QVERIFY(!script->contains(wizardtext::AnswerTag));

    // The temporary folder and the saved script are removed when dir goes out of scope.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("filled.pl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(script->toUtf8()) > 0);
    file.close();
    // -c only compiles the script, and -Mstrict loads strict first, so undeclared variables in the
    // template fail here. On success perl reports "syntax OK".
    const PerlRun check = runPerl({QStringLiteral("-Mstrict"), QStringLiteral("-c"), file.fileName()});
    // The failure message carries perl's output followed by the whole script, so the offending
    // line can be found.
    QVERIFY2(check.exitCode == 0 && check.output.contains(QLatin1String("syntax OK")), qPrintable(check.output + *script));
}

// Rows run each filled script for real. The listed output strings show that the answers reached
// the script's behaviour exactly as typed, with no quoting or escaping lost.
void TestSampleWizards::answersArriveIntact_data()
{
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("answers");   // HostileTag stands for Hostile
    QTest::addColumn<QString>("file");          // where the filled text is saved, under a fresh folder
    QTest::addColumn<QStringList>("arguments"); // for perl; {dir} is that folder, {file} the saved file
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // each appears in what the script writes

    const QString h = HostileTag;
    const QStringList script{QStringLiteral("{file}")};
    // A GET request with an empty query string, so the form handler runs as if no field had been
    // sent.
    const QStringList emptyForm{QStringLiteral("REQUEST_METHOD=GET"), QStringLiteral("QUERY_STRING=")};
    // Hostile must come out HTML-escaped, exactly as escapedHtml escapes it, inside both the
    // heading and the paragraph.
    QTest::newRow("CGI form handler, field empty")
        << QStringLiteral("CGI Form Handler") << QStringList{h, h, h} << QStringLiteral("form.cgi") << script
        << emptyForm << QByteArray() << 0
        << QStringList{QStringLiteral("<h1>") + escapedHtml(Hostile) + QStringLiteral("</h1>"),
                       QStringLiteral("<p>") + escapedHtml(Hostile) + QStringLiteral("</p>")};
    // The query names a field Hostile, percent-encoded, with the value "<i>me</i>". Every answer
    // is Hostile, so the field name matches whichever answer names the field.
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(Hostile) + "=" + QUrl::toPercentEncoding("<i>me</i>"));
    QTest::newRow("CGI form handler, field sent")
        << QStringLiteral("CGI Form Handler") << QStringList{h, h, h} << QStringLiteral("form.cgi") << script
        << QStringList{QStringLiteral("REQUEST_METHOD=GET"), QStringLiteral("QUERY_STRING=") + query} << QByteArray() << 0
        << QStringList{QStringLiteral("<p>You sent: &lt;i&gt;me&lt;/i&gt;</p>")};

    // The expected text is the purpose answer followed by a blank line and "usage: ".
    QTest::newRow("file loop, --help tells the purpose")
        << QStringLiteral("File Loop") << QStringList{h, h} << QStringLiteral("loop.pl")
        << QStringList{QStringLiteral("{file}"), QStringLiteral("--help")} << QStringList() << QByteArray() << 0
        << QStringList{Hostile + QStringLiteral("\n\nusage: ")};
    QTest::newRow("file loop, a pattern with quotes, sigils and a backslash")
        << QStringLiteral("File Loop") << QStringList{h, QStringLiteral("it's \"q\" \\$@% \\\\back")}
        << QStringLiteral("loop.pl") << QStringList{QStringLiteral("{file}"), QStringLiteral("--verbose")} << QStringList()
        << QByteArray("no\nit's \"q\" $@% \\back here\nno\n") << 0 << QStringList{QStringLiteral("-:2: it's \"q\" $@% \\back here\n")};
    // Hostile contains an unbalanced "{", "(" and "[", so it cannot compile as a pattern. The
    // script must say so and exit with 255.
    QTest::newRow("file loop, a pattern that is no regular expression")
        << QStringLiteral("File Loop") << QStringList{h, h} << QStringLiteral("loop.pl") << script << QStringList()
        << QByteArray("text\n") << 255 << QStringList{QStringLiteral("The pattern is not a valid regular expression")};

    // A package and a function need names perl accepts; the text answers may be anything.
    const QStringList useModule{QStringLiteral("-I{dir}"), QStringLiteral("-e"),
                                QStringLiteral("use My::Tools qw(count_args); print count_args(1, 2, 3)")};
    // The file is saved as My/Tools.pm under the folder, matching the package name My::Tools, so
    // the -I{dir} in useModule lets "use" find it. Calling the function with three arguments must
    // print 3.
    QTest::newRow("module skeleton exports its function")
        << QStringLiteral("Module Skeleton") << QStringList{QStringLiteral("My::Tools"), QStringLiteral("count_args"), h, h}
        << QStringLiteral("My/Tools.pm") << useModule << QStringList() << QByteArray() << 0 << QStringList{QStringLiteral("3")};
    // Pod::Text renders the module's documentation. The description and author must appear with
    // their quotes, dollar sign and apostrophe intact.
    QTest::newRow("module skeleton documents the answers")
        << QStringLiteral("Module Skeleton")
        << QStringList{QStringLiteral("My::Tools"), QStringLiteral("count_args"), QStringLiteral("Small \"helpers\" for $reports."),
                       QStringLiteral("A. O'Author")}
        << QStringLiteral("My/Tools.pm")
        << QStringList{QStringLiteral("-MPod::Text"), QStringLiteral("-e"), QStringLiteral("Pod::Text->new->parse_from_file(shift)"),
                       QStringLiteral("{file}")}
        << QStringList() << QByteArray() << 0
        << QStringList{QStringLiteral("Small \"helpers\" for $reports."), QStringLiteral("A. O'Author")};

    // The data source is Hostile, so the connection fails. Its error message must quote the data
    // source unchanged.
    QTest::newRow("DBI query reaches the connection with the data source as typed")
        << QStringLiteral("DBI Query") << QStringList{h, h, h} << QStringLiteral("query.pl")
        << QStringList{QStringLiteral("{file}"), QStringLiteral("value")} << QStringList() << QByteArray() << 255
        << QStringList{QStringLiteral("Can't connect to data source '") + Hostile + QLatin1Char('\'')};
    // The address is Hostile, so the fetch fails. The failure message must quote the address
    // unchanged.
    QTest::newRow("HTTP fetcher asks for the address as typed")
        << QStringLiteral("HTTP Fetcher") << QStringList{h, h, h} << QStringLiteral("fetch.pl") << script << QStringList()
        << QByteArray() << 255 << QStringList{QStringLiteral("Fetching ") + Hostile + QStringLiteral(" failed: 599")};
}

// Each row fills its wizard, saves the script under a fresh folder, compiles it, then runs perl
// with the row's arguments, environment and input. The exit code and every expected text are
// checked.
void TestSampleWizards::answersArriveIntact()
{
    QFETCH(QString, wizard);
    QFETCH(QStringList, answers);
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    answers.replaceInStrings(HostileTag, Hostile);
    const QString script = filledSample(wizard, answers);
    // An empty script means an unreadable file, a wrong answer count or an unfilled tag. See
    // filledSample.
    QVERIFY2(!script.isEmpty(), qPrintable(wizard));

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Creates the subfolders a nested file name needs, such as My for My/Tools.pm.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    QVERIFY(saved.write(script.toUtf8()) > 0);
    saved.close();

    // The compile check comes first, so a syntax error is reported together with the script text
    // instead of as a wrong exit code.
    const PerlRun check = runPerl({QStringLiteral("-Mstrict"), QStringLiteral("-c"), path});
    QVERIFY2(check.exitCode == 0 && check.output.contains(QLatin1String("syntax OK")), qPrintable(check.output + script));
    // {dir} and {file} in the arguments become the fresh folder and the saved script's full path.
    arguments.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    arguments.replaceInStrings(QStringLiteral("{file}"), path);
    // In the fresh folder, so nothing a script writes lands elsewhere.
    const PerlRun run = runPerl(arguments, dir.path(), environment, input);
    // The failure message shows the actual exit code and the combined output.
    QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1:\n%2").arg(run.exitCode).arg(run.output)));
    // std::as_const keeps the range-for from detaching the shared QStringList.
    for (const QString &expected : std::as_const(output))
        QVERIFY2(run.output.contains(expected), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestSampleWizards)
#include "tst_samplewizards.moc"
