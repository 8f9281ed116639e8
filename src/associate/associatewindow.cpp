/*
 * Builds the association window with one check box per entry of fileTypes(). Each box is named by
 * its type's object name, so associate() can find it again with findChild. Associate shows a
 * waiting message and collects the checked extensions. It records them in the registry, commits,
 * reports the outcome through Prompts, and emits finished with the commit's result. Cancel and
 * Escape emit finished(true).
 */
#include "associatewindow.h"

#include "filetypes.h"
#include "platform/classregistry.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

AssociateWindow::AssociateWindow(ClassRegistry &registry, Prompts &prompts, QString editorFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_registry(registry)
    , m_prompts(prompts)
    , m_editorFolder(std::move(editorFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VMR Association Tool"));

    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("Label1"));
    m_explanation->setWordWrap(true);
    m_explanation->setText(QStringLiteral(
        " This utility will associate perl scripts and CGI programs with Korvane Works' Velmora. By doing this all "
        "CGI, perl scripts, and any other specified files will open with Velmora when double clicked on in the file "
        "manager."));

    m_types = new QGroupBox(QStringLiteral("Files To Associate"), this);
    m_types->setObjectName(QStringLiteral("Frame1"));
    auto *typeLayout = new QVBoxLayout(m_types);
    // Each box's starting tick comes from the type table.
    for (const FileType &type : fileTypes()) {
        auto *box = new QCheckBox(type.caption, m_types);
        box->setObjectName(QLatin1String(type.objectName));
        box->setChecked(type.checkedAtStart);
        typeLayout->addWidget(box);
    }

    auto *associateButton = new QPushButton(QStringLiteral("Associate"), this);
    associateButton->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    // Escape clicks Cancel, and clicking a disabled button does nothing, so Escape has no effect
    // while associate() runs.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(associateButton);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_explanation);
    layout->addWidget(m_types);
    layout->addLayout(buttons);
    // Fixes the width at 420 pixels; the height is whatever the layout asks for.
    resize(420, sizeHint().height());

    connect(associateButton, &QPushButton::clicked, this, &AssociateWindow::associate);
    // Cancelling reports success because nothing failed.
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit finished(true); });
    connect(escape, &QShortcut::activated, m_cancel, &QPushButton::click);
}

void AssociateWindow::associate()
{
    QFont font = m_explanation->font();
    font.setPointSize(17);
    m_explanation->setFont(font);
    m_explanation->setAlignment(Qt::AlignCenter);
    m_explanation->setText(QStringLiteral("One Moment Updating System..."));
    m_types->setEnabled(false);
    m_cancel->setEnabled(false);
    // Paints the waiting message at once, since the work below runs without returning to the event
    // loop.
    repaint();

    QStringList extensions;
    for (const FileType &type : fileTypes()) {
        // The lookup relies on each type's object name being unique among this window's children.
        if (findChild<QCheckBox *>(QLatin1String(type.objectName))->isChecked())
            extensions << type.extension;
    }
    recordAssociations(m_registry, extensions, m_editorFolder);

    Prompts::Message message;
    ClassRegistry::Failure failure;
    // commit fills failure only when it returns false.
    const bool written = m_registry.commit(failure);
    if (written) {
        message.text = QStringLiteral(
            "Your desktop's file associations have been updated to associate the selected files with Korvane Works' "
            "Velmora");
        message.title = QStringLiteral("Done");
    } else {
        // The file that failed and the reason go on separate lines under the message.
        message.text = QStringLiteral("The file associations could not be written.\n\n%1\n%2").arg(failure.file, failure.reason);
        message.title = QStringLiteral("VMR Association Tool");
        message.icon = Prompts::Icon::Critical;
    }
    m_prompts.message(message);
    // The result of the write is passed on, so the caller learns whether the associations were
    // written.
    emit finished(written);
}
