#include "wizard/wizardtext.h"

#include <QtTest>

class TestWizardText : public QObject {
    Q_OBJECT
private slots:
    void readsDescriptionAndQuestions_data();
    void readsDescriptionAndQuestions();
    void fillsTagsInOrder_data();
    void fillsTagsInOrder();
    void fillsLargeTemplatesInOneLinearPass();
    void composedTextReadsBack_data();
    void composedTextReadsBack();
};

void TestWizardText::readsDescriptionAndQuestions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("as the creator writes it")
        << QStringLiteral("Makes a sub%\r\nName of the sub?#\r\nFirst argument?#\r\n^\r\n")
        << QStringLiteral("Makes a sub") << QStringList{QStringLiteral("Name of the sub?"), QStringLiteral("First argument?")};
    QTest::newRow("LF only") << QStringLiteral("D%\nQ1#\nQ2#\n^\n") << QStringLiteral("D")
                             << QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")};
    QTest::newRow("CR only") << QStringLiteral("D%\rQ1#\rQ2#\r^\r") << QStringLiteral("D")
                             << QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")};
    QTest::newRow("line breaks inside segments")
        << QStringLiteral("Two\r\nlines%\r\nAsk\r\nthis#\r\n^\r\n") << QStringLiteral("Two\r\nlines")
        << QStringList{QStringLiteral("Ask\r\nthis")};
    QTest::newRow("blank lines behind a marker are skipped")
        << QStringLiteral("D%\r\n\r\n\r\nQ#\r\n^") << QStringLiteral("D") << QStringList{QStringLiteral("Q")};
    QTest::newRow("no question") << QStringLiteral("Only a description%\r\n^\r\n")
                                 << QStringLiteral("Only a description") << QStringList{};
    QTest::newRow("no description") << QStringLiteral("Q1#Q2#^") << QString()
                                    << QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")};
    QTest::newRow("a later % replaces the description")
        << QStringLiteral("first%\r\nQ#\r\nsecond%\r\nR#\r\n^") << QStringLiteral("second")
        << QStringList{QStringLiteral("Q"), QStringLiteral("R")};
    QTest::newRow("empty question") << QStringLiteral("D%\r\n#\r\n^") << QStringLiteral("D") << QStringList{QString()};
    QTest::newRow("no markers at all") << QStringLiteral("just text\r\n") << QString() << QStringList{};
}

void TestWizardText::readsDescriptionAndQuestions()
{
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(QStringList, questions);
    const wizardtext::Wizard wizard = wizardtext::parse(text);
    QCOMPARE(wizard.description, description);
    QCOMPARE(wizard.questions, questions);
}

void TestWizardText::fillsTagsInOrder_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("filled"); // "<none>": more tags than answers
    const QString none = QStringLiteral("<none>");
    QTest::newRow("two tags, two answers") << QStringLiteral("sub #VMRTAG# { my $x = #VMRTAG#; }")
                                           << QStringList{QStringLiteral("go"), QStringLiteral("42")}
                                           << QStringLiteral("sub go { my $x = 42; }");
    QTest::newRow("tag at the very start and end") << QStringLiteral("#VMRTAG#-#VMRTAG#")
                                                   << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                                   << QStringLiteral("a-b");
    QTest::newRow("long answers move later tags on")
        << QStringLiteral("#VMRTAG##VMRTAG#\r\nx #VMRTAG#")
        << QStringList{QStringLiteral("a much longer answer"), QStringLiteral("another long one"), QStringLiteral("z")}
        << QStringLiteral("a much longer answeranother long one\r\nx z");
    QTest::newRow("empty answer removes its tag") << QStringLiteral("a#VMRTAG#b") << QStringList{QString()}
                                                  << QStringLiteral("ab");
    QTest::newRow("multi-line answer") << QStringLiteral("[#VMRTAG#]") << QStringList{QStringLiteral("one\r\ntwo")}
                                       << QStringLiteral("[one\r\ntwo]");
    QTest::newRow("answers left over are not used") << QStringLiteral("#VMRTAG#") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                                    << QStringLiteral("a");
    QTest::newRow("no tags") << QStringLiteral("print 1;") << QStringList{} << QStringLiteral("print 1;");
    QTest::newRow("more tags than answers") << QStringLiteral("#VMRTAG# #VMRTAG# #VMRTAG#")
                                            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << none;
    QTest::newRow("an answer holding the tag keeps it")
        << QStringLiteral("#VMRTAG# and #VMRTAG#") << QStringList{QStringLiteral("x#VMRTAG#y"), QStringLiteral("second")}
        << QStringLiteral("x#VMRTAG#y and second");
    QTest::newRow("a broken tag is text") << QStringLiteral("#VMRTAG #VMRTAG#") << QStringList{QStringLiteral("a")}
                                          << QStringLiteral("#VMRTAG a");
}

void TestWizardText::fillsTagsInOrder()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, answers);
    QFETCH(QString, filled);
    const std::optional<QString> result = wizardtext::fill(templateText, answers);
    if (filled == QLatin1String("<none>"))
        QVERIFY(!result);
    else
        QCOMPARE(result.value_or(QStringLiteral("<none>")), filled);
}

void TestWizardText::fillsLargeTemplatesInOneLinearPass()
{
    // 10,000 tags in about 1 MB; a fill that rescans from the start each time would take minutes.
    QString templateText;
    QStringList answers;
    QString expected;
    for (int k = 0; k < 10000; ++k) {
        const QString line = QStringLiteral("my $value%1 = 'some text of the template here, padding it out';").arg(k)
                             + QStringLiteral("               \r\n");
        templateText += line + wizardtext::AnswerTag;
        answers << QStringLiteral("answer %1").arg(k);
        expected += line + answers.last();
    }
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(wizardtext::fill(templateText, answers).value_or(QString()), expected);
    QVERIFY2(timer.elapsed() < 2000, "filling took far too long");
}

void TestWizardText::composedTextReadsBack_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("storedDescription");
    QTest::addColumn<QStringList>("storedQuestions");
    QTest::newRow("plain") << QStringLiteral("A sub") << QStringList{QStringLiteral("Name?"), QStringLiteral("Args?")}
                           << QStringLiteral("A sub") << QStringList{QStringLiteral("Name?"), QStringLiteral("Args?")};
    QTest::newRow("markers inside become _") << QStringLiteral("100% sure") << QStringList{QStringLiteral("Item #1?")}
                                             << QStringLiteral("100_ sure") << QStringList{QStringLiteral("Item _1?")};
    // A "#" in the description would end it as a question; a "%" in a question would replace
    // the description.
    QTest::newRow("# in the description") << QStringLiteral("Counts #lines") << QStringList{QStringLiteral("File?")}
                                          << QStringLiteral("Counts _lines") << QStringList{QStringLiteral("File?")};
    QTest::newRow("% in a question") << QStringLiteral("Discounts")
                                     << QStringList{QStringLiteral("Rate in %?"), QStringLiteral("Item?")}
                                     << QStringLiteral("Discounts")
                                     << QStringList{QStringLiteral("Rate in _?"), QStringLiteral("Item?")};
    QTest::newRow("hostile text everywhere")
        << QStringLiteral("#%^#VMRTAG#%\r\n#") << QStringList{QStringLiteral("%#%"), QStringLiteral("\r\nafter a break\n^"), QString()}
        << QStringLiteral("__^_VMRTAG__ _")
        << QStringList{QStringLiteral("___"), QStringLiteral(" after a break ^"), QString()};
}

void TestWizardText::composedTextReadsBack()
{
    QFETCH(QString, description);
    QFETCH(QStringList, questions);
    QFETCH(QString, storedDescription);
    QFETCH(QStringList, storedQuestions);
    const QString text = wizardtext::compose(description, questions);
    QVERIFY(text.endsWith(QLatin1String("#\r\n^\r\n")));
    const wizardtext::Wizard wizard = wizardtext::parse(text);
    QCOMPARE(wizard.description, storedDescription);
    QCOMPARE(wizard.questions, storedQuestions);
}

QTEST_GUILESS_MAIN(TestWizardText)
#include "tst_wizardtext.moc"
