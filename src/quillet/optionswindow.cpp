/*
 * Builds a fixed-size tool window with the program's icon beside a web address and a version
 * label, and two buttons below; End emits endRequested and Minimize only hides the window.
 */
#include "optionswindow.h"

#include "quilleticon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OptionsWindow::OptionsWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("RunOptions"));
    setWindowTitle(QStringLiteral("KOR Quillet"));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Picture1"));
    logo->setPixmap(quilletIcon().pixmap(64, 64));
    auto *address = new QLabel(QStringLiteral("www.korvaneworks.example/velmora"), this);
    address->setObjectName(QStringLiteral("Label2"));
    auto *version = new QLabel(this);
    version->setObjectName(QStringLiteral("Label3"));
    version->setText(QStringLiteral("Version 1.00.00"));
    auto *end = new QPushButton(QStringLiteral("End Quillet"), this);
    end->setObjectName(QStringLiteral("Command1"));
    auto *minimize = new QPushButton(QStringLiteral("Minimize"), this);
    minimize->setObjectName(QStringLiteral("Command2"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(address);
    texts->addWidget(version);
    auto *top = new QHBoxLayout;
    top->addWidget(logo);
    top->addLayout(texts);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(end);
    buttons->addWidget(minimize);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Fixed to the layout's hint, which the 64-pixel icon and the label texts set; the user cannot
    // resize it.
    setFixedSize(sizeHint());

    connect(end, &QPushButton::clicked, this, &OptionsWindow::endRequested);
    // Minimize hides the window rather than closing it, so it can be shown again.
    connect(minimize, &QPushButton::clicked, this, &QWidget::hide);
}
