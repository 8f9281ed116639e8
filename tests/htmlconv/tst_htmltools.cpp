/*
 * Tests how the editor opens the HTML import window and how that window's output goes back into
 * the editor. Editor builds a shown EditorWindow over the fixture's doubles and loads its script
 * from a real file, so it starts without unsaved changes. Tests find import windows among the
 * top-level widgets and drive their controls by object name. They check that one window is reused
 * while it is kept and discarded by Cancel, that it converts or replaces the editor's selection,
 * and that a converter-only start shows it alone and ends Startup however it is dismissed.
 */
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "app/startup.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "htmlconv/importhtmlwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Collects every import window, visible or hidden, so a test can count how many exist.
QList<ImportHtmlWindow *> importWindows()
{
    QList<ImportHtmlWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ImportHtmlWindow *>(widget))
            found << window;
    }
    return found;
}

// Returns the first visible import window, or null when none is shown.
ImportHtmlWindow *shownImportWindow()
{
    for (ImportHtmlWindow *window : importWindows()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

// An editor over the doubles, shown, with a script in it.
struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    // The script is read from a file, so it starts without unsaved changes.
    explicit Editor(const QByteArray &script = QByteArray())
    {
        window.show();
        const QString path = fixture.programFolder.filePath(QStringLiteral("script.pl"));
        QFile file(path);
        // Stops the whole run with qFatal if the script cannot be written in full.
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        // Loading from disk rather than setting the text is what leaves the document without
        // unsaved changes.
        window.document().loadEditorFile(path);
    }
    RichTextControl &text() { return window.textControl(); }
    // Sets the start first, then a length counted from that start.
    void select(int start, int length)
    {
        text().setSelStart(start);
        text().setSelLength(length);
    }
};

} // namespace

class TestHtmlTools : public QObject {
    Q_OBJECT
private slots:
    void entryPoints_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Tools > Import HTML File") << "mnuHtml";
        QTest::newRow("toolbar Image24") << "Image24";
    }
    void entryPoints()
    {
        QFETCH(QString, entry);
        Editor editor;
        // Image24 is a toolbar button that is clicked; every other entry is an action triggered by
        // object name.
        auto run = [&] {
            if (entry == QLatin1String("Image24"))
                editor.window.findChild<QToolButton *>(entry)->click();
            else
                editor.window.action(entry)->trigger();
        };
        // The Import HTML action is bound to F6.
        QCOMPARE(editor.window.action(QStringLiteral("mnuHtml"))->shortcut(), QKeySequence(Qt::Key_F6));
        run();
        ImportHtmlWindow *window = shownImportWindow();
        QVERIFY(window);
        // When it is opened from the editor, the window is not in converter-only mode.
        QVERIFY(!window->converterOnly());
        window->hide();
        run();
        QCOMPARE(shownImportWindow(), window); // the same window again
        // Opening it twice still leaves a single import window.
        QCOMPARE(importWindows().size(), 1);
    }

    void parseHtmlConvertsTheSelection_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Program > Parse HTML") << "mnuParseHTML2";
        QTest::newRow("right-button Parse HTML") << "mnuParseHTML";
    }
    void parseHtmlConvertsTheSelection()
    {
        QFETCH(QString, entry);
        // Characters 8 to 18 are the quoted string including both quotes: my $x = takes 8
        // characters and the string takes 11.
        Editor editor("my $x = \"<b>@x</b>\";");
        editor.select(8, 11);
        editor.window.action(entry)->trigger();
        ImportHtmlWindow *window = shownImportWindow();
        QVERIFY(window);
        // The selection is converted into the preview with quotes and @ escaped and no print or
        // closing added.
        QCOMPARE(window->findChild<RichTextControl *>("ImWin")->text(), QStringLiteral("\\\"<b>\\@x</b>\\\""));
        // The editor's text, selection and unchanged state are all left alone.
        QCOMPARE(editor.text().text(), QStringLiteral("my $x = \"<b>@x</b>\";"));
        QCOMPARE(editor.text().selStart(), 8);
        QCOMPARE(editor.text().selLength(), 11);
        QVERIFY(!editor.window.document().state().unsavedChanges);
    }

    // The preview replaces the editor's selection, or goes in at the caret, like typing.
    void importIntoEditor_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // The preview holds $new plus a quote, escaped; it replaces OLD at 2..5, or goes in before
        // it when the length is 0.
        QTest::newRow("over the selection") << 2 << 3 << "a \\$new\\\" b";
        QTest::newRow("at the caret") << 2 << 0 << "a \\$new\\\"OLD b";
    }
    void importIntoEditor()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        Editor editor("a OLD b");
        QVERIFY(!editor.window.document().state().unsavedChanges);
        editor.window.action(QStringLiteral("mnuHtml"))->trigger();
        ImportHtmlWindow *window = shownImportWindow();
        // convertText fills the preview directly, without reading a file.
        window->convertText(QStringLiteral("$new\""));
        editor.select(start, length);
        // Command2 puts the preview into the editor, and that marks the document as changed.
        window->findChild<QPushButton *>("Command2")->click();
        QCOMPARE(editor.text().text(), expected);
        QVERIFY(editor.window.document().state().unsavedChanges);
        // The import window stays open after inserting.
        QVERIFY(window->isVisible());
    }

    void hintsReachTheEditor()
    {
        Editor editor;
        editor.window.action(QStringLiteral("mnuHtml"))->trigger();
        QWidget *done = shownImportWindow()->findChild<QWidget *>("Command4");
        // A mouse move with no button held over Done is enough to set the editor's hint.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), done->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(done, &move);
        QCOMPARE(editor.window.hint(), QStringLiteral("Done with Import Filter"));
    }

    // "Done" keeps the window with everything in it; "Cancel" discards it.
    void doneKeepsCancelDiscards()
    {
        Editor editor;
        QAction *open = editor.window.action(QStringLiteral("mnuHtml"));
        open->trigger();
        // QPointer becomes null once the window is deleted, which is what the check after Cancel
        // waits for.
        QPointer<ImportHtmlWindow> first = shownImportWindow();
        first->findChild<QCheckBox *>("AddPrint")->setChecked(true);
        // With AtSign off, the @ stays unescaped in the kept preview.
        first->findChild<QCheckBox *>("AtSign")->setChecked(false);
        first->findChild<QLineEdit *>("InFile")->setText(QStringLiteral("page.html"));
        first->convertText(QStringLiteral("@\""));
        first->findChild<QPushButton *>("Command4")->click();
        QVERIFY(!first->isVisible());

        open->trigger();
        QCOMPARE(shownImportWindow(), first.data());
        // The kept preview shows the print prefix and the escaped quote, but the @ is left as it
        // is.
        QCOMPARE(first->findChild<RichTextControl *>("ImWin")->text(), QStringLiteral("print \"@\\\""));
        QCOMPARE(first->findChild<QLineEdit *>("InFile")->text(), QStringLiteral("page.html"));
        QVERIFY(first->findChild<QCheckBox *>("AddPrint")->isChecked());

        // Command3 discards the window; its deletion may come later, so QTRY keeps checking until
        // the pointer is null.
        first->findChild<QPushButton *>("Command3")->click();
        QTRY_VERIFY(!first);
        open->trigger();
        // A newly built window starts empty, with AddPrint off and AtSign on.
        ImportHtmlWindow *fresh = shownImportWindow();
        QVERIFY(fresh);
        QVERIFY(fresh->findChild<RichTextControl *>("ImWin")->text().isEmpty());
        QVERIFY(fresh->findChild<QLineEdit *>("InFile")->text().isEmpty());
        QVERIFY(!fresh->findChild<QCheckBox *>("AddPrint")->isChecked());
        QVERIFY(fresh->findChild<QCheckBox *>("AtSign")->isChecked());
    }

    // The switch in any case: the import window alone, nothing of the editor's start-up.
    void converterOnlyStart_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("dismiss");
        QTest::newRow("/draxil, Done") << "/draxil" << "Command4";
        QTest::newRow("/DRAXIL, Cancel") << "/DRAXIL" << "Command3";
        QTest::newRow("/DrAxIl, Exit") << "/DrAxIl" << "mnuExit";
        QTest::newRow("/draxil, close box") << "/draxil" << "close";
    }
    void converterOnlyStart()
    {
        QFETCH(QString, argument);
        QFETCH(QString, dismiss);
        EditorFixture fixture; // a first start: tips, welcome and the clipboard program would show
        Startup startup(fixture.context, argument, [] { return 0.0; });
        QSignalSpy ended(&startup, &Startup::ended);
        QVERIFY(startup.run());
        // No editor window is created in this mode.
        QVERIFY(!startup.editor());
        ImportHtmlWindow *window = shownImportWindow();
        QVERIFY(window);
        QVERIFY(window->converterOnly());
        // Converter-only mode shows Command8 and hides Command2, the button that inserts into the
        // editor.
        QVERIFY(window->findChild<QPushButton *>("Command8")->isVisible());
        QVERIFY(!window->findChild<QPushButton *>("Command2")->isVisible());
        QStringList shown;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                shown << widget->objectName();
        }
        // The import window must be the only visible top-level widget.
        QCOMPARE(shown, QStringList{QStringLiteral("ImportHtml")});
        QVERIFY(fixture.launcher.starts.isEmpty());
        // Nothing is launched and no setting is written at this start.
        QVERIFY(fixture.store.writes.isEmpty());

        // Dismissed through the close box, through the Exit menu action, or with a button,
        // depending on the row.
        if (dismiss == QLatin1String("close"))
            window->close();
        else if (dismiss.startsWith(QLatin1String("mnu")))
            window->findChild<QAction *>(dismiss)->trigger();
        else
            window->findChild<QPushButton *>(dismiss)->click();
        // Each way of dismissing the window ends Startup exactly once.
        QCOMPARE(ended.size(), 1);
    }
};

QTEST_MAIN(TestHtmlTools)
#include "tst_htmltools.moc"
