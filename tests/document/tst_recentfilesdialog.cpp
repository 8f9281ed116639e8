/*
 * Tests the recent-scripts dialog built from RecentFiles and Settings. It checks the dialog's
 * window and layout, how many history entries it lists for each stored "Recent Files" value, how a
 * long path is shown, and which path it emits through openRequested for each way of leaving. Each
 * test builds its own Fixture, whose RecordingStore backs the Settings and whose temporary folder
 * holds the history file, so option and history state never carry over between tests. The dialog's
 * parts are found by child object name: "RecList" for the list, "Command1" for Open and "Command2"
 * for Cancel.
 */
#include "settings/settings.h"
#include "captioncheck.h"
#include "platform/twips.h"
#include "document/recentfiles.h"
#include "platform/userfolders.h"
#include "document/recentfilesdialog.h"
#include "recordingstore.h"
#include "scriptedprompts.h"

#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A history file of 35 entries, newest "/s/35.pl" first, with a placeholder and a duplicate.
QStringList historyEntries()
{
    // Built from 35 down to 1, with entry 33 replaced by "Untitled" and entry 31 by a second
    // "/s/35.pl". That puts "/s/35.pl" at index 0, "/s/34.pl" at 1, "Untitled" at 2 and the
    // duplicate at 4. The expected lists use these indexes and include the placeholder and the
    // duplicate.
    QStringList entries;
    for (int n = 35; n >= 1; --n)
        entries << (n == 33 ? QStringLiteral("Untitled") : n == 31 ? QStringLiteral("/s/35.pl")
                                                                   : QStringLiteral("/s/%1.pl").arg(n));
    return entries;
}

// Members are initialized in declaration order, so each one that a later constructor uses must
// come first: the store before the Settings that reads it, and the temporary folder before the
// paths built from it.
struct Fixture {
    RecordingStore store;
    Settings settings{store};
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    // The home folder lies inside the temporary folder, and the other folder fields are left
    // empty.
    UserFolders userFolders{{folder.filePath(QStringLiteral("home")), {}, {}, {}}};
    RecentFiles recent{settings, prompts, folder.filePath(QStringLiteral("flist.dat")), userFolders};

    void writeHistory()
    {
        // The file starts with a lone "#" line, each entry is followed by "#" and CRLF, and two
        // empty CRLF lines end it; the listLength rows expect exactly historyEntries back from
        // this layout.
        QByteArray bytes = "#\r\n";
        for (const QString &entry : historyEntries())
            bytes += entry.toUtf8() + "#\r\n";
        bytes += "\r\n\r\n";
        QFile file(recent.historyFilePath());
        // A failing QVERIFY here only returns from this helper; the calling test goes on with the
        // failure recorded.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes the raw text straight into the store under "Options", so a row can supply values such
    // as "abc" or "2.5" that Settings itself would not write.
    void storeLength(const QString &value) { store.write(QStringLiteral("Options"), QStringLiteral("Recent Files"), value); }
};

QStringList listed(const QWidget &dialog)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("RecList"));
    QStringList items;
    // Stops at zero items when no "RecList" child exists, so a missing list fails the comparison
    // instead of crashing.
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class TstRecentFilesDialog : public QObject {
    Q_OBJECT
private slots:
    void window();
    void listLength_data();
    void listLength();
    void longPathsKeepTheirFileNameInSight();
    void leaving_data();
    void leaving();
};

void TstRecentFilesDialog::window()
{
    Fixture f;
    QWidget mainWindow;
    // A fixed main-window geometry gives the centering check below a known centre.
    mainWindow.setGeometry(100, 80, 900, 700);
    mainWindow.show();
    QPointer<RecentFilesDialog> dialog = new RecentFilesDialog(f.recent, f.settings, &mainWindow);
    dialog->show();

    QCOMPARE(dialog->objectName(), QStringLiteral("RecentFiles"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Recent Scripts"));
    QVERIFY(!dialog->isModal());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    // Only a title bar is allowed: no close button, minimize or maximize button, or system menu.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    // The expected size is 3480 by 1800 twips, converted for this dialog by twipsToPixels.
    QCOMPARE(dialog->size(), twipsToPixels(dialog, 3480, 1800));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // Up to 2 pixels of offset between the two centres is allowed for rounding.
    QVERIFY((dialog->geometry().center() - mainWindow.geometry().center()).manhattanLength() <= 2);

    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("RecList"));
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("Command2"));
    auto *open = dialog->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(list && cancel && open);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(open->text(), QStringLiteral("Open"));
    // The list sits at the top across the full width, with Cancel below it, to the left of the
    // wider Open button.
    QCOMPARE(list->geometry().top(), 0);
    QCOMPARE(list->width(), dialog->width());
    QVERIFY(cancel->geometry().top() > list->geometry().bottom());
    QVERIFY(cancel->geometry().right() < open->geometry().left());
    QVERIFY(open->width() > cancel->width());
    QVERIFY(dialog->rect().contains(open->geometry()));
    QCOMPARE(cutCaptions(dialog), QStringList());
    // The dialog is deleted while mainWindow still exists; otherwise mainWindow's destructor would
    // delete it as a child.
    delete dialog;
}

void TstRecentFilesDialog::listLength_data()
{
    QTest::addColumn<bool>("historyExists");
    QTest::addColumn<QString>("stored"); // "Recent Files"; null: never written
    QTest::addColumn<int>("expectedCount");

    // "0" means no limit, so all 35 entries are listed.
    QTest::newRow("0 lists all") << true << QStringLiteral("0") << 35;
    QTest::newRow("3 lists the newest three") << true << QStringLiteral("3") << 3;
    QTest::newRow("30") << true << QStringLiteral("30") << 30;
    // A missing key, "1", text, a fraction and an empty string all fall back to 30 entries.
    QTest::newRow("missing key means 30") << true << QString() << 30;
    QTest::newRow("stored 1 counts as missing") << true << QStringLiteral("1") << 30;
    QTest::newRow("not a number means 30") << true << QStringLiteral("abc") << 30;
    QTest::newRow("not a whole number means 30") << true << QStringLiteral("2.5") << 30;
    QTest::newRow("empty means 30") << true << QStringLiteral("") << 30;
    // Without a history file nothing is listed, even when no limit is set.
    QTest::newRow("no history file") << false << QStringLiteral("0") << 0;
}

void TstRecentFilesDialog::listLength()
{
    QFETCH(bool, historyExists);
    QFETCH(QString, stored);
    QFETCH(int, expectedCount);

    Fixture f;
    if (historyExists)
        f.writeHistory();
    // A null row leaves the key unwritten; this differs from the empty-string row, which writes
    // "".
    if (!stored.isNull())
        f.storeLength(stored);
    RecentFilesDialog dialog(f.recent, f.settings);
    // mid(0, n) keeps the first n entries in file order, so 35 keeps all of them and 0 keeps none.
    QCOMPARE(listed(dialog), historyEntries().mid(0, expectedCount));
}

void TstRecentFilesDialog::longPathsKeepTheirFileNameInSight()
{
    Fixture f;
    const QString longPath = QStringLiteral("/home/someone/projects/a rather long folder name/another folder/"
                                            "cgi-bin/guestbook.cgi");
    QFile file(f.recent.historyFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two entries follow the lone "#" line, without the trailing empty lines that writeHistory
    // adds.
    file.write("#\r\n" + longPath.toUtf8() + "#\r\n/s/short.pl#\r\n");
    file.close();
    RecentFilesDialog dialog(f.recent, f.settings);
    dialog.show();
    // Waiting for exposure makes the viewport width reflect the real layout before widths are
    // compared.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("RecList"));
    QCOMPARE(listed(dialog), (QStringList{longPath, "/s/short.pl"}));
    QCOMPARE(list->item(0)->toolTip(), longPath);
    // Confirms the path really is wider than the viewport; otherwise the elide checks below would
    // prove nothing.
    QVERIFY(list->fontMetrics().horizontalAdvance(longPath) > list->viewport()->width());
    // The entry is drawn in the list's width with its middle left out, not cut at the right
    // or pushed out of sight behind a scroll bar.
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TstRecentFilesDialog::leaving_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row"); // the item selected first; -1: none
    QTest::addColumn<QStringList>("requested");

    QTest::newRow("Open") << QStringLiteral("Open") << 2 << QStringList{"Untitled"};
    // Open with nothing selected still emits once, with an empty path.
    QTest::newRow("Open with nothing selected") << QStringLiteral("Open") << -1 << QStringList{""};
    QTest::newRow("double click") << QStringLiteral("double click") << 1 << QStringList{"/s/34.pl"};
    // Cancel and Esc emit nothing.
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << 1 << QStringList();
    QTest::newRow("Esc") << QStringLiteral("Esc") << 1 << QStringList();
    // Return on the list acts like Open.
    QTest::newRow("Enter") << QStringLiteral("Enter") << 2 << QStringList{"Untitled"};
}

void TstRecentFilesDialog::leaving()
{
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QStringList, requested);

    Fixture f;
    f.writeHistory();
    // Created without a parent and watched by QPointer, because the test expects the dialog to
    // delete itself after it is left.
    QPointer<RecentFilesDialog> dialog = new RecentFilesDialog(f.recent, f.settings);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QSignalSpy openRequested(dialog.data(), &RecentFilesDialog::openRequested);
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("RecList"));
    // The selection is set on the item directly; a row of -1 leaves nothing selected.
    if (row >= 0)
        list->item(row)->setSelected(true);

    if (action == QLatin1String("Open")) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    } else if (action == QLatin1String("Cancel")) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    } else if (action == QLatin1String("Esc")) {
        QTest::keyClick(list, Qt::Key_Escape);
    } else if (action == QLatin1String("Enter")) {
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A double click is a press, a release and then the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // A single click comes first, because mouseDClick sends only the double-click event.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QStringList paths;
    for (const QList<QVariant> &arguments : openRequested)
        paths << arguments.at(0).toString();
    QCOMPARE(paths, requested);
    // Right after leaving, the dialog must be hidden or already destroyed.
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    // Running pending deferred deletions makes any deleteLater take effect, so the next check
    // shows that every way of leaving schedules the dialog's destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
}

QTEST_MAIN(TstRecentFilesDialog)
#include "tst_recentfilesdialog.moc"
