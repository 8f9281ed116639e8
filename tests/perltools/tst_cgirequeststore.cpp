/*
 * Tests CgiRequestStore, which remembers the requests sent to a script in one file per script
 * inside a folder and returns them with load. remember and load must round-trip every request
 * field. The list is newest first, a repeated request moves to the front, and at most
 * CgiRequestStore::Kept entries stay. fileFor gives the file a script's requests go to. load
 * ignores a file that records another script or cannot be parsed, and the next remember overwrites
 * it.
 */
#include "perltools/cgirequeststore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Requests that differ only in their query, so each n is distinct and the list order is easy to
// check.
cgi::Request numbered(int n)
{
    cgi::Request request;
    request.queryString = QStringLiteral("n=%1").arg(n);
    return request;
}

} // namespace

class TestCgiRequestStore : public QObject {
    Q_OBJECT
private slots:
    void everyPartComesBack();
    void newestFirstTenKept();
    void scriptsKeepTheirOwn();
    void damagedFileGivesNothing();
};

void TestCgiRequestStore::everyPartComesBack()
{
    QTemporaryDir folder;
    // The store's folder does not exist yet, so remember has to create it.
    const CgiRequestStore store(QDir(folder.path()).filePath(QStringLiteral("cgi-requests")));
    cgi::Request request;
    request.method = QStringLiteral("PUT");
    request.pathInfo = QStringLiteral("/a b");
    request.queryString = QStringLiteral("x=1&y=%C3%A9");
    // A newline, quotes and blanks in values, plus NUL and 0xff in the raw body, check that the
    // saved form keeps every field exactly.
    request.form = {{QStringLiteral("name"), QStringLiteral("Ann\n\"Lee\"")},
                    {QStringLiteral("upload"), {}, QStringLiteral("/tmp/a file.txt")}};
    request.bodyKind = cgi::BodyKind::Raw;
    request.rawBody = QByteArray("\0\xff\r\n", 4);
    request.rawContentType = QStringLiteral("application/octet-stream");
    request.cookies = {QStringLiteral("a=1"), QStringLiteral("b=2")};
    request.headers = {{QStringLiteral("X-Test"), QStringLiteral("ü")}};
    request.environment = {QStringLiteral("HTTPS=on")};
    QString error;
    QVERIFY2(store.remember(QStringLiteral("/srv/cgi/form.pl"), request, &error), qPrintable(error));
    QCOMPARE(store.load(QStringLiteral("/srv/cgi/form.pl")), QList<cgi::Request>{request});
    // Written whole and renamed: no temporary file is left beside it.
    QCOMPARE(QDir(QDir(folder.path()).filePath(QStringLiteral("cgi-requests"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestCgiRequestStore::newestFirstTenKept()
{
    QTemporaryDir folder;
    const CgiRequestStore store(folder.path());
    const QString script = QStringLiteral("/srv/cgi/form.pl");
    QString error;
    // Twelve different requests, more than are kept, so the oldest must drop.
    for (int n = 1; n <= 12; ++n)
        QVERIFY(store.remember(script, numbered(n), &error));
    // Sending an earlier request again moves it up instead of keeping it twice.
    QVERIFY(store.remember(script, numbered(5), &error));
    // Expected is 5 first, then 12 down to 3 without 5, ten entries in all. Requests 1 and 2 fall
    // off, and mid cuts the list to Kept.
    QList<cgi::Request> expected{numbered(5)};
    for (int n = 12; n >= 3; --n)
        if (n != 5)
            expected << numbered(n);
    QCOMPARE(store.load(script), expected.mid(0, CgiRequestStore::Kept));
}

void TestCgiRequestStore::scriptsKeepTheirOwn()
{
    QTemporaryDir folder;
    const CgiRequestStore store(folder.path());
    QString error;
    QVERIFY(store.remember(QStringLiteral("/a/one.pl"), numbered(1), &error));
    QVERIFY(store.remember(QStringLiteral("/b/one.pl"), numbered(2), &error));
    QCOMPARE(store.load(QStringLiteral("/a/one.pl")), QList<cgi::Request>{numbered(1)});
    QCOMPARE(store.load(QStringLiteral("/b/one.pl")), QList<cgi::Request>{numbered(2)});
    // A script never remembered loads as an empty list.
    QVERIFY(store.load(QStringLiteral("/c/one.pl")).isEmpty());
    // A file that names another script (its hash is the same) is not taken for this one.
    QVERIFY(QFile::copy(store.fileFor(QStringLiteral("/a/one.pl")), store.fileFor(QStringLiteral("/d/one.pl"))));
    QVERIFY(store.load(QStringLiteral("/d/one.pl")).isEmpty());
}

void TestCgiRequestStore::damagedFileGivesNothing()
{
    QTemporaryDir folder;
    const CgiRequestStore store(folder.path());
    const QString script = QStringLiteral("/a/one.pl");
    QFile file(store.fileFor(script));
    // A JSON text cut off inside the requests array, though it names the right script.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"script\": \"/a/one.pl\", \"requests\": [") > 0);
    file.close();
    QVERIFY(store.load(script).isEmpty());
    // And the next request replaces it.
    QString error;
    QVERIFY(store.remember(script, numbered(1), &error));
    QCOMPARE(store.load(script), QList<cgi::Request>{numbered(1)});
}

QTEST_GUILESS_MAIN(TestCgiRequestStore)
#include "tst_cgirequeststore.moc"
