/*
 * Builds the clipboard manager: two tab pages, each holding a ClipboardTextBox with a copy and a
 * clear button, plus Close and a Save button that starts disabled. open loads the system
 * clipboard's text into the primary box and resets the changed flag. Bringing the alternate text
 * back, clearing the primary or typing in it sets that flag. closeToClipboard writes the primary
 * text to the system clipboard only when the flag is set, then hides the window. The alternate
 * text lives only in its box and is never written to the system clipboard.
 */
#include "clipboardmanager.h"

#include "clipboardtextbox.h"
#include "platform/clipboard.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    // With auto-default off, a button that takes focus does not become the default button.
    result->setAutoDefault(false);
    return result;
}

struct Page {
    QWidget *page;
    ClipboardTextBox *box;
    QPushButton *copy;
    QPushButton *clear;
};

// The page widget is made without a parent and is owned by the tab widget once addTab takes it.
// The text is not wrapped, and both scroll bars are always shown.
Page makePage(const QString &frameCaption, const char *boxName, const char *copyName, const QString &copyCaption,
              const char *clearName)
{
    auto *page = new QWidget;
    auto *frame = new QGroupBox(frameCaption, page);
    auto *box = new ClipboardTextBox(QLatin1String(boxName), frame);
    box->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->editor()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->editor()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPushButton *copy = button(copyName, copyCaption, frame);
    QPushButton *clear = button(clearName, QStringLiteral("Clear"), frame);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(box);
    frameLayout->addLayout(buttons);
    (new QVBoxLayout(page))->addWidget(frame);
    return {page, box, copy, clear};
}

} // namespace

ClipboardManagerWindow::ClipboardManagerWindow(Clipboard &clipboard, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_clipboard(clipboard)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Clipboard Manager"));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    const Page primary = makePage(QStringLiteral("Primary Clipboard"), "Clipp", "Command3",
                                  QStringLiteral("Copy To Alternate Clipboard"), "Command5");
    const Page alternate = makePage(QStringLiteral("Alternate Clipboard"), "ClipReserve", "Command2",
                                    QStringLiteral("Copy To Primary Clipboard"), "Command4");
    tabs->addTab(primary.page, QStringLiteral("Primary Clipboard"));
    tabs->addTab(alternate.page, QStringLiteral("&Alternate Clipboard"));
    m_primary = primary.box;
    m_alternate = alternate.box;

    QPushButton *close = button("Command1", QStringLiteral("Close"), this);
    QPushButton *save = button("Command6", QStringLiteral("Save Clipboard"), this);
    // Nothing in this window enables this button.
    save->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    // SetFixedSize holds the window at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    centreWhenFirstShown(this);
    keepOnScreen(this);

    // Copying to the alternate leaves the primary untouched, so it does not set the changed flag.
    connect(primary.copy, &QPushButton::clicked, this, [this] { m_alternate->setText(m_primary->text()); });
    connect(alternate.copy, &QPushButton::clicked, this, [this] { changePrimary(m_alternate->text()); });
    connect(primary.clear, &QPushButton::clicked, this, [this] { changePrimary(QString()); });
    connect(alternate.clear, &QPushButton::clicked, this, [this] { m_alternate->setText(QString()); });
    // The box raises edited only for the user's typing, not for setText. Only the flag matters
    // here, not the text that comes with the signal.
    connect(m_primary, &ClipboardTextBox::edited, this, [this] { m_primaryChanged = true; });
    connect(close, &QPushButton::clicked, this, &ClipboardManagerWindow::closeToClipboard);
    focusWhenShown(this, m_primary->editor());
}

void ClipboardManagerWindow::open()
{
    // If the clipboard's text differs from what the box holds, it replaces it. The flag is reset
    // either way, so a change that was not handed back before is dropped.
    m_primary->setText(m_clipboard.text());
    m_primaryChanged = false;
    show();
}

QString ClipboardManagerWindow::primaryText() const
{
    return m_primary->text();
}

QString ClipboardManagerWindow::alternateText() const
{
    return m_alternate->text();
}

void ClipboardManagerWindow::changePrimary(const QString &text)
{
    // setText does not raise edited, so the flag has to be set here.
    m_primary->setText(text);
    m_primaryChanged = true;
}

void ClipboardManagerWindow::closeToClipboard()
{
    // Only a primary text the user changed goes back: writing back what was loaded would replace
    // whatever was copied elsewhere since, or a picture, with an old text.
    if (m_primaryChanged) {
        m_clipboard.clear();
        m_clipboard.setText(m_primary->text());
        m_primaryChanged = false;
    }
    // The window is hidden, not closed, so both texts are still there at the next open.
    hide();
}
