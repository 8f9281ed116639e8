/*
 * Checks how a caret in a line of Perl becomes a documentation topic of word, document and
 * section, and how PodPage cuts entries from documents that the delivered script renders with the
 * perl on PATH. renderedDocument asks the script to locate a document's POD, renders it and keeps
 * the parsed page in a static hash, so each document renders once per run and later tests read it
 * from there. topicOfCaret and everyPerlfuncEntryLeadsToItsSection check that each topic's section
 * is in the installed document; entrySlices compares slices with the same entry rendered alone;
 * the last test checks where links point.
 */
#include "perltools/perldocpage.h"
#include "perltools/perldoctopic.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using perldoc::Topic;

namespace {

const QString Script = QStringLiteral(VELMORA_SOURCE_DIR "/dist/perldoc-html.pl");

QByteArray runScript(const QStringList &arguments)
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), QStringList{Script} + arguments);
    // Only standard output is returned, once the process ends or 30 seconds pass.
    perl.waitForFinished(30000);
    return perl.readAllStandardOutput();
}

QString podFile(const QString &name)
{
    // locate prints the POD's path; trimmed drops the line end.
    return QString::fromUtf8(runScript({QStringLiteral("locate"), name})).trimmed();
}

// The installed document rendered by the delivered script, as the editor renders it.
PodPage renderedDocument(const QString &name)
{
    // Static, so pages outlive each test function and are shared by all of them.
    static QHash<QString, PodPage> pages;
    if (!pages.contains(name))
        pages.insert(name, PodPage::parse(runScript({QStringLiteral("render"), podFile(name)})));
    return pages.value(name);
}

// The text of the HTML without tags and blanks.
QString textOf(QString html)
{
    return html.remove(QRegularExpression(QStringLiteral(R"(<[^>]*>|\s+)")));
}

} // namespace

class TestPerlDocTopic : public QObject {
    Q_OBJECT
private slots:
    void topicOfCaret_data();
    void topicOfCaret();
    void everyPerlfuncEntryLeadsToItsSection();
    void entrySlices_data();
    void entrySlices();
    void linksStayInsideTheDocumentation();
};

void TestPerlDocTopic::topicOfCaret_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("section");

    // '|' in the line marks the caret.
    const auto row = [](const char *name, const char *line, const char *word, const char *document,
                        const char *section) {
        const QString text = QString::fromUtf8(line);
        // The column is the index of '|' before it is removed, which is the caret's place between
        // characters: in 'my $s = sub|str($x, 1);' it is 11, between 'sub' and 'str'.
        QTest::newRow(name) << QString(text).remove(u'|') << int(text.indexOf(u'|')) << QString::fromUtf8(word)
                            << QString::fromUtf8(document) << QString::fromUtf8(section);
    };
    row("substr", "my $s = sub|str($x, 1);", "substr", "perlfunc", "substr");
    row("substr, caret after it", "my $s = substr|($x, 1);", "substr", "perlfunc", "substr");
    row("$_", "print $|_;", "$_", "perlvar", "$_");
    row("$_ at its end", "print $_|;", "$_", "perlvar", "$_");
    row("$/", "local $|/ = undef;", "$/", "perlvar", "$/");
    row("$@ after eval", "die $@| if $@;", "$@", "perlvar", "$@");
    row("$0", "print |$0;", "$0", "perlvar", "$0");
    // A numbered match variable leads to the one perlvar section shared by all of them.
    row("$1", "print $|1;", "$1", "perlvar", "$<digits>");
    row("@ARGV", "for (@AR|GV) {", "@ARGV", "perlvar", "@ARGV");
    // An element, or the last index, of an array or hash leads to the whole variable's entry.
    row("element of @ARGV", "my $f = $AR|GV[0];", "@ARGV", "perlvar", "@ARGV");
    row("element of %ENV", "my $h = $E|NV{HOME};", "%ENV", "perlvar", "%ENV");
    row("last index of @ARGV", "for (0..$#AR|GV) {", "@ARGV", "perlvar", "@ARGV");
    row("${^WARNING_BITS}", "my $w = ${^WARN|ING_BITS};", "${^WARNING_BITS}", "perlvar", "${^WARNING_BITS}");
    row("File::Temp", "my $t = File::Te|mp->new;", "File::Temp", "File::Temp", "");
    row("use line, on use", "u|se File::Temp qw(tempfile);", "File::Temp", "File::Temp", "");
    row("use line, on an import", "use File::Temp qw(tempf|ile);", "File::Temp", "File::Temp", "");
    // On qw itself the quote operator wins over the module of the use line.
    row("use line, on qw", "use File::Temp q|w(tempfile);", "qw", "perlop", "qw");
    row("use strict", "use str|ict;", "strict", "strict", "");
    // use with a version names no module, so it leads to the function use.
    row("use VERSION", "u|se 5.010;", "use", "perlfunc", "use");
    row("qw", "my @a = q|w(a b);", "qw", "perlop", "qw");
    row("s///", "$x =~ |s/a/b/;", "s", "perlop", "s");
    row("=~", "$x =|~ /a/;", "=~", "perlop", "Binding Operators");
    // With no blank, the caret just after $x falls at the end of the variable, not on the
    // operator.
    row("=~ touching a variable", "$x|=~/a/;", "$x", "perlvar", "$x");
    row("<=>", "sort { $a <|=> $b } @l;", "<=>", "perlop", "Equality Operators");
    row("if", "i|f ($x) {", "if", "perlsyn", "Compound Statements");
    row("foreach", "foreach| my $x (@l) {", "foreach", "perlsyn", "Foreach Loops");
    // Words with no topic, and blanks, lead to the index document perl with no section.
    row("nosuchthing", "nosuch|thing();", "nosuchthing", "perl", "");
    row("blank", "   |   ", "", "perl", "");
}

void TestPerlDocTopic::topicOfCaret()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    QFETCH(QString, document);
    QFETCH(QString, section);

    // The whole line goes along with the word, because on a use line the same word can lead
    // elsewhere.
    const Topic topic = perldoc::topicFor(perldoc::wordAt(line, column), line);
    QCOMPARE(topic.word, word);
    QCOMPARE(topic.document, document);
    QCOMPARE(topic.section, section);
    // The section named is one the installed document has ($x, a variable of the script, is not).
    if (!section.isEmpty() && word != QLatin1String("$x"))
        QVERIFY2(renderedDocument(document).find(section) >= 0, qPrintable(section));
}

// Every entry of perlfunc's alphabetical listing is a function of the table or a keyword of
// another document whose section exists: a name missing from the tables would show the index.
void TestPerlDocTopic::everyPerlfuncEntryLeadsToItsSection()
{
    const PodPage perlfunc = renderedDocument(QStringLiteral("perlfunc"));
    const int listing = perlfunc.find(QStringLiteral("Alphabetical Listing of Perl Functions"));
    QVERIFY(listing >= 0);
    int checked = 0;
    // The walk starts after the listing's heading and stops at the next heading entry or at the
    // end of the page.
    for (int i = listing + 1; i < perlfunc.entries().size() && !perlfunc.entries()[i].heading; ++i) {
        const PodPage::Entry &entry = perlfunc.entries()[i];
        const QString key = perldoc::entryKey(entry.text);
        // Only level-1 items count; nested ones and -X are skipped.
        if (entry.level != 1 || key == QLatin1String("-X"))
            continue;
        const Topic topic = perldoc::topicFor(key);
        QVERIFY2(topic.document != perldoc::IndexDocument, qPrintable(key));
        // Each key is checked in its own document, so perlop and perlsyn are rendered too.
        QVERIFY2(renderedDocument(topic.document).find(topic.section) >= 0, qPrintable(key));
        ++checked;
    }
    // More than 200 names checked shows that the walk did not stop early and pass with little
    // checked.
    QVERIFY(checked > 200);
}

void TestPerlDocTopic::entrySlices_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("holds");
    QTest::addColumn<QStringList>("lacks");
    QTest::addColumn<int>("items");

    // items counts the dt tags: three forms of substr, $_ with $ARG, none under a plain heading,
    // and one for qw.
    QTest::newRow("every form of substr")
        << "perlfunc" << "substr"
        << QStringList{"substr EXPR,OFFSET,LENGTH,REPLACEMENT", "lvalue"}
        << QStringList{"symlink OLDFILE", "sprintf FORMAT"} << 3;
    QTest::newRow("$_ with its English name")
        << "perlvar" << "$_" << QStringList{"$ARG", "default input"} << QStringList{"$LIST_SEPARATOR", "@ARG"} << 2;
    QTest::newRow("a heading up to the next")
        << "perlop" << "Binding Operators" << QStringList{"Binding Operators", "=~"}
        << QStringList{"Multiplicative Operators"} << 0;
    QTest::newRow("qw among the quote-like operators")
        << "perlop" << "qw" << QStringList{"qw/", "split"} << QStringList{"tr/"} << 1;
}

void TestPerlDocTopic::entrySlices()
{
    QFETCH(QString, document);
    QFETCH(QString, section);
    QFETCH(QStringList, holds);
    QFETCH(QStringList, lacks);
    QFETCH(int, items);

    const PodPage page = renderedDocument(document);
    const QString slice = page.sliceHtml(page.find(section));
    for (const QString &text : holds)
        QVERIFY2(slice.contains(text.toHtmlEscaped()), qPrintable(text));
    for (const QString &text : lacks)
        QVERIFY2(!slice.contains(text.toHtmlEscaped()), qPrintable(text));
    QCOMPARE(slice.count(QLatin1String("<dt")), items);
    // A slice is less than a tenth of the page's HTML.
    QVERIFY(slice.size() < page.html().size() / 10);
    // The entry rendered alone, shown while the whole document renders, has the same text.
    const PodPage alone = PodPage::parse(runScript({QStringLiteral("entry"), podFile(document), section}));
    // The entry subcommand takes the POD file and the section, and its output is parsed and sliced
    // the same way.
    QCOMPARE(textOf(alone.sliceHtml(alone.find(section))), textOf(slice));
}

void TestPerlDocTopic::linksStayInsideTheDocumentation()
{
    const QString html = renderedDocument(QStringLiteral("perlfunc")).html();
    // %24_ is $_ percent-encoded, and the link names perlvar; a link to another perlfunc entry has
    // no document before '#'.
    QVERIFY(html.contains(QLatin1String("href=\"perldoc:perlvar#%24_\"")));
    QVERIFY(html.contains(QLatin1String("href=\"perldoc:#undef%20EXPR\"")));
    QVERIFY(!html.contains(QLatin1String("metacpan")));
}

QTEST_GUILESS_MAIN(TestPerlDocTopic)
#include "tst_perldoctopic.moc"
