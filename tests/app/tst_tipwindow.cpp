/*
 * Tests TipWindow, built over a Settings object whose RecordingStore keeps each write as
 * "Section/Key=value", so the tests can tell exactly when the Show Tips at Startup flag is stored.
 * Fixture owns the temporary folder, the store, the settings, the tip list with its fixed random
 * numbers, and the window. Widgets are reached by object name, and the window is held by a
 * QPointer so its deletion after closing can be seen. The tests cover missing, unreadable, empty
 * and long tip files, which tip Next Tip shows, when the box is stored, and that each way out
 * emits finished once.
 */
#include "settings/settings.h"
#include "app/tiplist.h"
#include "app/tipwindow.h"
#include "recordingstore.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {
const QString ShowTipsOn = QStringLiteral("Options/Show Tips at Startup=1");
const QString ShowTipsOff = QStringLiteral("Options/Show Tips at Startup=0");

TipList::Random sequence(QList<double> values)
{
    auto next = std::make_shared<int>(0);
    return [values, next] { return values[(*next)++ % values.size()]; };
}

// One tip window over a recording store, with the tip file in a temporary folder.
struct Fixture {
    // The default {0.0} makes every pick choose the first tip.
    explicit Fixture(QList<double> randoms = {0.0}) : tips(sequence(randoms)) {}

    QString tipFile(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("TIPOFDAY.TXT"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the tip file");
        return path;
    }
    QString missingFile() const { return dir.filePath(QStringLiteral("TIPOFDAY.TXT")); }

    TipWindow *open(const QString &path)
    {
        // The window receives the fixture's settings and tip list, which are members declared
        // before window and so outlive it.
        window = new TipWindow(settings, tips, path);
        window->show();
        return window;
    }
    // Runs before the members are destroyed, so the window goes before the settings and tip list
    // it uses. If the window already deleted itself, the QPointer is null and deleting null does
    // nothing.
    ~Fixture() { delete window.data(); }

    QString tipText() const { return window->findChild<QLabel *>(QStringLiteral("lblTipText"))->text(); }
    void nextTip() const { window->findChild<QPushButton *>(QStringLiteral("cmdNextTip"))->click(); }
    QCheckBox *box() const { return window->findChild<QCheckBox *>(QStringLiteral("chkLoadTipsAtStartup")); }

    QTemporaryDir dir;
    RecordingStore store;
    // Declared after store so that store is constructed before Settings takes it.
    Settings settings{store};
    TipList tips;
    QPointer<TipWindow> window;
};

// Delivers pending deferred deletes without running an event loop, so a window that deleted itself
// after closing is gone when the QPointer is checked.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
} // namespace

class TstTipWindow : public QObject {
    Q_OBJECT
private slots:
    void creationStoresShowTipsAtOnce();
    void missingFileShowsMessageAndNextTipChangesNothing();
    void unreadableFileSaysWhy();
    void tipFiles_data();
    void tipFiles();
    void longTipScrollsInsteadOfBeingCut_data();
    void longTipScrollsInsteadOfBeingCut();
    void nextTipShowsThePickedTip();
    void showTipsBoxIsStoredAtOnce();
    void untickingThenOkStoresZero();
    void everyWayOutFinishesOnce_data();
    void everyWayOutFinishesOnce();
};

void TstTipWindow::creationStoresShowTipsAtOnce()
{
    Fixture f;
    f.open(f.missingFile());
    // Merely opening the window writes the flag once, as "1", and ticks the box, even with no tip
    // file.
    QCOMPARE(f.store.writes, QStringList{ShowTipsOn});
    QVERIFY(f.box()->isChecked());
    QCOMPARE(f.window->objectName(), QStringLiteral("frmTip"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Tip of the Day"));
}

void TstTipWindow::missingFileShowsMessageAndNextTipChangesNothing()
{
    Fixture f;
    f.open(f.missingFile());
    const QString shown = f.tipText();
    // The message's CR LF pairs are shown as line breaks, not as stray characters.
    QVERIFY(!shown.contains(QLatin1Char('\r')));
    // The expected text is the fixed message with each CR LF turned into "\n".
    QCOMPARE(shown, QString(TipList::missingFileMessage()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    f.nextTip();
    f.nextTip();
    QCOMPARE(f.tipText(), shown);
}

// A FIFO named like the tip file (it used to hold up the start until a writer came): the window
// comes up at once and says which file could not be read, and why.
void TstTipWindow::unreadableFileSaysWhy()
{
    Fixture f;
    const QString path = f.missingFile();
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    f.open(path);
    const QString shown = f.tipText();
    // The message names the path and, after ": ", the reason, which mentions a pipe for a FIFO;
    // Next Tip leaves it in place.
    QVERIFY2(shown.startsWith(QStringLiteral("That the TIPOFDAY.TXT file could not be read? \n\n") + path + QStringLiteral(": ")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("pipe")), qPrintable(shown));
    f.nextTip();
    QCOMPARE(f.tipText(), shown);
}

void TstTipWindow::tipFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tip");

    QTest::newRow("one line") << QByteArray("Only tip\r\n") << QStringLiteral("Only tip");
    QTest::newRow("LF-only ends make one tip") << QByteArray("first\nsecond\nthird\n")
                                               << QStringLiteral("first\nsecond\nthird\n");
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TstTipWindow::tipFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, tip);
    // Three different numbers make each Next Tip pick anew, yet with one tip, or none in the empty
    // file, the text must stay the same. The LF row shows a tip keeps its lone LFs.
    Fixture f({0.0, 0.5, 0.99});
    f.open(f.tipFile(file));
    QCOMPARE(f.tipText(), tip);
    for (int i = 0; i < 3; ++i) {
        f.nextTip();
        QCOMPARE(f.tipText(), tip);
    }
}

void TstTipWindow::longTipScrollsInsteadOfBeingCut_data()
{
    QTest::addColumn<int>("sentences");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short") << 1 << false;
    QTest::newRow("long") << 40 << true;
}

void TstTipWindow::longTipScrollsInsteadOfBeingCut()
{
    QFETCH(int, sentences);
    QFETCH(bool, scrolls);
    QStringList words;
    for (int i = 1; i <= sentences; ++i)
        words << QStringLiteral("Sentence %1 of a tip that goes on and on.").arg(i);
    const QString tip = words.join(QLatin1Char(' '));
    Fixture f;
    f.open(f.tipFile(tip.toUtf8() + "\r\n"));
    QVERIFY(QTest::qWaitForWindowExposed(f.window));

    auto *label = f.window->findChild<QLabel *>(QStringLiteral("lblTipText"));
    QCOMPARE(label->text(), tip);
    QScrollArea *scroller = nullptr;
    // Walks up from the label to the nearest QScrollArea among its ancestors.
    for (QWidget *up = label->parentWidget(); up && !scroller; up = up->parentWidget())
        scroller = qobject_cast<QScrollArea *>(up);
    QVERIFY(scroller);
    // The label is as tall as its wrapped text; what the panel cannot show is reached by scrolling.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // The scroll range must be exactly the part of the label taller than the viewport, or zero
    // when it fits; 40 sentences must overflow and one must not.
    QCOMPARE(scroller->verticalScrollBar()->maximum(), qMax(0, label->height() - scroller->viewport()->height()));
    QCOMPARE(scroller->verticalScrollBar()->maximum() > 0, scrolls);
}

void TstTipWindow::nextTipShowsThePickedTip()
{
    // With three tips, current = floor(random × 3) + 1: 0.0 gives alpha at opening, 0.9 gives 2.7
    // and gamma, and 0.4 gives 1.2 and beta.
    Fixture f({0.0, 0.9, 0.4});
    f.open(f.tipFile("alpha\r\nbeta\r\ngamma\r\n"));
    QCOMPARE(f.tipText(), QStringLiteral("alpha"));
    f.nextTip();
    QCOMPARE(f.tipText(), QStringLiteral("gamma"));
    f.nextTip();
    QCOMPARE(f.tipText(), QStringLiteral("beta"));
}

void TstTipWindow::showTipsBoxIsStoredAtOnce()
{
    Fixture f;
    f.open(f.missingFile());
    QTest::mouseClick(f.box(), Qt::LeftButton);
    // Each click is written at once, without waiting for OK, alternating Off and On after the
    // write made on opening.
    QCOMPARE(f.store.writes, (QStringList{ShowTipsOn, ShowTipsOff}));
    QTest::mouseClick(f.box(), Qt::LeftButton);
    QCOMPARE(f.store.writes, (QStringList{ShowTipsOn, ShowTipsOff, ShowTipsOn}));
}

void TstTipWindow::untickingThenOkStoresZero()
{
    Fixture f;
    f.open(f.tipFile("tip\r\n"));
    QSignalSpy finished(f.window.data(), &TipWindow::finished);
    // click() unticks the box without a mouse event. OK must then end the dialog once and leave
    // "0" both in the store and as its last write.
    f.box()->click();
    QTest::mouseClick(f.window->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.store.read(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup")), QStringLiteral("0"));
    QCOMPARE(f.store.writes.last(), ShowTipsOff);
}

void TstTipWindow::everyWayOutFinishesOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << QStringLiteral("ok");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TstTipWindow::everyWayOutFinishesOnce()
{
    QFETCH(QString, way);
    Fixture f;
    f.open(f.tipFile("tip\r\n"));
    QSignalSpy finished(f.window.data(), &TipWindow::finished);

    // Enter and Esc are sent to the check box, so the window must end even when the key reaches a
    // child widget first.
    if (way == QLatin1String("ok"))
        QTest::mouseClick(f.window->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    else if (way == QLatin1String("enter"))
        QTest::keyClick(f.box(), Qt::Key_Return);
    else if (way == QLatin1String("esc"))
        QTest::keyClick(f.box(), Qt::Key_Escape);
    else
        QVERIFY(f.window->close());

    QCOMPARE(finished.count(), 1);
    QVERIFY(!f.window->isVisible());
    // A second close (say the close box after OK) does not announce the end again.
    f.window->close();
    QCOMPARE(finished.count(), 1);
    flushDeletes();
    // The window is deleted only through a deferred delete, so it is gone after flushDeletes and
    // the QPointer turns null.
    QVERIFY(f.window.isNull());
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TstTipWindow)
#include "tst_tipwindow.moc"
