/*
 * Checks TextFileCodec, which turns a file's bytes into document text and back. decode picks UTF-8
 * or Windows-1252 and the file's main line-end style, and gives UTF-8 text in which every line end
 * is CR LF. encode writes such text back in a given format, or gives no value when canEncode says
 * a character has no byte in that encoding. The round-trip tests require decode followed by encode
 * to rebuild any file byte for byte. This includes lone CRs, NULs, a BOM and stray high bytes.
 * decodeCharacters, normaliseLineEnds, normalisedUtf8 and withFinalLineEnd are the helpers checked
 * alongside.
 */
#include "document/textfilecodec.h"

#include <QtTest>

using Encoding = TextFileFormat::Encoding;
using LineEnds = TextFileFormat::LineEnds;

// Registering the enums lets them be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(TextFileFormat::Encoding)
Q_DECLARE_METATYPE(TextFileFormat::LineEnds)

class TestTextFileCodec : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void everyHighByteIsOneCharacterOfItsOwn();
    void encode_data();
    void encode();
    void normaliseLineEnds_data();
    void normaliseLineEnds();
    void withFinalLineEnd_data();
    void withFinalLineEnd();
};

// All 256 byte values in ascending order; the result is not valid UTF-8, so it exercises the
// Windows-1252 path.
static QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

void TestTextFileCodec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnds>("lineEnds");

    // An empty file gets UTF-8 and LF as its format.
    QTest::newRow("empty") << QByteArray() << QByteArray() << Encoding::Utf8 << LineEnds::Lf;
    QTest::newRow("no line end") << QByteArray("abc") << QByteArray("abc") << Encoding::Utf8 << LineEnds::Lf;
    // The document text always uses CR LF; the format records what the file used, so saving can
    // restore it.
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << LineEnds::Lf;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << LineEnds::CrLf;
    QTest::newRow("LF first byte") << QByteArray("\nx") << QByteArray("\r\nx") << Encoding::Utf8 << LineEnds::Lf;
    // The more frequent style wins: two CR LF against one LF gives CrLf, and all three line ends
    // become CR LF.
    QTest::newRow("mixed, more CR LF") << QByteArray("a\r\nb\r\nc\n") << QByteArray("a\r\nb\r\nc\r\n")
                                       << Encoding::Utf8 << LineEnds::CrLf;
    QTest::newRow("mixed, more LF") << QByteArray("a\nb\nc\r\n") << QByteArray("a\r\nb\r\nc\r\n")
                                    << Encoding::Utf8 << LineEnds::Lf;
    // A tie of one CR LF and one LF goes to Lf.
    QTest::newRow("mixed, tie") << QByteArray("a\r\nb\n") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << LineEnds::Lf;
    // A CR not followed by LF is neither counted nor converted.
    QTest::newRow("lone CR stays") << QByteArray("a\rb\n") << QByteArray("a\rb\r\n") << Encoding::Utf8 << LineEnds::Lf;
    // The first CR is lone and kept; only the final CR LF counts, so the style is CrLf.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\n") << QByteArray("a\r\r\n") << Encoding::Utf8 << LineEnds::CrLf;
    // The line ends sit after runs of 8, 7 and 16 characters, so they fall at different byte
    // offsets; the two LFs still outnumber the one CR LF.
    QTest::newRow("LF at word boundaries")
        << QByteArray("abcdefgh\nabcdefg\nabcdefghijklmnop\r\n") << QByteArray("abcdefgh\r\nabcdefg\r\nabcdefghijklmnop\r\n")
        << Encoding::Utf8 << LineEnds::Lf;
    // A NUL byte passes through as a character and does not end the text.
    QTest::newRow("NUL byte") << QByteArray("a\0b\n", 4) << QByteArray("a\0b\r\n", 5) << Encoding::Utf8 << LineEnds::Lf;
    QTest::newRow("UTF-8 e acute") << QByteArray("caf\xC3\xA9\n") << QByteArray("caf\xC3\xA9\r\n")
                                   << Encoding::Utf8 << LineEnds::Lf;
    // A four-byte sequence is valid UTF-8 and keeps the file UTF-8.
    QTest::newRow("UTF-8 outside BMP") << QByteArray("\xF0\x9F\x98\x80\r\n") << QByteArray("\xF0\x9F\x98\x80\r\n")
                                       << Encoding::Utf8 << LineEnds::CrLf;
    // Sixteen ASCII bytes come before the multi-byte character, so it starts past a long ASCII
    // run.
    QTest::newRow("UTF-8 after ASCII run") << QByteArray("0123456789abcdef\xE2\x82\xAC") << QByteArray("0123456789abcdef\xE2\x82\xAC")
                                           << Encoding::Utf8 << LineEnds::Lf;
    // A lone high byte is not valid UTF-8, so the file is read as Windows-1252 and the é is stored
    // as UTF-8 in the text.
    QTest::newRow("Windows-1252 e acute") << QByteArray("caf\xE9\n") << QByteArray("caf\xC3\xA9\r\n")
                                          << Encoding::Windows1252 << LineEnds::Lf;
    // Bytes 0x80 to 0x9F go through the Windows-1252 table, not to the code points of the same
    // value.
    QTest::newRow("Windows-1252 0x80 to 0x9F") << QByteArray("\x80\x85\x9F\xFF\r\n")
                                               << QByteArray("\xE2\x82\xAC\xE2\x80\xA6\xC5\xB8\xC3\xBF\r\n")
                                               << Encoding::Windows1252 << LineEnds::CrLf;
    // Bytes Windows-1252 leaves unassigned become the C1 control of the same value, so every byte
    // decodes to some character.
    QTest::newRow("unassigned bytes are C1 controls") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                                      << QByteArray("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D")
                                                      << Encoding::Windows1252 << LineEnds::Lf;
    // A single invalid byte makes the whole file Windows-1252, so the valid two-byte é is also
    // read as two separate characters.
    QTest::newRow("UTF-8 with one stray 0x80") << QByteArray("caf\xC3\xA9 \x80\n")
                                               << QByteArray("caf\xC3\x83\xC2\xA9 \xE2\x82\xAC\r\n")
                                               << Encoding::Windows1252 << LineEnds::Lf;
    // A lead byte with no continuation at the end of the file makes it invalid UTF-8.
    QTest::newRow("sequence cut off at the end") << QByteArray("ab\xC3") << QByteArray("ab\xC3\x83")
                                                 << Encoding::Windows1252 << LineEnds::Lf;
    // Overlong forms, encoded surrogates and code points past U+10FFFF are invalid UTF-8, so each
    // of these rows falls back to Windows-1252.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << QByteArray("\xC3\x80\xC2\xAF")
                                   << Encoding::Windows1252 << LineEnds::Lf;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\xC3\xAD\xC2\xA0\xE2\x82\xAC")
                                       << Encoding::Windows1252 << LineEnds::Lf;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                     << QByteArray("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC")
                                     << Encoding::Windows1252 << LineEnds::Lf;
}

void TestTextFileCodec::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnds, lineEnds);

    const TextFileCodec::Decoded decoded = TextFileCodec::decode(input);
    QCOMPARE(decoded.utf8, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.lineEnds, lineEnds);
    // The document text means the same characters as a plain read of the file.
    QString normalised = TextFileCodec::decodeCharacters(input);
    // Turning CR LF into LF, then every LF into CR LF, leaves lone CRs alone, which is decode's
    // own rule. For example, "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QCOMPARE(QString::fromUtf8(decoded.utf8), normalised);
}

void TestTextFileCodec::roundTripIsByteExact_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no final line end") << QByteArray("print 1;\nprint 2;");
    QTest::newRow("UTF-8 LF") << QByteArray("# caf\xC3\xA9 \xF0\x9F\x98\x80\nprint;\n");
    QTest::newRow("UTF-8 CR LF") << QByteArray("# caf\xC3\xA9\r\nprint;\r\n");
    // The BOM must survive as part of the text for the round trip to stay byte-exact.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFprint;\n");
    QTest::newRow("Windows-1252 LF") << QByteArray("# caf\xE9 \x80\nprint;\n");
    QTest::newRow("Windows-1252 CR LF") << QByteArray("# caf\xE9\r\n\xFF\x81\r\n");
    QTest::newRow("UTF-8 with one stray byte") << QByteArray("# caf\xC3\xA9 \x9D\nprint;\n");
    QTest::newRow("lone CR in LF file") << QByteArray("a\rb\nc\n");
    // The final lone CR has no LF after it, so it stays a CR and the file still ends without a CR
    // LF.
    QTest::newRow("lone CR in CR LF file") << QByteArray("a\rb\r\nc\r\n\r");
    QTest::newRow("NUL bytes") << QByteArray("a\0\nb\0", 5);
    QTest::newRow("every byte value") << allBytes();
}

void TestTextFileCodec::roundTripIsByteExact()
{
    QFETCH(QByteArray, file);
    const TextFileCodec::Decoded decoded = TextFileCodec::decode(file);
    // Text decoded from a file must always be encodable back into the format it was read with.
    QVERIFY(TextFileCodec::canEncode(decoded.utf8, decoded.format.encoding));
    // value_or turns a failed encode into a mismatch the comparison reports, instead of
    // dereferencing an empty optional.
    QCOMPARE(TextFileCodec::encode(decoded.utf8, decoded.format).value_or("(cannot encode)"), file);
}

// After "a", each high byte alone must make the file Windows-1252 and decode to one character. No
// two bytes may share a character, which is what lets encode restore each byte.
void TestTextFileCodec::everyHighByteIsOneCharacterOfItsOwn()
{
    QSet<QChar> seen;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QByteArray file = QByteArray("a") + char(b) + "\n";
        const TextFileCodec::Decoded decoded = TextFileCodec::decode(file);
        QCOMPARE(decoded.format.encoding, Encoding::Windows1252);
        const QString text = QString::fromUtf8(decoded.utf8);
        // 'a', the character, CR and LF: four UTF-16 units, so no high byte becomes a surrogate
        // pair or two characters.
        QCOMPARE(text.size(), 4);
        // decodeCharacters keeps the file's LF, where decode gave CR LF.
        QCOMPARE(TextFileCodec::decodeCharacters(file), text.left(2) + QLatin1Char('\n'));
        seen.insert(text.at(1));
        QCOMPARE(TextFileCodec::encode(decoded.utf8, decoded.format).value_or("(cannot encode)"), file);
    }
    // 128 distinct characters for the 128 bytes from 0x80 to 0xFF proves the mapping is one to
    // one.
    QCOMPARE(seen.size(), 128);
}

void TestTextFileCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnds>("lineEnds");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QByteArray>("bytes");

    // The text is in document form, with a CR LF line end.
    const QString eAcute = QStringLiteral("caf\u00e9\r\n");
    const QString asciiRun = QStringLiteral("0123456789abcdef");
    // UTF-8 with CrLf writes the text unchanged, lone CR included.
    QTest::newRow("UTF-8 CR LF as is") << QStringLiteral("a\r\nb\rc") << Encoding::Utf8 << LineEnds::CrLf << true
                                       << QByteArray("a\r\nb\rc");
    // With Lf, only CR LF pairs become LF, and a lone CR stays a CR.
    QTest::newRow("UTF-8 LF keeps lone CR") << QStringLiteral("a\r\nb\rc\r\n") << Encoding::Utf8 << LineEnds::Lf << true
                                            << QByteArray("a\nb\rc\n");
    QTest::newRow("UTF-8 holds everything") << QString::fromUtf8("\xC4\x80 \xF0\x9F\x98\x80\r\n") << Encoding::Utf8
                                            << LineEnds::Lf << true << QByteArray("\xC4\x80 \xF0\x9F\x98\x80\n");
    QTest::newRow("Windows-1252 LF") << eAcute << Encoding::Windows1252 << LineEnds::Lf << true << QByteArray("caf\xE9\n");
    QTest::newRow("Windows-1252 CR LF") << eAcute << Encoding::Windows1252 << LineEnds::CrLf << true
                                        << QByteArray("caf\xE9\r\n");
    // Characters that Windows-1252 places in 0x80 to 0x9F encode to those bytes.
    QTest::newRow("euro sign and quotes fit") << QStringLiteral("\u20ac \u201cx\u201d \u0178\u00ff")
                                              << Encoding::Windows1252 << LineEnds::Lf << true
                                              << QByteArray("\x80 \x93x\x94 \x9F\xFF");
    // The C1 controls that unassigned bytes decode to must encode back to those bytes, the mirror
    // of decoding.
    QTest::newRow("C1 control of an unassigned byte fits") << QStringLiteral("\u0081\u009d") << Encoding::Windows1252
                                                           << LineEnds::Lf << true << QByteArray("\x81\x9D");
    QTest::newRow("A macron does not fit") << QStringLiteral("\u0100") << Encoding::Windows1252 << LineEnds::Lf << false
                                           << QByteArray();
    // U+0080 has no byte, since byte 0x80 already stands for the euro sign.
    QTest::newRow("U+0080 does not fit: 0x80 is the euro sign")
        << QStringLiteral("\u0080") << Encoding::Windows1252 << LineEnds::Lf << false << QByteArray();
    QTest::newRow("emoji does not fit") << QString::fromUtf8("x\xF0\x9F\x98\x80") << Encoding::Windows1252
                                        << LineEnds::CrLf << false << QByteArray();
    // 32 ASCII characters come before the tested character, so both its success and its failure
    // are found past a long ASCII run.
    QTest::newRow("after an ASCII run: fits") << asciiRun + asciiRun + QStringLiteral("\u00e9") << Encoding::Windows1252
                                              << LineEnds::Lf << true << (asciiRun + asciiRun).toLatin1() + "\xE9";
    QTest::newRow("after an ASCII run: does not fit") << asciiRun + asciiRun + QStringLiteral("\u0100x")
                                                      << Encoding::Windows1252 << LineEnds::Lf << false << QByteArray();
}

void TestTextFileCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnds, lineEnds);
    QFETCH(bool, fits);
    QFETCH(QByteArray, bytes);

    const QByteArray utf8 = text.toUtf8();
    // UTF-8 can hold any character, so canEncode must accept every row for it.
    QVERIFY(TextFileCodec::canEncode(utf8, Encoding::Utf8));
    QCOMPARE(TextFileCodec::canEncode(utf8, encoding), fits);
    const std::optional<QByteArray> encoded = TextFileCodec::encode(utf8, TextFileFormat{encoding, lineEnds});
    // encode gives no value exactly when canEncode refuses.
    QCOMPARE(encoded.has_value(), fits);
    if (!fits)
        return;
    QCOMPARE(*encoded, bytes);
    // What was written reads back as the same text.
    QCOMPARE(QString::fromUtf8(TextFileCodec::decode(*encoded).utf8), text);
}

void TestTextFileCodec::normaliseLineEnds_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("none") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    // A lone CR counts as a line end here, unlike in decode, where it stays a CR.
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
    // LF then CR is two line ends, not one reversed pair.
    QTest::newRow("LF CR") << QByteArray("\n\r") << QByteArray("\r\n\r\n");
    // The first CR is lone and becomes its own CR LF, so the result has two line ends.
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("mixed, runs between")
        << QByteArray("\nab\r\ncd\n\ref\rgh\r\n\n") << QByteArray("\r\nab\r\ncd\r\n\r\nef\r\ngh\r\n\r\n");
}

void TestTextFileCodec::normaliseLineEnds()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QCOMPARE(TextFileCodec::normaliseLineEnds(input), output);
    // The same from UTF-16 text, with characters of two and four bytes around.
    const QString around = QStringLiteral("\u00e9") + QString::fromUtf8("\xF0\x9F\x98\x80");
    // normalisedUtf8 takes UTF-16 text. The two- and four-byte characters around it check that
    // line ends are found at the right offsets when character and byte counts differ.
    QCOMPARE(TextFileCodec::normalisedUtf8(around + QString::fromUtf8(input) + around),
             around.toUtf8() + output + around.toUtf8());
}

void TestTextFileCodec::withFinalLineEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");
    // Empty text gets no line end added.
    QTest::newRow("empty stays empty") << QString() << QString();
    // A last line without an end gets CR LF.
    QTest::newRow("no line end") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("ends with CR LF") << QStringLiteral("a\r\n") << QStringLiteral("a\r\n");
    // A text ending in LF or in a lone CR already counts as ending with a line end.
    QTest::newRow("ends with LF") << QStringLiteral("a\n") << QStringLiteral("a\n");
    QTest::newRow("ends with CR") << QStringLiteral("a\r") << QStringLiteral("a\r");
    QTest::newRow("empty last line kept") << QStringLiteral("a\r\n\r\n") << QStringLiteral("a\r\n\r\n");
}

void TestTextFileCodec::withFinalLineEnd()
{
    QFETCH(QString, text);
    QFETCH(QString, saved);
    QCOMPARE(TextFileCodec::withFinalLineEnd(text), saved);
    // The QByteArray overload must give the same result as the QString one.
    QCOMPARE(TextFileCodec::withFinalLineEnd(text.toUtf8()), saved.toUtf8());
    // Saving twice adds nothing the second time.
    QCOMPARE(TextFileCodec::withFinalLineEnd(TextFileCodec::withFinalLineEnd(text)), saved);
}

QTEST_GUILESS_MAIN(TestTextFileCodec)
#include "tst_textfilecodec.moc"
