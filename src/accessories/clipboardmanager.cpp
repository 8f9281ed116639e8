#include "clipboardmanager.h"

#include "platform/clipboard.h"
#include "platform/windowfocus.h"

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
    result->setAutoDefault(false);
    return result;
}

struct Page {
    QWidget *page;
    QPlainTextEdit *box;
    QPushButton *copy;
    QPushButton *clear;
};

Page makePage(const QString &frameCaption, const char *boxName, const char *copyName, const QString &copyCaption,
              const char *clearName)
{
    auto *page = new QWidget;
    auto *frame = new QGroupBox(frameCaption, page);
    auto *box = new QPlainTextEdit(frame);
    box->setObjectName(QLatin1String(boxName));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    save->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(primary.copy, &QPushButton::clicked, this, [this] { m_alternate->setPlainText(m_primary->toPlainText()); });
    connect(alternate.copy, &QPushButton::clicked, this, [this] { m_primary->setPlainText(m_alternate->toPlainText()); });
    connect(primary.clear, &QPushButton::clicked, m_primary, &QPlainTextEdit::clear);
    connect(alternate.clear, &QPushButton::clicked, m_alternate, &QPlainTextEdit::clear);
    connect(close, &QPushButton::clicked, this, &ClipboardManagerWindow::closeToClipboard);
    focusWhenShown(this, m_primary);
}

void ClipboardManagerWindow::open()
{
    m_primary->setPlainText(m_clipboard.text());
    show();
}

QString ClipboardManagerWindow::primaryText() const
{
    return m_primary->toPlainText();
}

QString ClipboardManagerWindow::alternateText() const
{
    return m_alternate->toPlainText();
}

void ClipboardManagerWindow::closeToClipboard()
{
    m_clipboard.clear();
    m_clipboard.setText(m_primary->toPlainText());
    hide();
}
