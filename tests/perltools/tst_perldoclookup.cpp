/*
 * Runs PerlDocLookup against the delivered perldoc-html.pl and real perl. Lookup wraps a lookup
 * whose program callback counts each render run and passes every request through a parsed
 * programs.map text, and its show() blocks on the ready signal to hand back the PerlDocView. The
 * tests cover reuse of the cache across lookups, a new render after a POD changes, perltoc's list
 * of sections, the fall-back to perl's index, messages naming the missing package, and the
 * renaming of perl. Several tests share the cache folder under m_folder;
 * entryRenderedOnceThenFromTheCache is declared first, so it meets that folder empty.
 */
#include "perltools/perldoclookup.h"
#include "perltools/toolprogram.h"
#include "platform/programmap.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// VELMORA_SOURCE_DIR must expand to a string literal, since it is joined to the path by literal
// concatenation.
const QString Script = QStringLiteral(VELMORA_SOURCE_DIR "/dist/perldoc-html.pl");

// The text of the HTML, without tags and blanks: an entry cut from the whole page and the entry
// rendered alone differ in ids and closing tags only.
QString textOf(QString html)
{
    // Each tag and each run of blanks goes: '<p id="a">x  y</p>' becomes 'xy'.
    return html.remove(QRegularExpression(QStringLiteral(R"(<[^>]*>|\s+)")));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the old bytes, so a shorter rewrite leaves none of the earlier text; a failed
    // open or a short write gives false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A lookup through perl as programs.map names it, counting the documents it renders.
struct Lookup {
    explicit Lookup(const QString &cacheFolder, const QStringList &searchFolders = {},
                    const QString &programMap = {}, const QStringList &environment = {},
                    const QString &script = Script)
        : lookup(PerlDocSetup{script,
                              [this, map = ProgramMap::parse(programMap), environment](const QStringList &arguments) {
                                  // arguments.value(1) is the subcommand after the script and is
                                  // empty when there is none, so only render runs are counted, not
                                  // the other subcommands.
                                  if (arguments.value(1) == QLatin1String("render"))
                                      ++renders;
                                  ToolRequest request;
                                  request.program = QStringLiteral("perl");
                                  request.arguments = arguments;
                                  request.environment = environment;
                                  request.debianPackage = QStringLiteral("perl");
                                  return mapToolProgram(request, map, QStringLiteral("/nowhere"));
                              },
                              cacheFolder, searchFolders})
    {
    }

    PerlDocView show(const perldoc::Topic &topic)
    {
        // The spy is made before show(), so a ready emitted inside show() is still caught.
        QSignalSpy ready(&lookup, &PerlDocLookup::ready);
        lookup.show(topic);
        // If ready came inside show(), as from the cache, the 30 second wait is skipped; on a
        // timeout a default view comes back, so the checks fail instead of hanging.
        if (ready.isEmpty() && !ready.wait(30000))
            return {};
        return ready.first().first().value<PerlDocView>();
    }

    // Declared before lookup, so it is already 0 when the lookup holding the callback is built.
    int renders = 0;
    PerlDocLookup lookup;
};

} // namespace

// Lets QVariant carry PerlDocView for value<PerlDocView>(); initTestCase also registers it at run
// time so QSignalSpy can record the ready argument.
Q_DECLARE_METATYPE(PerlDocView)

class TestPerlDocLookup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<PerlDocView>(); }
    void entryRenderedOnceThenFromTheCache();
    void changedPodIsRenderedAgain();
    void longDocumentShowsItsSections();
    void topicMissingFromItsDocumentShowsTheIndex_data();
    void topicMissingFromItsDocumentShowsTheIndex();
    void missingDocumentationNamesItsPackage_data();
    void missingDocumentationNamesItsPackage();
    void programsMapRenamesPerl();

private:
    QTemporaryDir m_folder;
};

// perlfunc is rendered whole once, by the first lookup, which meanwhile shows the entry rendered
// alone; later ones, also of a new lookup (the next start of the editor, from a program folder
// moved elsewhere), read the kept page; each shows just the function's entry, the same text.
void TestPerlDocLookup::entryRenderedOnceThenFromTheCache()
{
    const QString cache = m_folder.filePath(QStringLiteral("cache"));
    Lookup first(cache);
    const PerlDocView substr = first.show(perldoc::topicFor(QStringLiteral("substr")));
    QVERIFY2(substr.found, qPrintable(substr.html));
    QCOMPARE(substr.document, QStringLiteral("perlfunc"));
    QVERIFY(substr.html.contains(QLatin1String("substr EXPR,OFFSET,LENGTH,REPLACEMENT")));
    // The slice holds only substr's entry, not a neighbouring one of the whole page.
    QVERIFY(!substr.html.contains(QLatin1String("sprintf FORMAT")));
    QVERIFY(first.show(perldoc::topicFor(QStringLiteral("index"))).html.contains(QLatin1String("index STR,SUBSTR")));
    // The cache file may appear after the view, so this polls up to 30 seconds for exactly one
    // file in the folder.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(cache).entryList(QDir::Files).size(), 1, 30000);
    QVERIFY(first.show(perldoc::topicFor(QStringLiteral("rindex"))).html.contains(QLatin1String("rindex STR,SUBSTR")));
    // Three topics and one render run: entries rendered alone use another subcommand and are not
    // counted.
    QCOMPARE(first.renders, 1);

    const QString moved = m_folder.filePath(QStringLiteral("perldoc-html.pl"));
    QVERIFY(QFile::copy(Script, moved));
    Lookup later(cache, {}, {}, {}, moved);
    const PerlDocView again = later.show(perldoc::topicFor(QStringLiteral("substr")));
    // Compared without tags and blanks, since this view is cut from the kept page while the first
    // may be the entry rendered alone.
    QCOMPARE(textOf(again.html), textOf(substr.html));
    QCOMPARE(later.renders, 0);
}

void TestPerlDocLookup::changedPodIsRenderedAgain()
{
    QTemporaryDir pods;
    const QString pod = pods.filePath(QStringLiteral("Velmora/Fixture.pod"));
    QVERIFY(QDir(pods.path()).mkpath(QStringLiteral("Velmora")));
    QVERIFY(writeFile(pod, "=head1 NAME\n\nFirst text\n"));
    // The temporary folder is the only search folder, and a cache folder of its own keeps
    // perlfunc's page apart.
    Lookup lookup(m_folder.filePath(QStringLiteral("fixturecache")), {pods.path()});
    const perldoc::Topic topic = perldoc::topicFor(QStringLiteral("Velmora::Fixture"));
    QVERIFY(lookup.show(topic).html.contains(QLatin1String("First text")));
    QVERIFY(writeFile(pod, "=head1 NAME\n\nSecond, longer text\n"));
    const PerlDocView changed = lookup.show(topic);
    QVERIFY2(changed.html.contains(QLatin1String("Second, longer text")), qPrintable(changed.html));
    // Two renders: the rewritten POD was rendered again, not read from the page kept after the
    // first show.
    QCOMPARE(lookup.renders, 2);
}

// perltoc, which perl's index links to, renders to more than the usual cap on a tool's output,
// and more than the window lays out in a moment: it is shown as its list of sections, which
// lead to the sections.
void TestPerlDocLookup::longDocumentShowsItsSections()
{
    Lookup lookup{QString()};
    const QString perltoc = QStringLiteral("perltoc");
    const PerlDocView view = lookup.show({perltoc, perltoc, {}});
    QVERIFY2(view.found, qPrintable(view.html.left(300)));
    QVERIFY(view.html.contains(QLatin1String("perltoc is long; its sections follow.")));
    const QString section = QStringLiteral("perlintro - a brief introduction and overview of Perl");
    // Section names are percent-encoded in the link: 'perlintro - a brief' becomes
    // 'perlintro%20-%20a%20brief', with the dash left as it is.
    QVERIFY(view.html.contains(QStringLiteral("<a href=\"perldoc:#%1\">").arg(QString::fromUtf8(QUrl::toPercentEncoding(section)))));
    QVERIFY(view.html.size() < 500000);
    // The second show asks for one section of the same document, where the link leads.
    const PerlDocView part = lookup.show({section, perltoc, section});
    QVERIFY(part.found);
    QVERIFY(part.html.contains(QLatin1String("What is Perl?")));
    QVERIFY(part.html.size() < 10000);
    // One render serves both the list of sections and the section.
    QCOMPARE(lookup.renders, 1);
}

void TestPerlDocLookup::topicMissingFromItsDocumentShowsTheIndex_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("note");
    QTest::newRow("a variable of the script") << "$count" << "perlvar has no entry for $count.";
    QTest::newRow("a module not installed") << "No::Such::Module" << "No documentation was found for No::Such::Module.";
    // An empty note means the index counts as found; an empty string is in any html, so only the
    // check for links bites here.
    QTest::newRow("any other word") << "nosuchthing" << "";
}

void TestPerlDocLookup::topicMissingFromItsDocumentShowsTheIndex()
{
    QFETCH(QString, word);
    QFETCH(QString, note);
    Lookup lookup(m_folder.filePath(QStringLiteral("cache")));
    const PerlDocView view = lookup.show(perldoc::topicFor(word));
    QCOMPARE(view.document, QStringLiteral("perl"));
    QCOMPARE(view.found, note.isEmpty());
    QVERIFY2(view.html.contains(note.toHtmlEscaped()), qPrintable(view.html.left(300)));
    // perl's index, with its list of documents as links followed inside the window
    QVERIFY(view.html.contains(QLatin1String("href=\"perldoc:perlfunc\"")));
}

void TestPerlDocLookup::missingDocumentationNamesItsPackage_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("message");
    QTest::newRow("perlfunc") << "substr" << QStringList() << "perlfunc is not installed";
    QTest::newRow("perlvar") << "$_" << QStringList() << "perlvar is not installed";
    QTest::newRow("a module, and no index") << "File::Temp" << QStringList() << "perl is not installed";
    QTest::newRow("no perl on PATH") << "substr" << QStringList{"PATH=/nonexistent"}
                                     << "perl was not found; it comes with the Debian package perl";
}

// With no PODs where the lookup searches (perl-doc not installed), the window says which
// package brings them; with no perl, which package brings perl.
void TestPerlDocLookup::missingDocumentationNamesItsPackage()
{
    QFETCH(QString, word);
    QFETCH(QStringList, environment);
    QFETCH(QString, message);
    QTemporaryDir empty;
    // An empty temporary folder as the only search folder leaves no POD to find.
    Lookup lookup(m_folder.filePath(QStringLiteral("cache")), {empty.path()}, {}, environment);
    const PerlDocView view = lookup.show(perldoc::topicFor(word));
    QVERIFY(!view.found);
    QVERIFY2(view.html.contains(message), qPrintable(view.html));
    // Only rows with perl on PATH expect the perl-doc note; without perl, the message names perl's
    // own package.
    if (environment.isEmpty())
        QVERIFY2(view.html.contains(QLatin1String("Debian package perl-doc")), qPrintable(view.html));
}

void TestPerlDocLookup::programsMapRenamesPerl()
{
    const QString marker = m_folder.filePath(QStringLiteral("ran"));
    const QString wrapper = m_folder.filePath(QStringLiteral("myperl"));
    // The wrapper appends a line to the marker file on each run, then hands all its arguments to
    // perl.
    QVERIFY(writeFile(wrapper, QStringLiteral("#!/bin/sh\necho >>'%1'\nexec perl \"$@\"\n").arg(marker).toUtf8()));
    QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The map line sends perl to the wrapper; the marker file then shows that the wrapper ran.
    Lookup renamed(QString(), {}, QStringLiteral("perl = %1 %*\n").arg(wrapper));
    QVERIFY(renamed.show(perldoc::topicFor(QStringLiteral("qw"))).found);
    QVERIFY(QFile::exists(marker));

    Lookup missing(QString(), {}, QStringLiteral("perl = /opt/nowhere/perl %*\n"));
    const PerlDocView view = missing.show(perldoc::topicFor(QStringLiteral("qw")));
    // The message names the mapped program rather than perl.
    QVERIFY2(view.html.contains(QLatin1String("/opt/nowhere/perl was not found")), qPrintable(view.html));
}

QTEST_GUILESS_MAIN(TestPerlDocLookup)
#include "tst_perldoclookup.moc"
