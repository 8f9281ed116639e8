/*
 * Drives PerlDocWindow on a real PerlDocLookup, whose requests run plain perl on the delivered
 * script with a cache in m_cache, shared by the three tests. linkPlace finds where a link is
 * drawn, so a real mouse click can follow it. The window's parts are found through their object
 * names. Each check of the text waits up to 30 seconds, as the text arrives after the lookup runs
 * perl, while the title follows the topic at once.
 */
#include "perltools/perldocwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

namespace {

PerlDocSetup setup(const QString &cacheFolder)
{
    return {QStringLiteral(VELMORA_SOURCE_DIR "/dist/perldoc-html.pl"),
            [](const QStringList &arguments) {
                // Only program and arguments are set: no environment and no package name.
                ToolRequest request;
                request.program = QStringLiteral("perl");
                request.arguments = arguments;
                return request;
            },
            cacheFolder,
            {}};
}

// Where the link to href is drawn in the browser's viewport; a null point when it is not there.
QPoint linkPlace(QTextBrowser &browser, const QString &href)
{
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser.document());
            // One past the fragment's start puts the cursor inside the link, so its rectangle lies
            // on the link's text.
            cursor.setPosition(fragment.fragment().position() + 1);
            browser.setTextCursor(cursor);
            // Scrolling first makes the rectangle, in viewport coordinates, a visible place to
            // click.
            browser.ensureCursorVisible();
            return browser.cursorRect(cursor).center();
        }
    }
    return {};
}

} // namespace

class TestPerlDocWindow : public QObject {
    Q_OBJECT
private slots:
    void browsesLinksBackAndForward();
    void findsInThePage();
    void escapeClosesFindThenWindow();

private:
    QTemporaryDir m_cache;
};

// A link to another document opens its entry in the same window, captioned with it; Back and
// Forward walk the topics shown.
void TestPerlDocWindow::browsesLinksBackAndForward()
{
    PerlDocLookup lookup(setup(m_cache.path()));
    PerlDocWindow window(lookup);
    QCOMPARE(window.objectName(), QStringLiteral("PerlDocWindow"));
    auto *text = window.findChild<QTextBrowser *>(QStringLiteral("perlDocText"));
    auto *back = window.findChild<QToolButton *>(QStringLiteral("perlDocBack"));
    auto *forward = window.findChild<QToolButton *>(QStringLiteral("perlDocForward"));
    // A missing child would crash the calls below, so the test stops here.
    QVERIFY(text && back && forward);

    window.showTopic(perldoc::topicFor(QStringLiteral("$_")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Perl Documentation: $_"));
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QLatin1String("$ARG")), 30000);
    // Nothing has been shown before, so Back starts disabled.
    QVERIFY(!back->isEnabled());

    // $_'s entry in perlvar links to the file tests of perlfunc.
    const QPoint place = linkPlace(*text, QStringLiteral("perldoc:perlfunc#-X"));
    QVERIFY2(!place.isNull(), "the link to perlfunc's -X");
    QSignalSpy clicked(text, &QTextBrowser::anchorClicked);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, place);
    // One anchorClicked shows that the click landed on the link.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Perl Documentation: -X"));
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QLatin1String("-X FILEHANDLE")), 30000);
    // The new entry replaces the old one rather than being added below it.
    QVERIFY(!text->toPlainText().contains(QLatin1String("$ARG")));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    back->click();
    QCOMPARE(window.windowTitle(), QStringLiteral("Perl Documentation: $_"));
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QLatin1String("$ARG")), 30000);
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(window.windowTitle(), QStringLiteral("Perl Documentation: -X"));
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QLatin1String("-X FILEHANDLE")), 30000);
    QVERIFY(!forward->isEnabled());
}

void TestPerlDocWindow::findsInThePage()
{
    PerlDocLookup lookup(setup(m_cache.path()));
    PerlDocWindow window(lookup);
    auto *text = window.findChild<QTextBrowser *>(QStringLiteral("perlDocText"));
    auto *find = window.findChild<QLineEdit *>(QStringLiteral("perlDocFind"));
    window.showTopic(perldoc::topicFor(QStringLiteral("$_")));
    // Key presses need the window active; QTRY polls for its default time.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QLatin1String("$ARG")), 30000);

    QVERIFY(!find->isVisible());
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QVERIFY(find->hasFocus());
    QTest::keyClicks(find, QStringLiteral("DEFAULT input"));
    // The search ignores case: typed in capitals, it selects the lower-case words.
    QCOMPARE(text->textCursor().selectedText().toLower(), QStringLiteral("default input"));
    // Enter goes on to the next place, round the page.
    const int first = text->textCursor().position();
    QTest::keyClick(find, Qt::Key_Return);
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(text->textCursor().hasSelection());
    // Two Enters must move the selection, unless the words occur once and the search wraps back to
    // the same place.
    QVERIFY(text->textCursor().position() != first || text->toPlainText().count(QLatin1String("default input"), Qt::CaseInsensitive) == 1);
    // find() returns false when nothing matches.
    QVERIFY(!window.find(QStringLiteral("no such words anywhere")));
}

// Esc in the find field closes the field; Esc again closes the window, which says so, so the
// editor can take the focus back.
void TestPerlDocWindow::escapeClosesFindThenWindow()
{
    PerlDocLookup lookup(setup(m_cache.path()));
    PerlDocWindow window(lookup);
    auto *find = window.findChild<QLineEdit *>(QStringLiteral("perlDocFind"));
    QSignalSpy closed(&window, &PerlDocWindow::closed);
    window.showTopic(perldoc::topicFor(QStringLiteral("qw")));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->hasFocus());
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(window.isVisible());
    // The second Escape goes to whatever has the focus once the find field is hidden.
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // closed is emitted once, on this second Escape.
    QCOMPARE(closed.size(), 1);
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestPerlDocWindow)
#include "tst_perldocwindow.moc"
