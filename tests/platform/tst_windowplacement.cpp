/*
 * Checks the two pure placement functions against a fixed two-screen layout, then the widget
 * helpers against the real first screen. placeOnScreens returns the top-left point a frame should
 * move to, and isReachable tells whether the frame's title strip lies on a screen. Each placement
 * row is also fed back through isReachable, so the two functions must agree. The widget tests
 * install keepOnScreen or centreOverOwner before a show or a move and then read back the frame
 * geometry.
 */
#include "platform/windowplacement.h"

#include <QTest>

// Two monitors side by side, the right one taller and lower, as a laptop beside a desk screen.
static const QList<QRect> TwoScreens{QRect(0, 0, 1600, 1000), QRect(1600, 200, 1920, 1200)};

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placesFramesOnAScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("whole on the first screen stays") << QRect(100, 100, 400, 300) << QPoint(100, 100);
        QTest::newRow("whole on the second screen stays") << QRect(2000, 300, 400, 300) << QPoint(2000, 300);
        // The expected points follow the screen edges: a 300-high frame whose bottom reaches 1200
        // on the first screen (bottom 1000) is lifted by 200, to y 700.
        QTest::newRow("title bar above the top edge") << QRect(100, -300, 400, 300) << QPoint(100, 0);
        QTest::newRow("bottom below the edge") << QRect(100, 900, 400, 300) << QPoint(100, 700);
        // The right edge of the second screen is 1600 + 1920 = 3520, so a 400-wide frame starts at
        // 3520 - 400 = 3120.
        QTest::newRow("right edge beyond the last screen") << QRect(3400, 500, 400, 300) << QPoint(3120, 500);
        // Frame 1500..1900 by 100..400 overlaps the first screen by 100 x 300 and the second by
        // 300 x 200, so it goes to the second and to its corner 1600, 200.
        QTest::newRow("mostly on the second screen goes there") << QRect(1500, 100, 400, 300) << QPoint(1600, 200);
        QTest::newRow("left by a removed monitor: first screen") << QRect(-3000, 50, 400, 300) << QPoint(0, 50);
        QTest::newRow("taller than the screen keeps its title bar") << QRect(100, -50, 400, 1400) << QPoint(100, 0);
        QTest::newRow("wider than the screen keeps its left edge") << QRect(-20, 10, 1700, 300) << QPoint(0, 10);
        QTest::newRow("on neither, nearest the second one") << QRect(4000, 500, 400, 300) << QPoint(3120, 500);
        QTest::newRow("on neither, far up left") << QRect(-5000, -5000, 400, 300) << QPoint(0, 0);
        // Below the first screen's bottom of 1000, the overlap is only with the second: 300 x 100.
        // The frame is lifted to 1400 - 300 = 1100.
        QTest::newRow("across both, more on the second, below it") << QRect(1500, 1300, 400, 300) << QPoint(1600, 1100);
    }
    void placesFramesOnAScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(placeOnScreens(frame, TwoScreens), expected);
        // The frame is rebuilt at the returned point with its old size, so every expected place
        // must also count as reachable.
        const QRect placed(placeOnScreens(frame, TwoScreens), frame.size());
        QVERIFY(isReachable(placed, TwoScreens));
    }

    void reachableMeansTheTitleStripCanBeGrabbed_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("on screen") << QRect(10, 10, 300, 200) << true;
        QTest::newRow("bottom off, title on") << QRect(10, 950, 300, 200) << true;
        QTest::newRow("title above the screen") << QRect(10, -100, 300, 200) << false;
        // On the first screen only 10 pixels of the title strip lie left of x 1600, and at y 10
        // the second screen has not begun yet, since it starts at y 200.
        QTest::newRow("only a sliver of the title") << QRect(1590, 10, 300, 200) << false;
        QTest::newRow("in the gap above the second screen") << QRect(2000, 0, 300, 150) << false;
        QTest::newRow("beyond every screen") << QRect(5000, 10, 300, 200) << false;
    }
    void reachableMeansTheTitleStripCanBeGrabbed()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, reachable);
        QCOMPARE(isReachable(frame, TwoScreens), reachable);
    }

    void aShownWindowIsMovedOntoTheScreen()
    {
        QWidget window;
        window.resize(300, 200);
        // keepOnScreen is installed before the first show, so the correction happens at showing
        // and not at the move.
        keepOnScreen(&window);
        const QRect screen = availableScreenAreas().constFirst();
        window.move(screen.left() + 40, screen.top() - 500);
        window.show();
        QVERIFY2(screen.contains(window.frameGeometry()), "the title bar is above the screen");
        QCOMPARE(window.x(), screen.left() + 40);
        // And again at a later showing, after a stored place put it below the edge.
        window.hide();
        // The window is hidden and moved before showing again, which checks that the correction
        // applies at every showing.
        window.move(screen.left() + 40, screen.bottom());
        window.show();
        QVERIFY2(screen.contains(window.frameGeometry()), "the bottom is below the screen");
    }

    void aDialogIsCentredOnItsOwnerAndKeptOnTheScreen()
    {
        const QRect screen = availableScreenAreas().constFirst();
        QWidget owner;
        owner.setGeometry(screen.left() + 100, screen.top() + 100, 600, 400);
        owner.show();
        QWidget dialog(&owner, Qt::Dialog);
        dialog.resize(200, 100);
        centreOverOwner(&dialog);
        dialog.show();
        // A Manhattan tolerance of 4 pixels allows for rounding when a centre is halved.
        QVERIFY((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 4);
        // An owner near the bottom edge: the dialog stays on the screen.
        owner.move(screen.left() + 100, screen.bottom() - 50);
        // The dialog is already shown here, so a second centreOverOwner call must also clamp it to
        // the screen.
        centreOverOwner(&dialog);
        QVERIFY(screen.contains(dialog.frameGeometry()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
