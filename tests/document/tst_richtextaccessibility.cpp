#include "document/richtextcontrol.h"

#include <QAccessible>
#include <QtTest>

class TestRichTextAccessibility : public QObject {
    Q_OBJECT
private slots:
    // While nothing listens, the control's accessible is a plain entry: QScintilla's own one
    // counts the characters from the start of the text on every caret move and repaint. Once
    // assistive technology comes, the control has the full text accessible, which follows the
    // caret; when it goes, the plain one is back.
    void fullAccessibleOnlyWhileAssistiveTechnologyListens()
    {
        RichTextControl control;
        control.resize(400, 200);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        control.setText(QStringLiteral("first line\nsecond line\nthird"));

        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(&control); // as Qt's own widgets do
        QVERIFY(plain);
        QCOMPARE(plain->role(), QAccessible::EditableText);
        QVERIFY(!plain->textInterface());
        moveCaret(control, 14);

        QAccessible::setActive(true);
        QAccessibleInterface *full = QAccessible::queryAccessibleInterface(&control);
        QVERIFY(full && full->textInterface());
        QCOMPARE(full->textInterface()->characterCount(), 30);
        moveCaret(control, 14);
        QCOMPARE(full->textInterface()->cursorPosition(), 14);

        QAccessible::setActive(false);
        QAccessibleInterface *again = QAccessible::queryAccessibleInterface(&control);
        QVERIFY(again && !again->textInterface());
        moveCaret(control, 20);
    }

    // A control made while assistive technology listens gets the full accessible at once.
    void controlMadeWhileListeningIsFull()
    {
        QAccessible::setActive(true);
        {
            RichTextControl control;
            control.setText(QStringLiteral("x"));
            QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&control);
            QVERIFY(made && made->textInterface());
        }
        QAccessible::setActive(false);
        RichTextControl control;
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&control);
        QVERIFY(made && !made->textInterface());
    }

private:
    static void moveCaret(RichTextControl &control, int position)
    {
        control.setSelStart(position);
        control.repaint(); // the accessible follows the caret as the control paints
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestRichTextAccessibility)
#include "tst_richtextaccessibility.moc"
