/*
 * Tests how CGI pages are followed. cgi::followedRequest decides which links and forms lead back
 * to the script being run and builds their requests. CgiPageView reports form submissions and link
 * clicks as signals instead of loading them. A full run goes through the editor's CGI workbench
 * and the real browser program, from a temporary current folder, with a Perl script whose first
 * page submits itself, so two runs must finish in turn.
 */
#include "app/cgiworkbench.h"
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "browser/cgipageview.h"
#include "editorfixture.h"
#include "perltools/cgifollow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

// Registers cgi::Request as a Qt meta-type, so QVariant can carry it.
Q_DECLARE_METATYPE(cgi::Request)

namespace {

// Works in a folder of its own as the current folder, where the run files go.
struct CurrentFolder {
    QTemporaryDir folder;
    // Read when the object is made, before the constructor body changes the folder; the destructor
    // puts it back.
    QString previous = QDir::currentPath();
    CurrentFolder() { QDir::setCurrent(folder.path()); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

} // namespace

class TestCgiPage : public QObject {
    Q_OBJECT
private slots:
    void followedRequests_data();
    void followedRequests();
    void pageHandsOverFormsAndLinks();
    void twoStepFormThroughTheBrowserProgram();
};

void TestCgiPage::followedRequests_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("isForm");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("pathInfo");
    QTest::addColumn<QString>("query");

    // The script is /srv/cgi/form.pl. A link keeps its query string; path info after the script
    // name is split off as "/a/b", and "%26" stays encoded in the query.
    QTest::newRow("link to the script") << "GET" << "file:///srv/cgi/form.pl?step=2" << false << true << "" << "step=2";
    QTest::newRow("link with path info") << "GET" << "file:///srv/cgi/form.pl/a/b?x=%26" << false << true << "/a/b"
                                         << "x=%26";
    // A script with the same file name is followed even at another address.
    QTest::newRow("same script name elsewhere") << "GET" << "http://localhost/cgi-bin/form.pl?x=1" << false << true
                                                << "" << "x=1";
    // A GET form drops its action's query, since its fields are what gets sent; a POST form keeps
    // the query beside the fields.
    QTest::newRow("GET form drops the action's query") << "GET" << "file:///srv/cgi/form.pl?old=1" << true << true
                                                       << "" << "";
    QTest::newRow("POST form keeps it") << "POST" << "file:///srv/cgi/form.pl?old=1" << true << true << "" << "old=1";
    QTest::newRow("another script") << "GET" << "file:///srv/cgi/other.pl" << false << false << "" << "";
    // The whole file name must match, so myform.pl is not form.pl.
    QTest::newRow("a name that only ends the same") << "GET" << "file:///srv/cgi/myform.pl" << false << false << ""
                                                    << "";
    QTest::newRow("another site") << "GET" << "https://example.org/" << false << false << "" << "";
}

void TestCgiPage::followedRequests()
{
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(bool, isForm);
    QFETCH(bool, followed);
    QFETCH(QString, pathInfo);
    QFETCH(QString, query);
    const QStringList fields{QStringLiteral("name"), QStringLiteral("Ann")};
    // Form fields travel as a flat name, value list and come out as one cgi::Field {name, Ann}; a
    // link carries none.
    const cgi::Followed page{method, QUrl(target), QString(), isForm ? fields : QStringList(), isForm};
    const std::optional<cgi::Request> request = cgi::followedRequest(page, QStringLiteral("/srv/cgi/form.pl"));
    QCOMPARE(request.has_value(), followed);
    if (!request)
        return;
    QCOMPARE(request->method, method);
    QCOMPARE(request->pathInfo, pathInfo);
    QCOMPARE(request->queryString, query);
    const QList<cgi::Field> form = isForm ? QList<cgi::Field>{{QStringLiteral("name"), QStringLiteral("Ann")}} : QList<cgi::Field>();
    QCOMPARE(request->form, form);
}

// The page view loads nothing itself: a form sent and a link clicked come out as signals, with
// the form's fields and the addresses resolved against the script's.
void TestCgiPage::pageHandsOverFormsAndLinks()
{
    CgiPageView view;
    view.resize(400, 300);
    view.show();
    // The spies exist before showBody, so no signal can be missed.
    QSignalSpy shown(&view, &CgiPageView::shown);
    QSignalSpy forms(&view, &CgiPageView::formSent);
    QSignalSpy links(&view, &CgiPageView::linkFollowed);
    const QUrl base = cgi::scriptUrl(QStringLiteral("/srv/cgi/form.pl"));
    view.showBody("<form method=post action='form.pl?step=2'><input name=name value='Ann Lee'>"
                  "<input type=checkbox name=tick value=yes checked><button name=go value=next>Go</button></form>"
                  "<a id=l href='form.pl/more?x=1'>more</a>",
                  QStringLiteral("text/html; charset=UTF-8"), base);
    QVERIFY(shown.wait(20000));
    // The shown signal carries true for the body put on show.
    QVERIFY(shown.first().first().toBool());
    // Clicking the button through JavaScript submits the form, which comes out as formSent rather
    // than a load.
    view.page()->runJavaScript(QStringLiteral("document.querySelector('button').click()"));
    QVERIFY(forms.wait(10000));
    QCOMPARE(forms.first().at(0).toString(), QStringLiteral("POST"));
    QCOMPARE(forms.first().at(1).toUrl(), QUrl(QStringLiteral("file:///srv/cgi/form.pl?step=2")));
    QCOMPARE(forms.first().at(2).toString(), QStringLiteral("application/x-www-form-urlencoded"));
    // The fields come in document order as a flat list, with the checked box and the clicked
    // button's own name and value.
    QCOMPARE(forms.first().at(3).toStringList(),
             (QStringList{"name", "Ann Lee", "tick", "yes", "go", "next"}));
    view.page()->runJavaScript(QStringLiteral("document.getElementById('l').click()"));
    QVERIFY(links.wait(10000));
    // The relative link is resolved with its path info and query kept.
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("file:///srv/cgi/form.pl/more?x=1")));
}

// A two-step form through the real browser program: the first page sends its form by itself,
// the workbench runs the script on it, and the second page greets the name sent.
void TestCgiPage::twoStepFormThroughTheBrowserProgram()
{
    CurrentFolder current;
    EditorFixture fixture;
    fixture.skipFirstRunTipsAndWelcome();
    // The real browser program, from VELMORA_PROGRAM_DIR, is linked into the fixture's program
    // folder, where the editor looks for ondrel-browser.
    QVERIFY(QFile::link(QStringLiteral(VELMORA_PROGRAM_DIR "/ondrel-browser"),
                        fixture.programFolder.filePath(QStringLiteral("ondrel-browser"))));
    QTemporaryDir scripts;
    const QString path = QDir(scripts.path()).filePath(QStringLiteral("steps.pl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Without name=... in a POST body, the script prints step 1, whose onload clicks Next and
    // posts name=Ann back to the same script; with it, the page is titled "Hello Ann".
    file.write("#!/usr/bin/perl\n"
               "my $in = ''; read STDIN, $in, $ENV{CONTENT_LENGTH} if $ENV{REQUEST_METHOD} eq 'POST';\n"
               "print \"Content-Type: text/html\\n\\n\";\n"
               "if ($in =~ /name=(\\w+)/) { print \"<title>Hello $1</title><p>step 2\"; exit }\n"
               "print \"<title>Step 1</title><body onload=\\\"document.querySelector('button').click()\\\">\";\n"
               "print \"<form method=post action=steps.pl><input name=name value=Ann><button>Next</button></form>\";\n");
    file.close();

    EditorWindow window(fixture.context);
    window.show();
    QVERIFY(window.document().loadEditorFile(path));
    window.action(QStringLiteral("mnuCgiWorkbench"))->trigger();
    auto *workbench = window.findChild<CgiWorkbench *>(QStringLiteral("CgiWorkbench"));
    QVERIFY(workbench);
    // Each run of the script counts one ranToEnd, so two mean the self-submitted form went through
    // the workbench as well.
    QSignalSpy ended(workbench, &CgiWorkbench::ranToEnd);
    workbench->run();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 60000);
    // The caption joins the script name and the last page's title, and the last request was the
    // POST.
    QCOMPARE(workbench->windowTitle(), QStringLiteral("CGI Workbench: steps.pl - Hello Ann"));
    QCOMPARE(workbench->request().method, QStringLiteral("POST"));
    QVERIFY(fixture.prompts.messages.isEmpty());
}

QTEST_MAIN(TestCgiPage)
#include "tst_cgipage.moc"
