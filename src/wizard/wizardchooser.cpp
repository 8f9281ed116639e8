/*
 * Builds the chooser dialog, a fixed-size grid of a picture, a title, the about text, the file box
 * and three buttons. Browse fills the box from a file dialog. Next checks that the wizard file and
 * its template can be read, then hides the dialog and emits runRequested. Cancel, Esc or the close
 * box delete the dialog once control returns to the event loop.
 */
#include "wizardchooser.h"

#include "platform/prompts.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"
#include "wizardfiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

WizardChooser::WizardChooser(Prompts &prompts, DataPlaces places, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_prompts(prompts), m_places(std::move(places))
{
    setObjectName(QStringLiteral("CodeWiz"));
    setWindowTitle(QStringLiteral("VMR Code Wizard"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64));
    picture->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(QStringLiteral("Velmora Code Wizard"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto *about = new QLabel(aboutText(), this);
    about->setObjectName(QStringLiteral("AboutWiz"));
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    about->setMinimumWidth(360);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("WizFile"));
    auto *browse = new QPushButton(QStringLiteral("Browse"), this);
    browse->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto *next = new QPushButton(QStringLiteral("Next >>"), this);
    next->setObjectName(QStringLiteral("Next1"));
    // With no auto-default button, Enter typed in the file box does not press whichever button
    // last had the focus.
    for (QPushButton *button : {browse, cancel, next})
        button->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 4, 1);
    layout->addWidget(title, 0, 1, 1, 3);
    layout->addWidget(about, 1, 1, 1, 3);
    layout->addWidget(m_file, 2, 1, 1, 2);
    layout->addWidget(browse, 2, 3);
    layout->addWidget(cancel, 3, 2);
    layout->addWidget(next, 3, 3);
    // The dialog takes its layout's size and cannot be resized; the about label's minimum width of
    // 360 sets the width its text wraps in.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse, &QPushButton::clicked, this, &WizardChooser::browse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &WizardChooser::next);
    centreWhenFirstShown(this);
    focusWhenShown(this, m_file);
}

QString WizardChooser::aboutText()
{
    return QStringLiteral("Velmora's Code Wizard allows you to generate subroutines and scripts based on the wizards "
                          "installed on your machine.  The Code Wizard also allows you to create your own code wizards.  "
                          "For more information on creating your own code wizards go to "
                          "https://velmora.example/products/vmr. \r\n\r\n"
                          "You may press the 'browse' button and select a wizard file you wish to run.");
}

void WizardChooser::reject()
{
    // Cancel, Esc and the close box end the chooser; its file name goes with it.
    QDialog::reject();
    // A holder keeping this dialog in a QPointer sees it become null, so its next showing builds a
    // fresh chooser with an empty box.
    deleteLater();
}

QString WizardChooser::wizardFile() const
{
    return m_file->text();
}

void WizardChooser::setWizardFile(const QString &path)
{
    m_file->setText(path);
}

void WizardChooser::browse()
{
    const QString pattern = QStringLiteral("*.cw");
    Prompts::FileRequest request;
    // Wizards the user made land in the data folder when the program folder is read-only: the
    // dialog opens there once it holds any, and both folders stay one click away in its side bar.
    request.initialDir = m_places.folderHolding({pattern});
    request.filters = {{QStringLiteral("Wizards (*.cw)"), pattern}};
    request.places = {m_places.dataFolder(), m_places.programFolder()};
    // A folder that comes back empty is dropped, so the side bar lists only real places.
    request.places.removeAll(QString());
    // Cancelling the file dialog gives no value and so clears the box.
    m_file->setText(m_prompts.openFile(request).value_or(QString()));
}

void WizardChooser::next()
{
    const QString path = m_file->text();
    // An empty box is refused before any file is read.
    if (path.isEmpty()) {
        m_prompts.message({QStringLiteral("A Code Wizard File Must Be Selected"), QStringLiteral("No File Selected")});
        return;
    }
    // The wizard file first, then the template path derived from it; the first one that cannot be
    // read is reported and nothing runs.
    for (const QString &component : {path, wizardfiles::templatePath(path)}) {
        const wizardfiles::Text file = wizardfiles::read(component);
        if (!file.ok) {
            m_prompts.message({wizardfiles::failure(QStringLiteral("Wizard Component Missing: File Not Found"), file),
                               QStringLiteral("File Not Found")});
            return;
        }
    }
    // The chooser is hidden, not deleted, before the run is asked for, so it stays out of the way
    // of the runner and is kept for the next showing.
    hide();
    emit runRequested(path);
}
