/*
 * Tests that the editor's help entries, three menu items and one toolbar button, show the
 * delivered HTML pages inside the program in a single HelpWindow. Each case builds a whole
 * EditorWindow over an EditorFixture whose program folder has a blank in its name and holds copies
 * of three help pages. The help window is found among the top-level widgets, and the cases check
 * the file it shows, the heading of its text, whether it is maximized, and that no outside program
 * was started. They also cover the message shown for an unreadable page and a user's own copy in
 * the data folder taking precedence over the delivered page.
 */
#include "app/editorwindow.h"
#include "editorfixture.h"
#include "help/helpwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// An editor whose program folder has a blank in its path and holds the delivered help files.
struct Editor {
    EditorFixture fixture;
    QString folder = fixture.programFolder.filePath(QStringLiteral("Velmora Suite"));
    // Members are built in declaration order, so fixture, folder and context must stay above
    // window. The services come from the fixture, except that the program folder is replaced by
    // folder.
    EditorContext context{Services{fixture.store, fixture.launcher, fixture.prompts, fixture.clipboard,
                                   fixture.lockKeys, fixture.http, folder, fixture.context.services.userFolders, fixture.printer}};
    EditorWindow window{context};

    Editor()
    {
        QDir().mkpath(folder);
        for (const char *name : {"vmrnew.html", "vmr.html", "vmrfeatures.html"})
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/dist/help/") + QLatin1String(name),
                        QDir(folder).filePath(QLatin1String(name)));
    }
    HelpWindow *help() const
    {
        // Returns the first HelpWindow among the top-level widgets, or null while no help entry
        // has been used.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<HelpWindow *>(widget))
                return window;
        }
        return nullptr;
    }
    // Only valid after a help window exists; it reads the QTextBrowser named "helpText".
    QString shownText() const { return help()->findChild<QTextBrowser *>(QStringLiteral("helpText"))->toPlainText(); }
    void use(const QString &entry)
    {
        // An entry is either an action name known to the window or the object name of a
        // QToolButton, such as "Image11".
        if (QAction *item = window.action(entry))
            item->trigger();
        else
            window.findChild<QToolButton *>(entry)->click();
    }
};

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void entriesOpenTheirFile_data();
    void entriesOpenTheirFile();
    void oneWindowServesEveryEntry();
    void missingFileSaysSo();
    void usersOwnCopyComesFirst();
};

void TestHelpWindow::entriesOpenTheirFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("What's New") << "mnuWhatNew" << "vmrnew.html" << "What's New in Velmora" << true;
    QTest::newRow("Menu Item Help") << "mnuVMRHelp" << "vmr.html" << "Velmora Menu Item Help" << false;
    QTest::newRow("Editor Features Help") << "mnuEditorFeHlp" << "vmrfeatures.html" << "Velmora Editor Features" << false;
    QTest::newRow("toolbar Help") << "Image11" << "vmr.html" << "Velmora Menu Item Help" << false;
}

void TestHelpWindow::entriesOpenTheirFile()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QString, heading);
    QFETCH(bool, maximized);
    Editor editor;
    editor.use(entry);
    QVERIFY(editor.help());
    QVERIFY(editor.help()->isVisible());
    QCOMPARE(editor.help()->shownFile(), QDir(editor.folder).filePath(file));
    QVERIFY2(editor.shownText().startsWith(heading), qPrintable(editor.shownText().left(80)));
    QCOMPARE(editor.help()->isMaximized(), maximized);
    // Help is shown in the editor's own window, so the launcher has started nothing.
    QVERIFY(editor.fixture.launcher.starts.isEmpty());
}

void TestHelpWindow::oneWindowServesEveryEntry()
{
    Editor editor;
    editor.use(QStringLiteral("mnuWhatNew"));
    HelpWindow *first = editor.help();
    editor.use(QStringLiteral("mnuEditorFeHlp"));
    // A second entry reuses the same window instead of opening another.
    QCOMPARE(editor.help(), first);
    QVERIFY(editor.shownText().startsWith(QStringLiteral("Velmora Editor Features")));
    // What's New opened the window maximized, but switching to another page leaves it not
    // maximized.
    QVERIFY(!editor.help()->isMaximized());
}

void TestHelpWindow::missingFileSaysSo()
{
    Editor editor;
    QVERIFY(QFile::remove(QDir(editor.folder).filePath(QStringLiteral("vmr.html"))));
    editor.use(QStringLiteral("mnuVMRHelp"));
    QVERIFY(editor.shownText().contains(QStringLiteral("could not be read")));
    // The message names the missing page by a path that includes the folder name with the blank.
    QVERIFY(editor.shownText().contains(QStringLiteral("Velmora Suite/vmr.html")));
}

// A page in the user's data folder is shown instead of the delivered one; the others still come
// from the program folder.
void TestHelpWindow::usersOwnCopyComesFirst()
{
    Editor editor;
    const QString data = editor.context.services.userFolders.dataFolderPath();
    QVERIFY(QDir().mkpath(data));
    QFile own(QDir(data).filePath(QStringLiteral("vmr.html")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<h1>My own notes</h1>");
    own.close();
    editor.use(QStringLiteral("mnuVMRHelp"));
    // The user's copy in the data folder is shown instead of the delivered vmr.html.
    QCOMPARE(editor.help()->shownFile(), own.fileName());
    QVERIFY2(editor.shownText().startsWith(QStringLiteral("My own notes")), qPrintable(editor.shownText().left(80)));
    editor.use(QStringLiteral("mnuWhatNew"));
    // Pages the user has no copy of still come from the program folder.
    QCOMPARE(editor.help()->shownFile(), QDir(editor.folder).filePath(QStringLiteral("vmrnew.html")));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
