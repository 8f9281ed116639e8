#include "accessories/clipboardmanager.h"
#include "memoryclipboard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestClipboardManager : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void actions_data();
    void actions();
    void alternateSurvivesReopeningWhilePrimaryReloads();
};

void TestClipboardManager::controls()
{
    MemoryClipboard clipboard;
    ClipboardManagerWindow window(clipboard);
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Clipboard Manager"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Primary Clipboard"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Alternate Clipboard"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("Command6"))->isEnabled());
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Command6"))->text(), QStringLiteral("Save Clipboard"));
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestClipboardManager::actions_data()
{
    QTest::addColumn<QStringList>("buttons"); // pressed in order after opening
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<QString>("clipboard"); // the system clipboard afterwards
    const QString system = QStringLiteral("system text");
    QTest::newRow("opening loads the clipboard") << QStringList{} << system << QString() << system;
    QTest::newRow("copy to alternate") << QStringList{"Command3"} << system << system << system;
    QTest::newRow("clear primary") << QStringList{"Command5"} << QString() << QString() << system;
    QTest::newRow("clear primary, close: clipboard empty") << QStringList{"Command5", "Command1"} << QString()
                                                           << QString() << QString();
    QTest::newRow("park, clear, bring back") << QStringList{"Command3", "Command5", "Command2"} << system << system
                                             << system;
    QTest::newRow("clear alternate") << QStringList{"Command3", "Command4"} << system << QString() << system;
}

void TestClipboardManager::actions()
{
    QFETCH(QStringList, buttons);
    QFETCH(QString, primary);
    QFETCH(QString, alternate);
    QFETCH(QString, clipboard);
    MemoryClipboard system;
    system.content = QStringLiteral("system text");
    ClipboardManagerWindow window(system);
    window.open();
    QVERIFY(window.isVisible());
    for (const QString &name : buttons)
        window.findChild<QPushButton *>(name)->click();
    QCOMPARE(window.primaryText(), primary);
    QCOMPARE(window.alternateText(), alternate);
    QCOMPARE(system.content, clipboard);
    QCOMPARE(window.isVisible(), !buttons.contains(QStringLiteral("Command1")));
}

void TestClipboardManager::alternateSurvivesReopeningWhilePrimaryReloads()
{
    MemoryClipboard system;
    system.content = QStringLiteral("first");
    ClipboardManagerWindow window(system);
    window.open();
    window.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    window.findChild<QPlainTextEdit *>(QStringLiteral("Clipp"))->setPlainText(QStringLiteral("edited"));
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(system.content, QStringLiteral("edited"));
    system.content = QStringLiteral("second");
    window.open();
    QCOMPARE(window.primaryText(), QStringLiteral("second"));
    QCOMPARE(window.alternateText(), QStringLiteral("first"));
}

QTEST_MAIN(TestClipboardManager)
#include "tst_clipboardmanager.moc"
