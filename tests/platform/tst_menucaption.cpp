/*
 * Checks that menuCaption doubles every ampersand, so a menu shows the text as it is instead of
 * taking a letter as an access key. A QAction's iconText, which drops the access-key marks, must
 * give back the plain text.
 */
#include "platform/menucaption.h"

#include <QAction>
#include <QTest>

class TestMenuCaption : public QObject {
    Q_OBJECT
private slots:
    void ampersandsShowAsThemselves_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no ampersand") << "/home/me/guestbook.cgi" << "/home/me/guestbook.cgi";
        QTest::newRow("one in a path") << "/home/me/R&D/x.pl" << "/home/me/R&&D/x.pl";
        // Each of the two ampersands is doubled, giving four.
        QTest::newRow("phrase with &&") << "open(F) && print" << "open(F) &&&& print";
        QTest::newRow("first and last") << "&x&" << "&&x&&";
        QTest::newRow("empty") << "" << "";
    }
    void ampersandsShowAsThemselves()
    {
        QFETCH(QString, plain);
        QFETCH(QString, caption);
        QCOMPARE(menuCaption(plain), caption);
        // What a menu shows for the caption, without its access-key marks, is the plain text.
        QAction action(menuCaption(plain));
        QCOMPARE(action.iconText(), plain);
    }
};

QTEST_MAIN(TestMenuCaption)
#include "tst_menucaption.moc"
