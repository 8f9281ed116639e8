#include "textaccessibility.h"

#include "richtextcontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace TextAccessibility {

namespace {

bool s_listening = false;

// Asked for the most derived class first: answering for RichTextControl keeps the query from
// reaching QScintilla's factory, which answers for its base class.
QAccessibleInterface *plainWhileNobodyListens(const QString &className, QObject *object)
{
    if (s_listening || className != QLatin1String(RichTextControl::staticMetaObject.className()))
        return nullptr;
    auto *control = qobject_cast<RichTextControl *>(object);
    return control ? new QAccessibleWidget(control, QAccessible::EditableText) : nullptr;
}

class Observer : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { follow(active); }
};

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    s_listening = QAccessible::isActive();
    QAccessible::installFactory(plainWhileNobodyListens);
    static Observer observer;
    QAccessible::installActivationObserver(&observer);
}

void follow(bool listening)
{
    if (listening == s_listening)
        return;
    s_listening = listening;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!qobject_cast<RichTextControl *>(widget))
            continue;
        // queryAccessibleInterface answers from its cache when there is one; without one it
        // makes the new kind, which may stay.
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        if (made && bool(made->textInterface()) != listening)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace TextAccessibility
