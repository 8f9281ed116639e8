/*
 * Runs a small perl script through CgiRun and checks, from inside the process, which environment
 * variables and standard-input bytes a request produces. Each row of environmentAndBody lists only
 * the variables that differ from a plain GET. The test merges them over a fixed baseline and
 * compares the whole map, so any extra or missing variable fails. The private run helper starts a
 * fresh CgiRun per request, waits for its finished signal and unpacks the CgiResult, and parseSeen
 * turns the script's output back into a map and body bytes. Further tests cover multipart bodies,
 * byte-exact form escaping and requests that start no process.
 */
#include "perltools/cgirun.h"

#include "platform/userfolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// What a CGI script gets from the workbench, seen from inside: the script below prints every
// variable of its environment and its standard input in hex, and the tests compare that with
// the variables and body a server sends for the request.
namespace {

// Binary mode and an undefined $/ read all of standard input as raw bytes. Printing it with unpack
// H* as one hex line keeps NULs, CR LF and high bytes apart from the line-based variable listing.
const QByteArray EnvScript = "#!/usr/bin/perl\n"
                             "binmode STDIN; binmode STDOUT;\n"
                             "local $/; my $in = <STDIN>; $in = '' unless defined $in;\n"
                             "print \"Content-Type: text/plain\\n\\n\";\n"
                             "print \"$_=$ENV{$_}\\n\" for sort keys %ENV;\n"
                             "print 'BODY=', unpack('H*', $in), \"\\n\";\n";

using Variables = QMap<QString, QString>;

// One run as the script saw it: its environment by name, and the decoded bytes of its standard
// input.
struct Seen {
    Variables variables;
    QByteArray body;
};

Seen parseSeen(const QByteArray &body)
{
    Seen seen;
    for (const QByteArray &line : body.split('\n')) {
        // Splitting at the first '=' keeps values that contain '=' whole: QUERY_STRING=page=2&x=1
        // gives the name QUERY_STRING and the value page=2&x=1.
        const qsizetype equals = line.indexOf('=');
        // Skips the header line, which holds no '=', the blank line after it, and any line that
        // starts with '='.
        if (equals <= 0)
            continue;
        const QString name = QString::fromUtf8(line.left(equals));
        // The BODY line is hex from unpack H*, so fromHex restores the exact standard-input bytes.
        if (name == QLatin1String("BODY"))
            seen.body = QByteArray::fromHex(line.mid(equals + 1));
        else
            seen.variables.insert(name, QString::fromUtf8(line.mid(equals + 1)));
    }
    return seen;
}

// The environment handed to every CgiRun here. Only PATH, PERL5LIB and LANG appear in the expected
// baseline, so the exact map comparison also proves that HOME, DISPLAY and the other entries are
// not passed on.
const QStringList EditorEnvironment = {
    QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"), QStringLiteral("PERL5LIB=/opt/velmora-lib"),
    QStringLiteral("LANG=C.UTF-8"), QStringLiteral("HOME=/home/someone"), QStringLiteral("DISPLAY=:0"),
    QStringLiteral("SECRET_TOKEN=never-passed")};

} // namespace

// Lets cgi::Request be a QTest data column and travel through QVariant.
Q_DECLARE_METATYPE(cgi::Request)

class TestCgiEnvironment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void environmentAndBody_data();
    void environmentAndBody();
    void multipartBodyAsTheScriptReadsIt();
    void everyByteOfAFormValue();
    void formEscapeForms_data();
    void formEscapeForms();
    void badRequestsStartNothing_data();
    void badRequestsStartNothing();

private:
    // Always runs under the path m_script, so SCRIPT_NAME and the other path variables stay the
    // same even when other script bytes are passed. A refused start returns a result holding only
    // the error text; a 20-second time-out returns an empty one.
    CgiResult run(const cgi::Request &request, const QByteArray &script = EnvScript);

    QTemporaryDir m_folder;
    QString m_script;
    UserFolders m_folders = UserFolders::fromSystemEnvironment();
};

void TestCgiEnvironment::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The blank in the file name makes SCRIPT_NAME, kept as /show env.pl, differ from REQUEST_URI,
    // escaped to /show%20env.pl.
    m_script = QDir(m_folder.path()).filePath(QStringLiteral("show env.pl"));
    QFile file(m_script);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(EnvScript) == EnvScript.size());
}

CgiResult TestCgiEnvironment::run(const cgi::Request &request, const QByteArray &script)
{
    CgiRun runner(m_folders, EditorEnvironment);
    QSignalSpy finished(&runner, &CgiRun::finished);
    QString error;
    // The third field is the count of newlines in the script bytes, 6 for EnvScript.
    if (!runner.start({script, m_script, int(script.count('\n'))}, request, 20000, &error)) {
        CgiResult none;
        none.errors = error;
        return none;
    }
    if (!finished.wait(20000))
        return {};
    // The first argument of the first finished emission carries the CgiResult.
    return finished.first().first().value<CgiResult>();
}

void TestCgiEnvironment::environmentAndBody_data()
{
    QTest::addColumn<cgi::Request>("request");
    // The variables that differ from a plain GET without a query; "-" for one that is not set.
    QTest::addColumn<Variables>("differing");
    QTest::addColumn<QByteArray>("body");

    cgi::Request get;
    // Differs in nothing: the baseline alone is expected, and no body.
    QTest::newRow("plain GET") << get << Variables{} << QByteArray();

    cgi::Request form;
    form.queryString = QStringLiteral("page=2");
    // Names and values are escaped on their own. The & in a name becomes %26, the = in a value
    // %3D, and the blank becomes +.
    form.form = {{QStringLiteral("name"), QStringLiteral("Ann Lee")}, {QStringLiteral("a&b"), QStringLiteral("1=2")}};
    // For GET the form is appended after the typed query with &, and REQUEST_URI carries the same
    // query behind the escaped script path.
    QTest::newRow("GET form after the typed query")
        << form
        << Variables{{"QUERY_STRING", "page=2&name=Ann+Lee&a%26b=1%3D2"},
                     {"REQUEST_URI", "/show%20env.pl?page=2&name=Ann+Lee&a%26b=1%3D2"}}
        << QByteArray();

    cgi::Request head = form;
    head.method = QStringLiteral("HEAD");
    head.queryString.clear();
    // HEAD treats the form like GET: with the typed query cleared, QUERY_STRING holds only the
    // form.
    QTest::newRow("HEAD form") << head
                               << Variables{{"REQUEST_METHOD", "HEAD"},
                                            {"QUERY_STRING", "name=Ann+Lee&a%26b=1%3D2"},
                                            {"REQUEST_URI", "/show%20env.pl?name=Ann+Lee&a%26b=1%3D2"}}
                               << QByteArray();

    cgi::Request post = form;
    post.method = QStringLiteral("POST");
    // For POST the typed query stays in QUERY_STRING and the form becomes the body. The first pair
    // takes 12 bytes, the & 1 and the second pair 11, hence CONTENT_LENGTH 24.
    QTest::newRow("POST form: body, not query")
        << post
        << Variables{{"REQUEST_METHOD", "POST"},
                     {"QUERY_STRING", "page=2"},
                     {"REQUEST_URI", "/show%20env.pl?page=2"},
                     {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                     {"CONTENT_LENGTH", "24"}}
        << QByteArray("name=Ann+Lee&a%26b=1%3D2");

    cgi::Request empty;
    empty.method = QStringLiteral("POST");
    // A POST with no form still gets the form content type and a CONTENT_LENGTH of 0, and the
    // script reads an empty body.
    QTest::newRow("POST nothing") << empty
                                  << Variables{{"REQUEST_METHOD", "POST"},
                                               {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                                               {"CONTENT_LENGTH", "0"}}
                                  << QByteArray();

    cgi::Request raw;
    raw.method = QStringLiteral("PUT");
    raw.bodyKind = cgi::BodyKind::Raw;
    raw.rawContentType = QStringLiteral("application/json");
    // The explicit size 16 keeps the bytes after the NUL: 10 for the JSON text, 2 for CR LF, 1 for
    // the NUL and 3 for end.
    raw.rawBody = QByteArray("{\"a\":\"\xc3\xa9\"}\r\n\0end", 16);
    QTest::newRow("PUT raw body with a NUL") << raw
                                             << Variables{{"REQUEST_METHOD", "PUT"},
                                                          {"CONTENT_TYPE", "application/json"},
                                                          {"CONTENT_LENGTH", "16"}}
                                             << raw.rawBody;

    cgi::Request extras;
    extras.method = QStringLiteral("DELETE");
    extras.pathInfo = QStringLiteral("/items/7");
    // The blank entry is dropped and the others are trimmed before joining with '; ', which gives
    // session=abc; theme=dark.
    extras.cookies = {QStringLiteral("session=abc"), QStringLiteral(" "), QStringLiteral(" theme=dark ")};
    // Header names become HTTP_ plus the name in upper case with dashes turned to underscores. The
    // Content-Length header does not override the computed length: CONTENT_LENGTH stays 0 and no
    // HTTP_CONTENT_LENGTH appears.
    extras.headers = {{QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest")},
                      {QStringLiteral("Accept-Language"), QStringLiteral("de, en;q=0.5")},
                      {QStringLiteral("Content-Length"), QStringLiteral("999")}};
    // NAME=value entries are set as variables and replace baseline values, as SERVER_PORT 443
    // shows.
    extras.environment = {QStringLiteral("HTTPS=on"), QStringLiteral("SERVER_PORT=443"),
                          QStringLiteral("REMOTE_USER=ann")};
    // Even DELETE without a form gets the form content type and a zero length. FOLDER in
    // PATH_TRANSLATED is replaced by the document root in the test, so the value is the root
    // joined with PATH_INFO.
    QTest::newRow("path info, cookies, headers, variables")
        << extras
        << Variables{{"REQUEST_METHOD", "DELETE"},
                     {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                     {"CONTENT_LENGTH", "0"},
                     {"PATH_INFO", "/items/7"},
                     {"PATH_TRANSLATED", "FOLDER/items/7"},
                     {"REQUEST_URI", "/show%20env.pl/items/7"},
                     {"HTTP_COOKIE", "session=abc; theme=dark"},
                     {"HTTP_X_REQUESTED_WITH", "XMLHttpRequest"},
                     {"HTTP_ACCEPT_LANGUAGE", "de, en;q=0.5"},
                     {"HTTPS", "on"},
                     {"SERVER_PORT", "443"},
                     {"REMOTE_USER", "ann"}}
        << QByteArray();
}

void TestCgiEnvironment::environmentAndBody()
{
    QFETCH(cgi::Request, request);
    QFETCH(Variables, differing);
    QFETCH(QByteArray, body);

    const QString folder = m_folder.path();
    // The variables of a plain GET. The script must see exactly these, plus each row's
    // differences.
    Variables expected{{"GATEWAY_INTERFACE", "CGI/1.1"},
                       {"SERVER_PROTOCOL", "HTTP/1.1"},
                       {"SERVER_SOFTWARE", "Velmora-CGI-Workbench"},
                       {"SERVER_NAME", "localhost"},
                       {"SERVER_PORT", "80"},
                       {"HTTP_HOST", "localhost"},
                       {"HTTP_USER_AGENT", "Velmora CGI Workbench"},
                       {"REMOTE_ADDR", "127.0.0.1"},
                       {"REQUEST_METHOD", "GET"},
                       {"QUERY_STRING", ""},
                       {"SCRIPT_NAME", "/show env.pl"},
                       {"SCRIPT_FILENAME", m_script},
                       {"DOCUMENT_ROOT", folder},
                       {"REQUEST_URI", "/show%20env.pl"},
                       {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                       {"PERL5LIB", "/opt/velmora-lib"},
                       {"LANG", "C.UTF-8"}};
    // Row entries overwrite or add to the baseline. FOLDER is swapped for the temporary folder so
    // that paths can be written in the data.
    for (auto it = differing.cbegin(); it != differing.cend(); ++it)
        expected.insert(it.key(), QString(it.value()).replace(QLatin1String("FOLDER"), folder));

    const CgiResult result = run(request);
    // On failure the message shows why the run did not exit: the start error or the run's failure
    // text.
    QVERIFY2(result.run.exited(), qPrintable(result.errors + result.run.failure));
    QCOMPARE(result.run.exitCode, 0);
    const Seen seen = parseSeen(result.response.body);
    QCOMPARE(seen.variables, expected);
    QCOMPARE(seen.body, body);
}

// The multipart body as a browser sends it, a file field with the file's own bytes.
void TestCgiEnvironment::multipartBodyAsTheScriptReadsIt()
{
    // The quotes in the file name check that the filename parameter escapes them as %22.
    const QString upload = QDir(m_folder.path()).filePath(QStringLiteral("photo \"1\".png"));
    QFile file(upload);
    // Ends with a NUL byte, so the file's bytes must pass unaltered as binary.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(1, '\0');
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();

    cgi::Request request;
    request.method = QStringLiteral("POST");
    request.bodyKind = cgi::BodyKind::Multipart;
    // The third member is a file path. A field with one becomes a file part whose filename is the
    // path's file name; the other field becomes a plain value part.
    request.form = {{QStringLiteral("title"), QStringLiteral("Größe 1"), {}}, {QStringLiteral("photo"), {}, upload}};
    const CgiResult result = run(request);
    const Seen seen = parseSeen(result.response.body);
    const QString type = seen.variables.value(QStringLiteral("CONTENT_TYPE"));
    QVERIFY2(type.startsWith(QLatin1String("multipart/form-data; boundary=")), qPrintable(type));
    // The boundary is whatever follows the first '=' in CONTENT_TYPE, so the expected body can be
    // rebuilt around it.
    const QByteArray boundary = type.mid(type.indexOf(u'=') + 1).toLatin1();
    // Every line ends in CR LF, the text value is sent as UTF-8, and the final boundary carries
    // the closing --.
    const QByteArray expected = "--" + boundary + "\r\n"
        "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
        "Gr\xc3\xb6\xc3\x9f" "e 1\r\n"
        "--" + boundary + "\r\n"
        "Content-Disposition: form-data; name=\"photo\"; filename=\"photo %221%22.png\"\r\n"
        "Content-Type: image/png\r\n\r\n" + png + "\r\n"
        "--" + boundary + "--\r\n";
    QCOMPARE(seen.body, expected);
    // CONTENT_LENGTH must count every byte of the body, the multipart framing included.
    QCOMPARE(seen.variables.value(QStringLiteral("CONTENT_LENGTH")), QString::number(expected.size()));
}

// Every code point 0-255 in a name and a value comes back whole through perl's own decoding.
void TestCgiEnvironment::everyByteOfAFormValue()
{
    // Code points 0 to 255, including NUL, =, & and +, which the escaping must protect.
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(c);
    // The decoder splits QUERY_STRING at & and at the first =, turns + into blanks and decodes
    // only %XX with upper-case hex, then prints each name and value in hex. Lower-case escapes
    // would stay undecoded and fail the comparison.
    const QByteArray decoder = "#!/usr/bin/perl\n"
                               "print \"Content-Type: text/plain\\n\\n\";\n"
                               "for (split /&/, $ENV{QUERY_STRING}) { my ($n, $v) = map { tr/+/ /; s/%([0-9A-F]{2})/chr hex $1/ge; $_ } split /=/, $_, 2;"
                               " print unpack('H*', $n), ' ', unpack('H*', $v), \"\\n\" }\n";
    cgi::Request request;
    // A GET form, so name and value travel in QUERY_STRING.
    request.form = {{all, all, {}}};
    const CgiResult result = run(request, decoder);
    // Code points 128 to 255 are expected as their two UTF-8 bytes each.
    const QByteArray hex = all.toUtf8().toHex();
    QCOMPARE(result.response.body, hex + ' ' + hex + '\n');
}

void TestCgiEnvironment::formEscapeForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("escaped");
    // Letters, digits and - . _ * pass through unchanged.
    QTest::newRow("kept") << QByteArray("AZaz09-._*") << QByteArray("AZaz09-._*");
    // A blank becomes +, so a literal + must be escaped as %2B.
    QTest::newRow("blank and plus") << QByteArray("a b+c") << QByteArray("a+b%2Bc");
    // ~ is escaped too, and escapes use upper-case hex.
    QTest::newRow("separators") << QByteArray("&=%;#?/~") << QByteArray("%26%3D%25%3B%23%3F%2F%7E");
    // The explicit length 6 keeps the NUL and the bytes after it.
    QTest::newRow("line ends, NUL, high bytes") << QByteArray("\r\n\0\x7f\x80\xff", 6) << QByteArray("%0D%0A%00%7F%80%FF");
}

void TestCgiEnvironment::formEscapeForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, escaped);
    QCOMPARE(cgi::formEscape(bytes), escaped);
}

void TestCgiEnvironment::badRequestsStartNothing_data()
{
    QTest::addColumn<cgi::Request>("request");
    QTest::addColumn<QString>("error");

    // A file field whose path does not exist must fail the start.
    cgi::Request vanished;
    vanished.method = QStringLiteral("POST");
    vanished.bodyKind = cgi::BodyKind::Multipart;
    vanished.form = {{QStringLiteral("upload"), {}, QStringLiteral("/nonexistent/velmora/gone.txt")}};
    QTest::newRow("body file vanished") << vanished << "The file of the field \"upload\" cannot be read";

    cgi::Request header;
    // A blank in a header name is refused.
    header.headers = {{QStringLiteral("Bad Name"), QStringLiteral("x")}};
    QTest::newRow("header name with a blank") << header << "\"Bad Name\" is not a name a request header can have.";

    cgi::Request variable;
    // An environment entry needs a non-empty name before the =.
    variable.environment = {QStringLiteral("=x")};
    QTest::newRow("variable without a name") << variable << "\"=x\" is not a variable: write NAME=value.";
}

void TestCgiEnvironment::badRequestsStartNothing()
{
    QFETCH(cgi::Request, request);
    QFETCH(QString, error);
    // Run files matching VMR.*.TMP in the current folder are listed first, so only files this
    // start leaves behind change the list.
    const QStringList before = QDir::current().entryList({QStringLiteral("VMR.*.TMP")});
    CgiRun runner(m_folders, EditorEnvironment);
    QString why;
    // start must return false, fill why and start no process.
    QVERIFY(!runner.start({EnvScript, m_script, 6}, request, 20000, &why));
    // startsWith lets the message carry more text after the expected part.
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QVERIFY(!runner.isRunning());
    // The run file written for it is gone again.
    QCOMPARE(QDir::current().entryList({QStringLiteral("VMR.*.TMP")}), before);
}

QTEST_GUILESS_MAIN(TestCgiEnvironment)
#include "tst_cgienvironment.moc"
