/*
 * Builds the Run As CGI tool dialog: an address field, a Cancel button that hides the dialog, and
 * a default Run CGI button that emits runRequested with the field's text and then hides the
 * dialog. open() brings the dialog to the front with focus in the field.
 */
#include "cgidialog.h"

#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CgiDialog::CgiDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_address(new QLineEdit(InitialAddress, this))
{
    setObjectName(QStringLiteral("cgip"));
    setWindowTitle(QStringLiteral("Run As CGI"));
    // Centred over the editor at its first showing; later it opens where it was left.
    centreWhenFirstShown(this);
    keepOnScreen(this);
    auto *label = new QLabel(QStringLiteral("URL to Script"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_address->setObjectName(QStringLiteral("urlloc"));
    m_address->setMinimumWidth(200);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    // Cancel is not auto-default, so Enter in the address field presses Run CGI.
    cancel->setAutoDefault(false);
    auto *run = new QPushButton(QStringLiteral("Run CGI"), this);
    run->setObjectName(QStringLiteral("Command9"));
    run->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_address, 1, 0, 1, 2);
    layout->addWidget(cancel, 2, 0);
    layout->addWidget(run, 2, 1);
    // The dialog keeps its layout's size, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Esc reaches reject(), which hides the dialog like Cancel.
    connect(cancel, &QPushButton::clicked, this, &CgiDialog::hide);
    connect(run, &QPushButton::clicked, this, [this] {
        emit runRequested(m_address->text());
        hide();
    });
}

void CgiDialog::open()
{
    showInFront(this);
    // Focus is set after the dialog is shown, so typing goes straight into the address that was
    // kept from the last use.
    m_address->setFocus();
}
