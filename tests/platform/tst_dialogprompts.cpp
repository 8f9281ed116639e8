/*
 * Checks that a message box shown through DialogPrompts is at least as wide as its title bar
 * needs, for a short text, a long title and a long text. The box is answered from within its own
 * run by answerNextMessageBox, whose callback notes the width, the title-bar room and the shown
 * title. The checks run only after message returns Ok.
 */
#include "platform/dialogprompts.h"
#include "messageboxanswer.h"
#include "platform/fitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestDialogPrompts : public QObject {
    Q_OBJECT
private slots:
    void messageBoxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("short text") << "Phrase Not Found" << "Velmora Editor";
        QTest::newRow("long title") << "Done" << "Velmora Editor: a title longer than any text in the box";
        QTest::newRow("long text") << QString(200, QLatin1Char('x')) << "Velmora Editor";
    }
    void messageBoxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        int boxWidth = 0;
        int titleWidth = 0;
        QString shownTitle;
        // Answers the box once it runs, after noting its width.
        answerNextMessageBox(this, [&](QMessageBox &box) {
            boxWidth = box.width();
            titleWidth = titleBarWidth(&box);
            shownTitle = box.windowTitle();
        });

        DialogPrompts prompts;
        QCOMPARE(prompts.message({text, title}), QMessageBox::Ok);
        QCOMPARE(shownTitle, title);
        // The failure message gives both widths, so a failure shows by how much the box falls
        // short.
        QVERIFY2(boxWidth >= titleWidth, qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(titleWidth)));
    }
};

QTEST_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
