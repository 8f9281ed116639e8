/*
 * Builds the converter's modeless about window: three centred labels and a default OK that accepts
 * it, in a column the size of its contents, centred when first shown.
 */
#include "aboutdraxil.h"

#include "draxiltitle.h"
#include "platform/windowplacement.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The flags give a tool window with a title bar and only a close button.
AboutDraxil::AboutDraxil(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutDRAXIL"));
    setWindowTitle(QStringLiteral("DRAXIL 99"));
    setModal(false);

    auto *title = new QLabel(QStringLiteral("DRAXIL32"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(draxilTitleFont(24));
    auto *version = new QLabel(QStringLiteral("Version 1.61"), this);
    version->setObjectName(QStringLiteral("Label2"));
    auto *platform = new QLabel(QStringLiteral("For Windows"), this);
    platform->setObjectName(QStringLiteral("Label3"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *column = new QVBoxLayout(this);
    for (QLabel *label : {title, version, platform}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addWidget(ok, 0, Qt::AlignCenter);
    // The fixed size constraint sets the window to exactly its labels and button, so it cannot be
    // resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    centreWhenFirstShown(this);
}
