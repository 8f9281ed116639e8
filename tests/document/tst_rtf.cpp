/*
 * Checks that RTF written by rtf::write reads back through rtf::read with the same text, colour
 * runs and font, that the reader handles RTF made by other programs, and that the rich text
 * control saves, loads and copies selections with their colours. Data-driven cases pair a _data
 * function, which fills QTest columns, with a test that fetches them row by row. Colour runs are
 * {start, length, colour} in UTF-16 positions and are compared after normalisedColours. The unrtf
 * and LibreOffice cases feed our output to those external readers and skip when the program is not
 * installed.
 */
#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "document/rtffile.h"
#include "document/rtfreader.h"
#include "document/rtfwriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Run = RtfContent::ColourRun;

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void textSurvivesTheRoundTrip_data();
    void textSurvivesTheRoundTrip();
    void coloursSurviveTheRoundTrip_data();
    void coloursSurviveTheRoundTrip();
    void fontSurvivesTheRoundTrip();
    void readsForeignRtf_data();
    void readsForeignRtf();
    void plainFilesAreReadAsText();
    void controlSavesAndLoadsRichText();
    void unrtfReadsOurText();
    void libreOfficeReadsOurText();

private:
    // unrtf's output in the format given, decoded with the codec.
    static QString unrtf(const QString &format, const QByteArray &rtf, const char *codec);
};

namespace {

// Mixes ASCII, Windows-1252 letters, the euro sign, CJK, a character outside the Basic
// Multilingual Plane, RTF's braces and backslashes, a tab, an empty line and CR LF breaks.
// Positions count UTF-16 units, so the emoji takes two; "$ä" is positions 3 to 4 and "prin" is 20
// to 23.
const QString Mixed = QStringLiteral("my $ä = \"Grüße €\";\r\nprint \"日本語 😀 {x} \\\\ \\n\";\r\n\tindented\r\n\r\nend");

// Returns the path of out.rtf in the folder holding the written RTF, or an empty string when
// opening or writing fails, so callers check isEmpty. Because of this fixed name, the LibreOffice
// conversion is read back from out.txt.
QString writtenFile(const QTemporaryDir &dir, const RtfContent &content)
{
    const QString path = dir.filePath(QStringLiteral("out.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf::write(content)) < 0)
        return {};
    return path;
}

} // namespace

void TestRtf::textSurvivesTheRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii lines") << QStringLiteral("line one\r\nline two\r\n");
    QTest::newRow("rtf's own characters") << QStringLiteral("{\\rtf1 \\par} ;");
    QTest::newRow("windows-1252 and beyond") << Mixed;
    QTest::newRow("empty lines and tabs") << QStringLiteral("\r\n\r\n\t\tx\r\n");
    QTest::newRow("characters written as negative \\u") << QStringLiteral("\uFFFD\uE000\u8000");
}

void TestRtf::textSurvivesTheRoundTrip()
{
    QFETCH(QString, text);
    const QByteArray written = rtf::write({text, {}, {}, 0});
    QVERIFY(rtf::isRtf(written));
    // Every byte is 7-bit, as RTF readers expect.
    for (const char c : written)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    QCOMPARE(rtf::read(written).text, text);
}

// A run {3, 2, red} in "my $x = 1;" colours positions 3 and 4, which is "$x".
void TestRtf::coloursSurviveTheRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<Run>>("colours");
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 200);
    QTest::newRow("one word") << QStringLiteral("my $x = 1;") << QVector<Run>{{3, 2, red}};
    QTest::newRow("at both ends") << QStringLiteral("sub x { }") << QVector<Run>{{0, 3, blue}, {8, 1, red}};
    QTest::newRow("same colour twice") << QStringLiteral("if x if") << QVector<Run>{{0, 2, red}, {5, 2, red}};
    // {1, 4} covers b, CR, LF and c, so the colour must hold across the line break.
    QTest::newRow("across a line break") << QStringLiteral("ab\r\ncd") << QVector<Run>{{1, 4, red}};
    QTest::newRow("non-ascii coloured") << Mixed << QVector<Run>{{3, 2, red}, {40, 5, blue}};
    QTest::newRow("touching runs") << QStringLiteral("abcdef") << QVector<Run>{{0, 3, red}, {3, 3, blue}};
}

// Both sides go through normalisedColours, so runs are compared in that form and not as given.
void TestRtf::coloursSurviveTheRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QVector<Run>, colours);
    const RtfContent back = rtf::read(rtf::write({text, colours, {}, 0}));
    QCOMPARE(back.text, text);
    QCOMPARE(normalisedColours(back.colours), normalisedColours(colours));
}

void TestRtf::fontSurvivesTheRoundTrip()
{
    const RtfContent back = rtf::read(rtf::write({QStringLiteral("x"), {}, QStringLiteral("DejaVu Sans Mono"), 11}));
    QCOMPARE(back.fontName, QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(back.fontSize, 11);
}

void TestRtf::readsForeignRtf_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<Run>>("colours");
    QTest::newRow("word processor header")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\*\\generator Some Writer 1.0;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title A title}{\\author Me}}"
                      "\\pard\\plain Hello\\par World}")
        << QStringLiteral("Hello\r\nWorld") << QVector<Run>{};
    QTest::newRow("unicode with fallbacks")
        << QByteArray("{\\rtf1\\ansi\\uc1 a\\u228?b\\u8364\\'80c{\\uc2\\u26085??}d}")
        << QStringLiteral("a\u00e4b\u20acc\u65e5d") << QVector<Run>{};
    // \* marks a destination to skip when unknown, nested group included; \bin4 makes the four
    // bytes {}\} after its space raw data, so they neither open nor close groups.
    QTest::newRow("unknown ignorable group and binary data")
        << QByteArray("{\\rtf1{\\*\\unknowndest skip {me}}{\\pict\\bin4 {}\\}}x\\par}")
        << QStringLiteral("x\r\n") << QVector<Run>{};
    // Entry 0 of the colour table is empty, so \cf1 is red and \cf2 is green. "cd" sits at 2 and
    // the group end restores the default colour; \cf2 from g at 6 covers g, CR, LF and h, 4 units,
    // until \plain.
    QTest::newRow("colour table and groups")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                      "ab{\\cf1 cd}ef\\cf2 g\\line h\\plain i}")
        << QStringLiteral("abcdefg\r\nhi")
        << QVector<Run>{{2, 2, qRgb(255, 0, 0)}, {6, 4, qRgb(0, 128, 0)}};
    QTest::newRow("escaped symbols and source line breaks")
        << QByteArray("{\\rtf1 a\\{b\\}\\\\c\r\nd\\tab e\\~f}") << QStringLiteral("a{b}\\cd\te\u00a0f") << QVector<Run>{};
    QTest::newRow("text behind the closing brace") << QByteArray("{\\rtf1 x}y") << QStringLiteral("x") << QVector<Run>{};
    // Input that ends inside a \' hex escape keeps the text read so far.
    QTest::newRow("cut short") << QByteArray("{\\rtf1 abc\\'4") << QStringLiteral("abc") << QVector<Run>{};
}

void TestRtf::readsForeignRtf()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QVector<Run>, colours);
    const RtfContent content = rtf::read(rtf);
    QCOMPARE(content.text, text);
    QCOMPARE(normalisedColours(content.colours), colours);
}

// A file that does not start with the RTF header is read as plain text. Its line ends stay as
// written, and the bytes 0xFC and 0xDF, which are not valid UTF-8, come back as ü and ß. A missing
// file fails with an error message, and a folder path fails as well.
void TestRtf::plainFilesAreReadAsText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // \x65 is 'e', written as an escape because \xdfe would be read as one longer hex escape.
    file.write("not {\\rtf1 at the start\nGr\xfc\xdf\x65\r\n");
    file.close();
    const RichFile read = readRichFile(path);
    QVERIFY(read.ok);
    QCOMPARE(read.content.text, QStringLiteral("not {\\rtf1 at the start\nGr\u00fc\u00dfe\r\n"));

    const RichFile missing = readRichFile(dir.filePath(QStringLiteral("missing.rtf")));
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
    QVERIFY(!readRichFile(dir.path()).ok);
}

// Writes the bytes to a temporary out.rtf, runs unrtf with the format option and decodes its
// standard output with the codec. If unrtf is missing, the file cannot be fully written, or unrtf
// fails or runs past 30 seconds, a bracketed message comes back in place of output, so the
// caller's comparison fails and shows it.
QString TestRtf::unrtf(const QString &format, const QByteArray &rtf, const char *codec)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (program.isEmpty())
        return QStringLiteral("<unrtf is not installed>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return QStringLiteral("<not written>");
    file.close();
    QProcess process;
    process.start(program, {format, path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<unrtf failed>");
    const QByteArray out = process.readAllStandardOutput();
    return qstrcmp(codec, "utf-8") == 0 ? QString::fromUtf8(out) : QStringDecoder(codec).decode(out);
}

void TestRtf::controlSavesAndLoadsRichText()
{
    RichTextControl control;
    control.setText(Mixed);
    // {3, 2} is "$ä" in red and {20, 4} is "prin" in blue.
    control.applyColourRuns({{3, 2, QColor(255, 0, 0)}, {20, 4, QColor(0, 0, 200)}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.rtf"));
    QVERIFY(saveRichTextFile(control, path).ok);

    // Selecting positions 3 and 4 must give RTF holding just "$ä", with its run moved to start 0;
    // the runs are compared as written, without normalising.
    control.setSelStart(3);
    control.setSelLength(2);
    const RtfContent selection = rtf::read(selectionRtf(control));
    QCOMPARE(selection.text, Mixed.mid(3, 2));
    QCOMPARE(selection.colours, (QVector<Run>{{0, 2, qRgb(255, 0, 0)}}));

    RichTextControl loaded;
    QVERIFY(loadTextFile(loaded, path).ok);
    QCOMPARE(loaded.text(), Mixed);
    // Position 4 (ä) is red and 21 (the r of print) is blue, while 10 (the r of Grüße) lies
    // outside any run and reads as black.
    QCOMPARE(loaded.colourAt(4), QColor(255, 0, 0));
    QCOMPARE(loaded.colourAt(21), QColor(0, 0, 200));
    QCOMPARE(loaded.colourAt(10), QColor(0, 0, 0));
    // A file we may not write is reported, not taken for saved.
    QVERIFY(!saveRichTextFile(control, dir.filePath(QStringLiteral("no/such/folder.rtf"))).ok);
}

void TestRtf::unrtfReadsOurText()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (scripts/install-deps installs it)");
    // As text, unrtf writes Latin-1 characters as their bytes and heads the text with
    // comment lines and a rule.
    const QString western = QStringLiteral("my $\u00e4 = \"Gr\u00fc\u00dfe \u00a9 \u00e9\";\r\nprint \"{x} \\\\ \\n\";\r\n\r\nend");
    // The colour run on "$ä" must not change the text unrtf produces; Latin-1 decoding matches its
    // byte-per-character output.
    QString text = unrtf(QStringLiteral("--text"), rtf::write({western, {{3, 2, qRgb(255, 0, 0)}}, {}, 0}), "latin1");
    // The text begins after the rule: adding 18 skips the rule string with its newline. CR LF in
    // the expected text becomes LF to match.
    const qsizetype rule = text.indexOf(QStringLiteral("-----------------\n"));
    QVERIFY2(rule >= 0, qPrintable(text));
    QString expected = western;
    QCOMPARE(text.mid(rule + 18).trimmed(), expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Characters beyond Windows-1252 come out of its HTML as numeric references.
    const QString eastern = QStringLiteral("\u65e5\u672c\u8a9e \U0001F600 end");
    const QString html = unrtf(QStringLiteral("--html"), rtf::write({eastern, {}, {}, 0}), "utf-8");
    const QRegularExpression body(QStringLiteral("<body>(.*)</body>"), QRegularExpression::DotMatchesEverythingOption);
    // Only the body is kept and its tags are removed, leaving text and &#N; references.
    QString inner = body.match(html).captured(1);
    inner.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QString decoded;
    const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    qsizetype at = 0;
    for (auto match = reference.globalMatch(inner); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Each reference becomes one UTF-16 unit through toUShort. The comparison therefore holds
        // only when the emoji comes as two references, one per surrogate half, which rejoin into
        // one character.
        decoded += inner.mid(at, m.capturedStart() - at) + QChar(m.captured(1).toUShort());
        at = m.capturedEnd();
    }
    decoded += inner.mid(at);
    QCOMPARE(decoded.trimmed(), eastern);
}

void TestRtf::libreOfficeReadsOurText()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    const QString path = writtenFile(dir, {Mixed, {{3, 2, qRgb(255, 0, 0)}}, {}, 0});
    QVERIFY(!path.isEmpty());
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // A profile folder inside the temporary folder gives the conversion a fresh profile of its
    // own. The output goes to the same folder as out.txt, named after out.rtf.
    process.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), path});
    QVERIFY(process.waitForFinished(120000));
    QFile converted(dir.filePath(QStringLiteral("out.txt")));
    QVERIFY(converted.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(converted.readAll());
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    // Both sides get LF line ends and trimmed ends, so only line ends and surrounding blank space
    // may differ.
    QString expected = Mixed;
    QCOMPARE(text.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
