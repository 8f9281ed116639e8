#include "accessories/scratchpad.h"
#include "app/editorwindow.h"
#include "document/rtfwriter.h"
#include "editorfixture.h"
#include "wizard/wizardchooser.h"
#include "wizard/wizardrunner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

template <typename T>
T *shown(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<T *>(widget);
    }
    return nullptr;
}

struct Editor {
    EditorFixture fixture;
    EditorWindow window{fixture.context};

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = fixture.programFolder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    // A wizard of two questions whose template has the tags given.
    QString twoQuestionWizard(const QByteArray &templateText)
    {
        write(QStringLiteral("two.cw.tpl"), templateText);
        return write(QStringLiteral("two.cw"), "Makes a sub%\r\nName?#\r\nValue?#\r\n^\r\n");
    }
    WizardChooser *openChooser()
    {
        window.action(QStringLiteral("mnuRouteWiz"))->trigger();
        return shown<WizardChooser>(QStringLiteral("CodeWiz"));
    }
    // Names the wizard in the chooser and presses "Next >>".
    void choose(const QString &path)
    {
        WizardChooser *chooser = openChooser();
        chooser->findChild<QLineEdit *>(QStringLiteral("WizFile"))->setText(path);
        chooser->findChild<QPushButton *>(QStringLiteral("Next1"))->click();
    }
    static WizardRunner *runner() { return shown<WizardRunner>(QStringLiteral("RouteWiz")); }
    static QString question() { return runner()->findChild<QLabel *>(QStringLiteral("ShowQ"))->text(); }
    static void answer(const QString &text)
    {
        runner()->findChild<QPlainTextEdit *>(QStringLiteral("Answer"))->setPlainText(text);
        runner()->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    }
    static ScratchpadWindow *scratchpad() { return shown<ScratchpadWindow>(QStringLiteral("Scratch")); }
};

} // namespace

class TestCodeWizard : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void entryPointsShowTheChooser_data();
    void entryPointsShowTheChooser();
    void browseFillsTheName();
    void chooserRefuses_data();
    void chooserRefuses();
    void runFillsTheScratchpad_data();
    void runFillsTheScratchpad();
    void wizardWithoutQuestionsDoesNotRun();
    void failedFillKeepsTheRunnerOpen_data();
    void failedFillKeepsTheRunnerOpen();
    void cancelClosesTheRunner();
};

void TestCodeWizard::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->hide();
}

void TestCodeWizard::entryPointsShowTheChooser_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("Tools > Code Wizard") << false;
    QTest::newRow("toolbar Image19") << true;
}

void TestCodeWizard::entryPointsShowTheChooser()
{
    QFETCH(bool, toolbar);
    Editor editor;
    if (toolbar)
        editor.window.findChild<QToolButton *>(QStringLiteral("Image19"))->click();
    else
        editor.window.action(QStringLiteral("mnuRouteWiz"))->trigger();
    WizardChooser *chooser = shown<WizardChooser>(QStringLiteral("CodeWiz"));
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("VMR Code Wizard"));
    QCOMPARE(chooser->findChild<QLabel *>(QStringLiteral("AboutWiz"))->text(),
             QStringLiteral("Velmora's Code Wizard allows you to generate subroutines and scripts based on the wizards "
                            "installed on your machine.  The Code Wizard also allows you to create your own code "
                            "wizards.  For more information on creating your own code wizards go to "
                            "https://velmora.example/products/vmr. \r\n\r\nYou may press the 'browse' button and select "
                            "a wizard file you wish to run."));
    QCOMPARE(editor.window.action(QStringLiteral("mnuRouteWiz"))->shortcut(), QKeySequence(Qt::Key_F7));
}

void TestCodeWizard::browseFillsTheName()
{
    Editor editor;
    WizardChooser *chooser = editor.openChooser();
    editor.fixture.prompts.queueFile(QStringLiteral("/some/where.cw"));
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(chooser->wizardFile(), QStringLiteral("/some/where.cw"));
    const Prompts::FileRequest request = editor.fixture.prompts.openRequests.last();
    const QString dataFolder = editor.fixture.context.services.userFolders.dataFolderPath();
    QCOMPARE(request.initialDir, editor.fixture.programFolder.path());
    QCOMPARE(request.places, (QStringList{dataFolder, editor.fixture.programFolder.path()}));
    QCOMPARE(request.filters, (QList<Prompts::FileFilter>{{QStringLiteral("Wizards (*.cw)"), QStringLiteral("*.cw")}}));
    QCOMPARE(request.selectedFilter, 0);
    editor.fixture.prompts.queueFile(std::nullopt);
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(chooser->wizardFile(), QString());

    // Once the user has wizards of their own (made while the program folder was read-only),
    // the dialog opens among them.
    QVERIFY(QDir().mkpath(dataFolder));
    QFile own(QDir(dataFolder).filePath(QStringLiteral("mine.cw")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    editor.fixture.prompts.queueFile(std::nullopt);
    chooser->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(editor.fixture.prompts.openRequests.last().initialDir, dataFolder);
}

void TestCodeWizard::chooserRefuses_data()
{
    QTest::addColumn<QString>("file"); // "" none named; "nontpl": wizard without template
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no file named") << QString() << QStringLiteral("A Code Wizard File Must Be Selected")
                                   << QStringLiteral("No File Selected");
    QTest::newRow("no such wizard") << QStringLiteral("missing.cw") << QStringLiteral("Wizard Component Missing: File Not Found")
                                    << QStringLiteral("File Not Found");
    QTest::newRow("template missing") << QStringLiteral("notpl.cw") << QStringLiteral("Wizard Component Missing: File Not Found")
                                      << QStringLiteral("File Not Found");
}

void TestCodeWizard::chooserRefuses()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Editor editor;
    editor.write(QStringLiteral("notpl.cw"), "D%\r\nQ#\r\n^\r\n");
    editor.choose(file.isEmpty() ? QString() : editor.fixture.programFolder.filePath(file));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, text);
    QCOMPARE(editor.fixture.prompts.messages.last().title, title);
    QVERIFY(shown<WizardChooser>(QStringLiteral("CodeWiz")));
    QVERIFY(!Editor::runner());
}

void TestCodeWizard::runFillsTheScratchpad_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::newRow("plain files") << false;
    QTest::newRow("rich text files") << true;
}

void TestCodeWizard::runFillsTheScratchpad()
{
    QFETCH(bool, rtf);
    Editor editor;
    const QString templateText = QStringLiteral("#VMRTAG# sub {\r\n  return '#VMRTAG#';\r\n}");
    const QString wizardText = QStringLiteral("Makes a sub \u00e9%\r\nName?#\r\nValue?#\r\n^\r\n");
    const auto bytes = [rtf](const QString &text) { return rtf ? rtf::write({text, {}, {}, 0}) : text.toUtf8(); };
    editor.write(QStringLiteral("two.cw.tpl"), bytes(templateText));
    const QString path = editor.write(QStringLiteral("two.cw"), bytes(wizardText));
    editor.choose(path);
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
    QVERIFY(Editor::runner());
    QCOMPARE(Editor::runner()->findChild<QLabel *>(QStringLiteral("WizardDescription"))->text(),
             QStringLiteral("Makes a sub \u00e9"));
    QCOMPARE(Editor::question(), QStringLiteral("Name?"));
    Editor::answer(QStringLiteral("a longer name than the tag"));
    QCOMPARE(Editor::question(), QStringLiteral("Value?"));
    QVERIFY(Editor::runner()->findChild<QPlainTextEdit *>(QStringLiteral("Answer"))->toPlainText().isEmpty());
    QVERIFY(!Editor::scratchpad());
    Editor::answer(QStringLiteral("two\nlines"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Editor::runner());
    QVERIFY(Editor::scratchpad());
    QCOMPARE(Editor::scratchpad()->text(),
             QStringLiteral("a longer name than the tag sub {\r\n  return 'two\r\nlines';\r\n}"));
    QVERIFY(editor.fixture.prompts.messages.isEmpty());
    // The chooser kept the name for the next run.
    QCOMPARE(editor.openChooser()->wizardFile(), path);
}

void TestCodeWizard::wizardWithoutQuestionsDoesNotRun()
{
    Editor editor;
    editor.write(QStringLiteral("none.cw.tpl"), "#VMRTAG#");
    editor.choose(editor.write(QStringLiteral("none.cw"), "Only a description%\r\n^\r\n"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, QStringLiteral("Code Wizard File(s) Missing Or File Not Found"));
    QCOMPARE(editor.fixture.prompts.messages.last().title, QStringLiteral("File Not Found"));
    QVERIFY(!Editor::runner());
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
}

void TestCodeWizard::failedFillKeepsTheRunnerOpen_data()
{
    QTest::addColumn<bool>("removeTemplate");
    QTest::addColumn<QString>("text");
    QTest::newRow("template gone") << true << QStringLiteral("File Not Found Error");
    QTest::newRow("more tags than questions")
        << false << QStringLiteral("The template has more places to fill than the wizard has questions");
}

void TestCodeWizard::failedFillKeepsTheRunnerOpen()
{
    QFETCH(bool, removeTemplate);
    QFETCH(QString, text);
    Editor editor;
    editor.choose(editor.twoQuestionWizard("#VMRTAG# #VMRTAG# #VMRTAG#"));
    if (removeTemplate)
        QVERIFY(QFile::remove(editor.fixture.programFolder.filePath(QStringLiteral("two.cw.tpl"))));
    Editor::answer(QStringLiteral("a"));
    Editor::answer(QStringLiteral("b"));
    QCOMPARE(editor.fixture.prompts.messages.size(), 1);
    QCOMPARE(editor.fixture.prompts.messages.last().text, text);
    QCOMPARE(editor.fixture.prompts.messages.last().title, QStringLiteral("Velmora Editor"));
    QVERIFY(Editor::runner());
    QVERIFY(!Editor::scratchpad());
}

void TestCodeWizard::cancelClosesTheRunner()
{
    Editor editor;
    editor.choose(editor.twoQuestionWizard("#VMRTAG# #VMRTAG#"));
    Editor::runner()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Editor::runner());
    QVERIFY(!Editor::scratchpad());
    QVERIFY(!shown<WizardChooser>(QStringLiteral("CodeWiz")));
}

QTEST_MAIN(TestCodeWizard)
#include "tst_codewizard.moc"
