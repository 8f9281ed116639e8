/*
 * Checks that perlcritic::parseViolations turns perlcritic's colon-separated output into warnings.
 * violations_data gives the raw bytes and the expected list, and violations compares the two, so
 * Message needs an equality operator and a registered type for QFETCH.
 */
#include "perltools/perlcriticrun.h"

#include <QTest>

using perlmessages::Message;
using perlmessages::Severity;

class TestPerlcriticRun : public QObject {
    Q_OBJECT
private slots:
    // Each violation line gives one warning on its line that names the policy; the policy's "::"
    // and colons inside the message do not split it; other lines are not violations.
    void violations_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QList<Message>>("expected");
        // Each expected warning leaves the first field an empty QString and puts the whole text in
        // the message.
        const auto warning = [](int line, const char *text) {
            return Message{QString(), line, QString::fromUtf8(text), Severity::Warning};
        };
        QTest::newRow("one") << QByteArray("3:1:5:InputOutput::ProhibitTwoArgOpen:Two-argument \"open\" used\n")
                             << QList<Message>{warning(3, "Perl::Critic InputOutput::ProhibitTwoArgOpen (severity 5): "
                                                          "Two-argument \"open\" used")};
        QTest::newRow("colons in the message")
            << QByteArray("12:7:2:ValuesAndExpressions::ProhibitMagicNumbers:3 is not allowed: use 0, 1, 2\n")
            << QList<Message>{warning(12, "Perl::Critic ValuesAndExpressions::ProhibitMagicNumbers (severity 2): "
                                          "3 is not allowed: use 0, 1, 2")};
        QTest::newRow("source OK") << QByteArray("source OK\n") << QList<Message>{};
        // 'noise: 1:2' lacks the fields and gives nothing, and the last line still counts without
        // its line end.
        QTest::newRow("no line end at the end, a stray line")
            << QByteArray("noise: 1:2\n1:1:4:Modules::RequireEndWithOne:Module does not end with \"1;\"")
            << QList<Message>{warning(1, "Perl::Critic Modules::RequireEndWithOne (severity 4): "
                                         "Module does not end with \"1;\"")};
    }
    void violations()
    {
        QFETCH(QByteArray, output);
        QFETCH(QList<Message>, expected);
        QCOMPARE(perlcritic::parseViolations(output), expected);
    }
};

QTEST_MAIN(TestPerlcriticRun)
#include "tst_perlcriticrun.moc"
