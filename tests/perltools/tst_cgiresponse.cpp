/*
 * Tests how a CGI script's output is read. cgi::parseResponse splits it into the status line a
 * server would send, the headers, the body, whether the blank line ending the headers was found,
 * and the lines that are not headers. cgi::bodyUtf8 then turns the body into UTF-8 by its declared
 * charset, or into a hex dump for non-text, with a note for the user, and cgi::pageTitle takes the
 * title from HTML. cgi::serverChecks combines a parsed response with facts about the script and
 * its run into the messages about how a web server would treat the script.
 */
#include "perltools/cgichecks.h"
#include "perltools/cgiresponse.h"

#include <QTest>

using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// Flattens the response headers into name and value pairs in their order, so QCOMPARE can show any
// difference.
Headers headersOf(const cgi::Response &response)
{
    Headers headers;
    for (const cgi::ResponseHeader &header : response.headers)
        headers << qMakePair(header.name, header.value);
    return headers;
}

} // namespace

class TestCgiResponse : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void bodyInItsCharset_data();
    void bodyInItsCharset();
    void title_data();
    void title();
    void checks_data();
    void checks();
};

void TestCgiResponse::parse_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("nph");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("headerEnd");
    QTest::addColumn<int>("badLines");

    const Headers html{{"Content-Type", "text/html"}};
    // Without a Status header the status line is HTTP/1.1 200 OK. When headerEnd is true, the body
    // is everything after the blank line.
    QTest::newRow("LF") << QByteArray("Content-Type: text/html\n\n<p>hi</p>\n") << false
                        << QByteArray("HTTP/1.1 200 OK") << html << QByteArray("<p>hi</p>\n") << true << 0;
    QTest::newRow("CR LF, body keeps its CR LF")
        << QByteArray("Content-Type: text/html\r\n\r\n<p>\r\nhi</p>") << false << QByteArray("HTTP/1.1 200 OK") << html
        << QByteArray("<p>\r\nhi</p>") << true << 0;
    // A header line may end in LF or CR LF, and blanks around a value are trimmed: X-A:  1 gives
    // 1.
    QTest::newRow("mixed line ends, no body") << QByteArray("Content-Type: text/html\r\nX-A:  1 \n\r\n") << false
                                              << QByteArray("HTTP/1.1 200 OK")
                                              << Headers{{"Content-Type", "text/html"}, {"X-A", "1"}} << QByteArray()
                                              << true << 0;
    // The Status header sets the status line yet stays among the headers, and header names keep
    // their case.
    QTest::newRow("Status") << QByteArray("Status: 404 Not Found\nContent-type: text/plain\n\nnone") << false
                            << QByteArray("HTTP/1.1 404 Not Found")
                            << Headers{{"Status", "404 Not Found"}, {"Content-type", "text/plain"}} << QByteArray("none")
                            << true << 0;
    // A code without a reason gets its standard reason phrase.
    QTest::newRow("Status without a reason") << QByteArray("Status: 500\n\n") << false
                                             << QByteArray("HTTP/1.1 500 Internal Server Error")
                                             << Headers{{"Status", "500"}} << QByteArray() << true << 0;
    // A Location header with no Status makes a 302 Found.
    QTest::newRow("Location alone is a redirect") << QByteArray("Location: http://example.org/\n\n") << false
                                                  << QByteArray("HTTP/1.1 302 Found")
                                                  << Headers{{"Location", "http://example.org/"}} << QByteArray() << true
                                                  << 0;
    // A Status that is not a number gives 500, though the headers and body are still read.
    QTest::newRow("Status not a number") << QByteArray("Status: OK\nContent-Type: text/html\n\nx") << false
                                         << QByteArray("HTTP/1.1 500 Internal Server Error")
                                         << Headers{{"Status", "OK"}, {"Content-Type", "text/html"}} << QByteArray("x")
                                         << true << 0;
    // A line starting with a tab continues the header above it and is joined with one blank, so a
    // and b give a b.
    QTest::newRow("folded header") << QByteArray("Content-Type: text/html\nX-Long: a\n\tb\n\n") << false
                                   << QByteArray("HTTP/1.1 200 OK")
                                   << Headers{{"Content-Type", "text/html"}, {"X-Long", "a b"}} << QByteArray() << true
                                   << 0;
    // The HTML line, met where a header or the blank line should be, counts as one bad line. With
    // no header end, the body stays empty and the status is 500.
    QTest::newRow("missing blank line") << QByteArray("Content-Type: text/html\n<html>hi</html>\n") << false
                                        << QByteArray("HTTP/1.1 500 Internal Server Error") << html << QByteArray()
                                        << false << 1;
    // Output that stops mid-header still yields that header. With no blank line the status is 500,
    // yet no line counts as bad.
    QTest::newRow("headers cut off at the end") << QByteArray("Content-Type: text/html") << false
                                                << QByteArray("HTTP/1.1 500 Internal Server Error") << html
                                                << QByteArray() << false << 0;
    // A line without a colon before the headers counts as bad and makes the status 500, yet the
    // headers after it and the body are still parsed.
    QTest::newRow("output before the headers") << QByteArray("debug here\nContent-Type: text/html\n\nbody") << false
                                               << QByteArray("HTTP/1.1 500 Internal Server Error") << html
                                               << QByteArray("body") << true << 1;
    // The parser alone does not require Content-Type, so this gives 200; serverChecks is what
    // reports the missing header.
    QTest::newRow("no Content-Type") << QByteArray("X-Only: 1\n\nbody") << false << QByteArray("HTTP/1.1 200 OK")
                                     << Headers{{"X-Only", "1"}} << QByteArray("body") << true << 0;
    // Explicit lengths keep the NULs: 25 bytes of header and blank line plus 10 of body make 35.
    QTest::newRow("binary body") << QByteArray("Content-Type: image/png\n\n\x89PNG\r\n\x1a\n\0\0", 35) << false
                                 << QByteArray("HTTP/1.1 200 OK") << Headers{{"Content-Type", "image/png"}}
                                 << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << true << 0;
    // In nph mode the output's own status line is taken, rewritten to HTTP/1.1, and not listed
    // among the headers.
    QTest::newRow("nph") << QByteArray("HTTP/1.0 201 Created\r\nContent-Type: text/plain\r\n\r\nmade") << true
                         << QByteArray("HTTP/1.1 201 Created") << Headers{{"Content-Type", "text/plain"}}
                         << QByteArray("made") << true << 0;
    // Without its HTTP status line an nph output gets 500, no headers, and everything after the
    // blank line as its body.
    QTest::newRow("nph without a status line") << QByteArray("Content-Type: text/plain\n\nx") << true
                                               << QByteArray("HTTP/1.1 500 Internal Server Error") << Headers{}
                                               << QByteArray("x") << true << 0;
    // Empty output gives 500 and no header end.
    QTest::newRow("nothing") << QByteArray() << false << QByteArray("HTTP/1.1 500 Internal Server Error") << Headers{}
                             << QByteArray() << false << 0;
}

void TestCgiResponse::parse()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, nph);
    QFETCH(QByteArray, statusLine);
    QFETCH(Headers, headers);
    QFETCH(QByteArray, body);
    QFETCH(bool, headerEnd);
    QFETCH(int, badLines);

    // headerBytes counts up to and including the blank line. In the LF row, Content-Type:
    // text/html and two LFs are 25 bytes, and with 10 body bytes they make the 35 of the output.
    const cgi::Response response = cgi::parseResponse(output, nph);
    QCOMPARE(response.statusLine(), statusLine);
    QCOMPARE(headersOf(response), headers);
    QCOMPARE(response.body, body);
    QCOMPARE(response.headerEnd, headerEnd);
    QCOMPARE(response.badLines.size(), badLines);
    // Headers and body add up to what the script wrote.
    if (headerEnd)
        QCOMPARE(response.headerBytes + response.body.size(), output.size());
}

void TestCgiResponse::bodyInItsCharset_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note");

    // With no charset parameter the body is read as UTF-8.
    QTest::newRow("UTF-8 when none is declared") << QByteArray("Content-Type: text/html\n\nGr\xc3\xb6\xc3\x9f" "e")
                                                 << QStringLiteral("Größe") << QString();
    // The charset parameter name is matched in any case and may be quoted; the ISO-8859-1 bytes
    // are converted to UTF-8.
    QTest::newRow("declared, quoted, any case")
        << QByteArray("Content-Type: text/html; Charset=\"ISO-8859-1\"\n\nGr\xf6\xdf" "e") << QStringLiteral("Größe")
        << QString();
    // windows-1252 maps byte 0x80 to the euro sign.
    QTest::newRow("windows-1252") << QByteArray("Content-Type: text/plain; charset=windows-1252\n\n\x80 5")
                                  << QStringLiteral("€ 5") << QString();
    // An unknown charset falls back to UTF-8 and says so in the note.
    QTest::newRow("unknown charset") << QByteArray("Content-Type: text/html; charset=x-velmora\n\n\xc3\xa9")
                                     << QStringLiteral("é")
                                     << QStringLiteral("The charset \"x-velmora\" is not known here: the body is shown as UTF-8.");
    // The output is 27 bytes: 25 for the headers and blank line, then P and a NUL. A non-text type
    // is shown as a hex dump: the offset, the bytes in hex, 44 blanks of padding, then the
    // characters with the NUL as a dot. The note counts the bytes.
    QTest::newRow("binary") << QByteArray("Content-Type: image/png\n\nP\0", 27)
                            << QStringLiteral("00000000  50 00") + QString(44, u' ') + QStringLiteral("P.\n")
                            << QStringLiteral("2 bytes of image/png, not text: the first 2 shown as hex.");
}

void TestCgiResponse::bodyInItsCharset()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, text);
    QFETCH(QString, note);
    QString shownNote;
    // bodyUtf8 returns UTF-8 bytes and sets the note, which stays empty when there is nothing to
    // say.
    QCOMPARE(QString::fromUtf8(cgi::bodyUtf8(cgi::parseResponse(output, false), &shownNote)), text);
    QCOMPARE(shownNote, note);
}

void TestCgiResponse::title_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "<html><head><title>Hello Ann</title></head>" << "Hello Ann";
    // The tag is matched in any case and with attributes. Blanks and line breaks inside are
    // collapsed, the ends trimmed, and &amp; decoded.
    QTest::newRow("case, attributes, lines, entities") << "<TITLE lang=en>\n  Tom &amp;\n Jerry </Title>" << "Tom & Jerry";
    QTest::newRow("none") << "<p>no title</p>" << "";
    // <titles> is another element and is not taken for a title; with no title the result is an
    // empty string.
    QTest::newRow("not a title element") << "<titles>x</titles>" << "";
}

void TestCgiResponse::title()
{
    QFETCH(QString, html);
    QFETCH(QString, title);
    QCOMPARE(cgi::pageTitle(html), title);
}

void TestCgiResponse::checks_data()
{
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("crLf");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<bool>("nph");
    QTest::addColumn<QStringList>("lines");

    const QString perl = QStringLiteral("#!/usr/bin/perl -w");
    const QByteArray good = "Content-Type: text/html\n\nok";
    // A normal run yields no messages.
    QTest::newRow("a good run") << perl << false << good << QByteArray() << false << QStringList();
    // Without a #! line, CR LF line ends raise no message, and text on standard error adds none
    // when the output is good.
    QTest::newRow("no #! line at all") << QString() << true << good << QByteArray("warned\n") << false << QStringList();
    QTest::newRow("CR LF line ends")
        << perl << true << good << QByteArray() << false
        << QStringList{"The #! line ends in a carriage return (CR LF line ends): a Linux server cannot start the script. "
                       "Save it with LF line ends."};
    // runnable knows only /usr/bin/perl and /usr/bin/env, so this interpreter counts as missing;
    // its switch is not part of the path.
    QTest::newRow("missing interpreter")
        << "#!/usr/local/velmora/perl -T" << false << good << QByteArray() << false
        << QStringList{"The #! line names /usr/local/velmora/perl, which does not exist on this machine: a server here "
                       "cannot start the script."};
    // With env, the -S switch is passed over and the program name is looked up through onPath,
    // which finds only perl.
    QTest::newRow("env and a program there is not")
        << "#!/usr/bin/env -S velmora-perl -w" << false << good << QByteArray() << false
        << QStringList{"The #! line runs \"velmora-perl\" through env, and there is no velmora-perl on the PATH."};
    // env perl resolves through onPath and gives no message.
    QTest::newRow("env perl") << "#!/usr/bin/env perl" << false << good << QByteArray() << false << QStringList();
    QTest::newRow("missing blank line")
        << perl << false << QByteArray("Content-Type: text/html") << QByteArray() << false
        << QStringList{"No blank line after the headers: the server answers 500 (Premature end of script headers)."};
    // Without Content-Type, Location or Status, the check warns of a 500.
    QTest::newRow("no Content-Type, Location or Status")
        << perl << false << QByteArray("X-Powered-By: me\n\nhi") << QByteArray() << false
        << QStringList{"Neither Content-Type nor Location nor Status among the headers: the server answers 500."};
    // A Location header alone is enough.
    QTest::newRow("Location alone is enough") << perl << false << QByteArray("Location: /next\n\n") << QByteArray()
                                              << false << QStringList();
    QTest::newRow("output before the headers")
        << perl << false << QByteArray("Hello\nContent-Type: text/html\n\nhi") << QByteArray() << false
        << QStringList{"Malformed header \"Hello\" (output before the headers?): the server answers 500."};
    // Header text on standard error does not count, since only standard output is the response.
    QTest::newRow("standard error only")
        << perl << false << QByteArray() << QByteArray("Content-Type: text/html\n\n") << false
        << QStringList{"The script wrote only to standard error: the server answers 500 (Premature end of script "
                       "headers), and the text goes to its error log."};
    QTest::newRow("nothing at all") << perl << false << QByteArray() << QByteArray() << false
                                    << QStringList{"The script wrote nothing: the server answers 500 (Premature end of "
                                                   "script headers)."};
    // Only the non-numeric Status is reported, though Location is present.
    QTest::newRow("Status not a number")
        << perl << false << QByteArray("Status: Found\nLocation: /x\n\n") << QByteArray() << false
        << QStringList{"Status: \"Found\" is not a number: the server answers 500."};
    // An nph script always gets this note first, even when its output is right.
    QTest::newRow("nph") << perl << false << QByteArray("HTTP/1.1 200 OK\nContent-Type: text/html\n\nok") << QByteArray()
                         << true << QStringList{"nph- script: its output is the whole HTTP response, read as such."};
    // Missing its status line, it also gets a second message naming the first line.
    QTest::newRow("nph without its status line")
        << perl << false << QByteArray("Content-Type: text/html\n\nok") << QByteArray() << true
        << QStringList{"nph- script: its output is the whole HTTP response, read as such.",
                       "The first line \"Content-Type: text/html\" is no HTTP status line (HTTP/1.1 200 OK): the browser "
                       "gets a broken response."};
}

void TestCgiResponse::checks()
{
    QFETCH(QString, firstLine);
    QFETCH(bool, crLf);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    QFETCH(bool, nph);
    QFETCH(QStringList, lines);

    cgi::RunFacts facts;
    facts.firstLine = firstLine;
    facts.savedWithCrLf = crLf;
    facts.standardOutput = output;
    facts.standardError = errors;
    facts.response = cgi::parseResponse(output, nph);
    // runnable answers true only for /usr/bin/perl and /usr/bin/env, and onPath finds only perl,
    // so no row depends on the programs of the machine running the test.
    facts.runnable = [](const QString &path) { return path == QLatin1String("/usr/bin/perl") || path == QLatin1String("/usr/bin/env"); };
    facts.onPath = [](const QString &name) { return name == QLatin1String("perl") ? QStringLiteral("/usr/bin/perl") : QString(); };
    QCOMPARE(cgi::serverChecks(facts), lines);
}

QTEST_GUILESS_MAIN(TestCgiResponse)
#include "tst_cgiresponse.moc"
