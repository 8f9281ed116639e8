/*
 * Builds a modeless Yes, No and Cancel prompt about unsaved changes. Yes and No are connected to
 * yes and no, while Cancel, Esc and the close box all reach reject, which only emits cancel and
 * does not close the dialog. ask centres the prompt on the primary screen when it is hidden and
 * brings it to the front on every call.
 */
#include "savechangesprompt.h"
#include "platform/windowfocus.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

SaveChangesPrompt::SaveChangesPrompt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveChanges"));
    setWindowTitle(QStringLiteral("Save Changes"));
    // A tool window with a title bar and a close box but no other title-bar buttons, and a fixed
    // size.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Modeless, so the editor stays usable while the question is open.
    setModal(false);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *text = new QLabel(QStringLiteral("The File Has Changes Since Your Last Save.  Would You Like To Save The "
                                           "Changes Now?"),
                            this);
    text->setWordWrap(true);
    text->setMinimumWidth(280);

    auto *yesButton = new QPushButton(QStringLiteral("&Yes"), this);
    yesButton->setObjectName(QStringLiteral("Command3"));
    yesButton->setDefault(true);
    auto *noButton = new QPushButton(QStringLiteral("&No"), this);
    noButton->setObjectName(QStringLiteral("Command2"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Command1"));

    auto *message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yesButton);
    buttons->addWidget(noButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size; the label's minimum width and word wrap decide how
    // wide it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(yesButton, &QPushButton::clicked, this, &SaveChangesPrompt::yes);
    connect(noButton, &QPushButton::clicked, this, &SaveChangesPrompt::no);
    connect(cancelButton, &QPushButton::clicked, this, &SaveChangesPrompt::reject);
}

void SaveChangesPrompt::ask()
{
    // Only a hidden prompt is centred again, so a repeated ask leaves a visible prompt where the
    // user put it.
    if (!isVisible()) {
        adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // E.g. an available area centred at (960, 520) and a 400 by 120 prompt put the top-left
        // corner at (760, 460).
        move(screen.center() - QPoint(width() / 2, height() / 2));
    }
    showInFront(this);
}

void SaveChangesPrompt::reject()
{
    // Esc and the close box answer "Cancel"; whoever answers decides when the prompt hides.
    emit cancel();
}
