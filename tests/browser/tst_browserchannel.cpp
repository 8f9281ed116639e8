/*
 * Checks that browserchannel::encode turns a list of fields into one tab-joined, newline-ended
 * UTF-8 line, and that a Reader fed those bytes gives the same fields back. Each test feeds bytes
 * to a Reader and then calls next() until it returns nothing. In these tests a Received holds
 * either fields with an empty error, or an error with no fields. The cases cover awkward text, the
 * exact bytes on the wire, a stream cut into pieces of any size, and bad or too-long lines that
 * must not spoil the lines around them.
 */
#include "browser/browserchannel.h"

#include <QtTest>

using browserchannel::Reader;
using browserchannel::Received;

class TestBrowserChannel : public QObject {
    Q_OBJECT
private slots:
    void fieldsArriveWhole_data();
    void fieldsArriveWhole();
    void lineOnTheWire();
    void linesSplitAndJoinedAnyhow();
    void badLinesAreRefusedAlone_data();
    void badLinesAreRefusedAlone();
};

void TestBrowserChannel::fieldsArriveWhole_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << QStringList{"open", "http://127.0.0.1:8080/a.cgi", "640", "400"};
    QTest::newRow("empty fields") << QStringList{"open", "", "", ""};
    // Sent raw, this line feed and these tabs would look like a second message, so getting the
    // fields back whole shows they were escaped.
    QTest::newRow("line feed in an address")
        << QStringList{"open", "http://x/a\nset\tLocations\tBrowser Width\t1", "0", "0"};
    QTest::newRow("carriage return, tab") << QStringList{"set", "Loc\tations", "Browser\r\nWidth", "7\r"};
    // Backslashes are doubled on the wire, so a path holding the text "\n" comes back as those two
    // characters, not as a line feed.
    QTest::newRow("backslashes") << QStringList{"open", "C:\\dir\\n\\t\\\\", "\\", "x\\"};
    QTest::newRow("escape-like text") << QStringList{"open", "\\n is not a line feed", "%0A", "\\\\n"};
    QTest::newRow("not ASCII") << QStringList{"open", QStringLiteral("http://b\u00fccher.example/\u00e9t\u00e9?q=\u4e2d"), "-5", "7"};
    QTest::newRow("one field") << QStringList{"open"};
}

// Whatever the fields hold, the other side gets exactly them, as one message.
void TestBrowserChannel::fieldsArriveWhole()
{
    QFETCH(QStringList, fields);
    const QByteArray line = browserchannel::encode(fields);
    // One newline, and only at the end, means every line feed inside a field was escaped.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.endsWith('\n'));
    Reader reader;
    reader.feed(line);
    const std::optional<Received> got = reader.next();
    QVERIFY(got);
    QCOMPARE(got->error, QString());
    QCOMPARE(got->fields, fields);
    // The line is used up whole, and nothing else is left waiting in the Reader.
    QVERIFY(!reader.next());
}

void TestBrowserChannel::lineOnTheWire()
{
    QCOMPARE(browserchannel::encode({"set", "Locations", "Browser Width", "a\\b\tc\nd\re"}),
             QByteArray("set\tLocations\tBrowser Width\ta\\\\b\\tc\\nd\\re\n"));
    // Text is sent as UTF-8, so é becomes the two bytes C3 A9.
    QCOMPARE(browserchannel::encode({QStringLiteral("open"), QStringLiteral("\u00e9")}), QByteArray("open\t\xc3\xa9\n"));
}

// A pipe delivers bytes in pieces of any size: a message may be split anywhere (inside an escape
// or a UTF-8 sequence) and several may come at once; they come out whole and in order.
void TestBrowserChannel::linesSplitAndJoinedAnyhow()
{
    const QList<QStringList> sent{{"set", "Locations", "Browser Width", "700"},
                                  {"open", QStringLiteral("http://x/\u00e9\\\n"), "1", "2"},
                                  {"open", "", "0", "0"}};
    QByteArray stream;
    for (const QStringList &message : sent)
        stream += browserchannel::encode(message);
    // Pieces of 1, 2 and 5 bytes cut through escapes and through the two-byte é; the last size
    // sends the whole stream in one feed.
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(5), stream.size()}) {
        Reader reader;
        QList<QStringList> received;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.feed(stream.mid(at, piece));
            // Drain after every feed, since one piece may finish no line, one line or several.
            while (const auto message = reader.next()) {
                QCOMPARE(message->error, QString());
                received << message->fields;
            }
        }
        QCOMPARE(received, sent);
    }
}

void TestBrowserChannel::badLinesAreRefusedAlone_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("unknown escape") << QByteArray("open\thttp://x/\\q\t0\t0\n");
    QTest::newRow("backslash at the end") << QByteArray("open\thttp://x/\\\n");
    // With "open", the tab and the newline this line is 106 bytes, well past the 64 this test's
    // Reader is built with.
    QTest::newRow("over the limit") << QByteArray("open\t" + QByteArray(100, 'a') + "\n");
    // 101 bytes with no tab; the 30-byte feeds pass the limit before the newline comes.
    QTest::newRow("over the limit, in pieces") << QByteArray(50, 'b') + QByteArray(50, 'c') + QByteArray("\n");
}

// A line that cannot be read is refused with a reason; the lines around it still arrive.
void TestBrowserChannel::badLinesAreRefusedAlone()
{
    QFETCH(QByteArray, bad);
    Reader reader(64);
    reader.feed(browserchannel::encode({"set", "a", "b", "c"}));
    // Feeding 30 bytes at a time splits the bad line over several feeds.
    for (qsizetype at = 0; at < bad.size(); at += 30)
        reader.feed(bad.mid(at, 30));
    reader.feed(browserchannel::encode({"open", "after"}));
    QCOMPARE(reader.next()->fields, QStringList({"set", "a", "b", "c"}));
    const std::optional<Received> refused = reader.next();
    QVERIFY(refused);
    // The refused line gives one Received with a reason and no fields, and reading goes on with
    // the next line.
    QVERIFY(refused->fields.isEmpty());
    QVERIFY(!refused->error.isEmpty());
    QCOMPARE(reader.next()->fields, QStringList({"open", "after"}));
    QVERIFY(!reader.next());
}

QTEST_GUILESS_MAIN(TestBrowserChannel)
#include "tst_browserchannel.moc"
