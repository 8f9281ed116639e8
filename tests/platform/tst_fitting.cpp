/*
 * Checks fitChildrenToContents on a small form laid out in fixed pixels. A control whose content
 * needs more width than it was given is widened, the controls to its right in the column's rows
 * move right by the same amount, and the returned window size grows by that shift. Further tests
 * check that spare room moves nothing, that controls outside the intended size do not enlarge it,
 * and that titleBarWidth grows exactly with the bold title text.
 */
#include "platform/fitting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Wider than the 60 pixels the lower label gets, so it forces the field column to move.
const QString LongCaption = QStringLiteral("A caption far longer than the sixty pixels it was given");

// Two labelled fields in a column, a button right of the first and a check box below them,
// placed in pixels as a twips layout would place them.
struct Form {
    QWidget window;
    QLabel *nameLabel = new QLabel(QStringLiteral("Name:"), &window);
    QLineEdit *name = new QLineEdit(&window);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &window);
    QLabel *otherLabel = new QLabel(&window);
    QLineEdit *other = new QLineEdit(&window);
    QCheckBox *box = new QCheckBox(QStringLiteral("Box"), &window);
    const QSize intended{300, 110};

    explicit Form(const QString &otherCaption)
    {
        otherLabel->setText(otherCaption);
        nameLabel->setGeometry(8, 10, 60, 20);
        name->setGeometry(70, 10, 120, 20);
        ok->setGeometry(210, 8, 80, 24);
        otherLabel->setGeometry(8, 40, 60, 20);
        other->setGeometry(70, 40, 120, 20);
        box->setGeometry(8, 70, 150, 20);
    }
};
} // namespace

class TestFitting : public QObject {
    Q_OBJECT
private slots:
    void narrowCaptionsPushTheirColumn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("caption fits") << QStringLiteral("Other:") << false;
        QTest::newRow("caption too long") << LongCaption << false;
        // A hidden control keeps its column, so showing it later moves nothing.
        QTest::newRow("hidden caption too long") << LongCaption << true;
    }
    void narrowCaptionsPushTheirColumn()
    {
        QFETCH(QString, caption);
        QFETCH(bool, hidden);
        Form form(caption);
        form.otherLabel->setHidden(hidden);
        const int needed = form.otherLabel->minimumSizeHint().width();
        // The label keeps the 2-pixel gap it had before its field.
        const int shift = qMax(0, 8 + needed + 2 - 70);

        // With the label at 8 and its field at 70, a label needing 90 pixels gives shift = 8 + 90
        // + 2 - 70 = 30. One needing 50 gives a negative value, clamped to 0.
        const QSize size = fitChildrenToContents(&form.window, form.intended);

        QCOMPARE(form.otherLabel->width(), qMax(60, needed));
        QCOMPARE(form.other->pos(), QPoint(70 + shift, 40));
        QCOMPARE(form.name->pos(), QPoint(70 + shift, 10));
        QCOMPARE(form.ok->pos(), QPoint(210 + shift, 8));
        // The check box starts in the label column, left of the moved fields, so it stays put.
        QCOMPARE(form.box->pos(), QPoint(8, 70));
        QCOMPARE(form.name->width(), 120);
        QCOMPARE(size, form.intended + QSize(shift, 0));
        // Guards the rows themselves: only the long caption may cause a shift, so a font in which
        // it fits cannot pass silently.
        QCOMPARE(shift > 0, caption == LongCaption);
    }

    void roomToSpareMovesNothing()
    {
        Form form(LongCaption);
        form.other->move(400, 40);
        const QSize intended(520, 110);
        // Precondition: the long label ends well before the field at 400, so the gap absorbs it.
        QVERIFY(8 + form.otherLabel->minimumSizeHint().width() < 400);

        QCOMPARE(fitChildrenToContents(&form.window, intended), intended);
        QCOMPARE(form.other->pos(), QPoint(400, 40));
        QCOMPARE(form.name->pos(), QPoint(70, 10));
    }

    void controlsPlacedOutOfSightStayOut()
    {
        Form form(QStringLiteral("Other:"));
        auto *spare = new QPushButton(LongCaption, &form.window);
        spare->setGeometry(210, 120, 80, 24); // below the window's intended height

        QCOMPARE(fitChildrenToContents(&form.window, form.intended), form.intended);
        // The spare button is still widened to its hint, yet lying beyond the intended height it
        // adds nothing to the returned size.
        QCOMPARE(spare->width(), spare->minimumSizeHint().width());
    }

    void titleBarRoomGrowsWithTheTitle()
    {
        QWidget shortTitle, longTitle;
        shortTitle.setWindowTitle(QStringLiteral("Ve"));
        longTitle.setWindowTitle(QStringLiteral("Velmora Editor"));
        QFont bold = longTitle.font();
        bold.setBold(true);
        const int titleText = QFontMetrics(bold).horizontalAdvance(longTitle.windowTitle());
        QVERIFY(titleBarWidth(&longTitle) > titleText);
        // The title-bar room is the bold title's width plus a part that does not depend on the
        // title, so two titles differ exactly by their text widths.
        QCOMPARE(titleBarWidth(&longTitle) - titleBarWidth(&shortTitle),
                 titleText - QFontMetrics(bold).horizontalAdvance(shortTitle.windowTitle()));
    }
};

QTEST_MAIN(TestFitting)
#include "tst_fitting.moc"
