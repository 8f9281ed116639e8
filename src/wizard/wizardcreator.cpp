#include "wizardcreator.h"

#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "document/rtfwriter.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/userfolders.h"
#include "platform/wholefile.h"
#include "platform/usertexts.h"
#include "platform/windowplacement.h"
#include "settings/settings.h"
#include "wizardfiles.h"
#include "wizardtext.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString AskQuestion = QStringLiteral("Type the Question To Be Asked to The User Here.");
const QString AskDescription = QStringLiteral("Type in the description of the code wizard here");
const QString AskName = QStringLiteral("Type in The name...");
const QString SubmitQuestion = QStringLiteral("Submit Question");
const QString Continue = QStringLiteral("Continue");
const QString SaveWizard = QStringLiteral("Save Wizard");

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    result->setAutoDefault(false);
    return result;
}

} // namespace

WizardCreator::WizardCreator(Editor editor, Prompts &prompts, const Settings &settings, Places places)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_editor(std::move(editor)), m_prompts(prompts), m_settings(settings), m_places(std::move(places))
{
    setObjectName(QStringLiteral("CreateWiz"));
    setWindowTitle(QStringLiteral("Create Code Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);

    m_instructions = new QPlainTextEdit(this);
    m_instructions->setObjectName(QStringLiteral("Ins"));
    m_instructions->setReadOnly(true);
    m_instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_instructions->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_instructions->setFixedSize(440, 150);
    // The instructions are read, not edited: the keyboard goes from button to button.
    m_instructions->setFocusPolicy(Qt::NoFocus);

    m_next = button("Command1", QStringLiteral("Next Instruction"), this);
    m_last = button("Command2", QStringLiteral("Last Instruction"), this);
    m_loadScript = button("Command4", QStringLiteral("Load Script"), this);
    QPushButton *cancelButton = button("Command5", QStringLiteral("Cancel"), this);
    m_wizardQuestion = button("cmdWizQ", QStringLiteral("Wizard Question"), this);
    m_finish = button("cmdFinish", QStringLiteral("Finish"), this);

    m_entryRow = new QWidget(this);
    m_ask = new QLineEdit(AskQuestion, m_entryRow);
    m_ask->setObjectName(QStringLiteral("AskWiz"));
    m_enter = button("Command3", SubmitQuestion, m_entryRow);
    auto *entryLayout = new QHBoxLayout(m_entryRow);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addWidget(m_ask, 1);
    entryLayout->addWidget(m_enter);

    auto *buttons = new QGridLayout;
    buttons->addWidget(m_next, 0, 0);
    buttons->addWidget(m_last, 0, 1);
    buttons->addWidget(m_loadScript, 0, 2);
    buttons->addWidget(m_wizardQuestion, 1, 0);
    buttons->addWidget(m_finish, 1, 1);
    buttons->addWidget(cancelButton, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_instructions);
    layout->addLayout(buttons);
    layout->addWidget(m_entryRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_next, &QPushButton::clicked, this, [this] { showStep(m_step + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showStep(m_step - 1); });
    connect(m_loadScript, &QPushButton::clicked, this, [this] { m_editor.loadScript(); });
    connect(cancelButton, &QPushButton::clicked, this, &WizardCreator::cancel);
    connect(m_wizardQuestion, &QPushButton::clicked, this, &WizardCreator::wizardQuestion);
    connect(m_finish, &QPushButton::clicked, this, &WizardCreator::finish);
    connect(m_enter, &QPushButton::clicked, this, &WizardCreator::enter);
    connect(m_ask, &QLineEdit::returnPressed, m_enter, &QPushButton::click);

    m_editor.setFileMenuEnabled(false);
    m_wizardQuestion->setEnabled(false);
    m_finish->setEnabled(false);
    setExpanded(false);
    showStep(0);
    placeFromSettings();
}

namespace {
// A stored coordinate as it is kept when the window does not move: the stored number as it
// was written, or the "1" that a missing or unreadable value stands for.
QString storedCoordinate(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    return Settings::numberOr1(trimmed) == 1.0 ? QStringLiteral("1") : trimmed;
}

} // namespace

void WizardCreator::placeFromSettings()
{
    m_storedLeft = storedCoordinate(m_settings.text(keys::CreateWizLeft));
    m_storedTop = storedCoordinate(m_settings.text(keys::CreateWizTop));
    // The size is settled before the window is placed: a native window that is resized after
    // being placed is placed by its inner corner rather than its frame, and then opens a title
    // bar's height higher than stored (and stores that place, walking up at every opening).
    ensurePolished();
    layout()->activate();
    // The frame is not known before the window is shown; the editor's frame is a good guess.
    const QWidget *editorWindow = m_editor.text.window();
    const QSize frame = size() + (editorWindow->frameGeometry().size() - editorWindow->size());
    QPoint wanted;
    if (m_storedLeft == QLatin1String("1") && m_storedTop == QLatin1String("1")) {
        // No place stored yet.
        // The bottom-right corner, clear of the menus and the first lines of the script, which
        // the user works on first.
        const QRect area = editorWindow->screen()->availableGeometry();
        wanted = area.bottomRight() - QPoint(frame.width(), frame.height()) + QPoint(1, 1);
    } else {
        wanted = twipsToPixelPoint(this, Settings::numberOr1(m_storedLeft), Settings::numberOr1(m_storedTop));
    }
    m_placedAt = placeOnScreens(QRect(wanted, frame), availableScreenAreas());
    move(m_placedAt);
}

void WizardCreator::showEvent(QShowEvent *event)
{
    // Where the frame is known by now and the guess at its size fell short, the window is moved
    // so that it lies whole on a screen.
    const QRect frame = frameGeometry();
    const QPoint onScreen = placeOnScreens(frame, availableScreenAreas());
    if (onScreen != frame.topLeft()) {
        move(onScreen);
        m_placedAt = pos();
    }
    QWidget::showEvent(event);
}

void WizardCreator::storePlace()
{
    // Where the window was put, unless the user has moved it: then its frame's corner, the
    // same corner that placing it uses.
    if (pos() != m_placedAt) {
        m_storedLeft = QString::number(qRound(pixelsToTwipsX(this, pos().x())));
        m_storedTop = QString::number(qRound(pixelsToTwipsY(this, pos().y())));
    }
    m_settings.write(keys::CreateWizLeft, m_storedLeft);
    m_settings.write(keys::CreateWizTop, m_storedTop);
}

void WizardCreator::showStep(int step)
{
    m_step = qBound(creatorsteps::FirstStep, step, creatorsteps::LastStep);
    m_instructions->setPlainText(creatorsteps::instructions(m_step));
    m_buttons = creatorsteps::afterShowing(m_step, m_buttons);
    m_last->setEnabled(m_buttons.lastInstruction);
    m_next->setEnabled(m_buttons.nextInstruction);
}

void WizardCreator::setExpanded(bool expanded)
{
    m_entryRow->setVisible(expanded);
}

void WizardCreator::askFor(const QString &text)
{
    m_ask->setText(text);
    m_ask->setFocus();
    m_ask->selectAll();
}

void WizardCreator::updateWizardQuestion()
{
    m_wizardQuestion->setEnabled(m_editor.text.selLength() > 0);
}

void WizardCreator::mouseMoveEvent(QMouseEvent *event)
{
    updateWizardQuestion();
    QWidget::mouseMoveEvent(event);
}

bool WizardCreator::event(QEvent *event)
{
    // Coming back from the editor with a new selection counts like moving over the window.
    if (event->type() == QEvent::WindowActivate)
        updateWizardQuestion();
    return QWidget::event(event);
}

void WizardCreator::wizardQuestion()
{
    m_ask->setFocus();
    m_ask->selectAll();
    m_finish->setEnabled(false);
    m_editor.setEnabled(false);
    if (m_questionCount >= 1 && m_editor.text.selStart() < m_tagPosition) {
        m_prompts.message({QStringLiteral("You must proceed down the script.  You cannot insert a question before a "
                                          "previous question."),
                           usertexts::ProgramTitle});
        m_editor.setEnabled(true);
        m_finish->setEnabled(true);
        return;
    }
    m_loadScript->setEnabled(false);
    setExpanded(true);
    showStep(4);
    m_editor.replaceSelection(wizardtext::AnswerTag);
    m_tagPosition = m_editor.text.selStart();
    updateWizardQuestion();
}

void WizardCreator::enter()
{
    if (m_enter->text() == SubmitQuestion)
        submitQuestion();
    else if (m_enter->text() == Continue)
        continueToName();
    else
        saveWizard();
}

void WizardCreator::submitQuestion()
{
    m_editor.setEnabled(true);
    m_finish->setEnabled(true);
    const QString line = wizardtext::questionLine(m_ask->text());
    m_wizardText.insert(m_wizardCaret, line);
    m_wizardCaret += line.size();
    m_ask->setText(AskQuestion);
    setExpanded(false);
    ++m_questionCount;
    m_tagPosition = m_editor.text.selStart();
    showStep(3);
}

void WizardCreator::finish()
{
    showStep(5);
    m_enter->setText(Continue);
    setExpanded(true);
    askFor(AskDescription);
}

void WizardCreator::continueToName()
{
    m_wizardText.insert(m_wizardCaret, QStringLiteral("^\r\n"));
    m_wizardText.insert(0, wizardtext::descriptionLine(m_ask->text()));
    m_wizardCaret = 0;
    m_enter->setText(SaveWizard);
    showStep(6);
    askFor(AskName);
}

void WizardCreator::saveWizard()
{
    const QString name = m_ask->text();
    if (!writeWizard(name))
        return;
    m_editor.leaveUntitled();
    hide();
    m_prompts.message({QStringLiteral("Your code wizard has been saved! you may now test it out."), usertexts::ProgramTitle});
    close();
}

bool WizardCreator::writeWizard(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        m_prompts.message({QStringLiteral("A code wizard needs a name, and the name cannot contain \"/\". Please type "
                                          "another name."),
                           usertexts::ProgramTitle, Prompts::Icon::Warning});
        return false;
    }
    // A template the runner would refuse to read is not written at all.
    const QByteArray templateBytes = rtf::write(richContent(m_editor.text));
    if (templateBytes.size() > wizardfiles::SizeLimit) {
        const QLocale locale = QLocale::system();
        m_prompts.message({QStringLiteral("The script is too large to be a code wizard's template: it takes %1, and "
                                          "templates up to %2 can be used.")
                               .arg(locale.formattedDataSize(templateBytes.size()),
                                    locale.formattedDataSize(wizardfiles::SizeLimit)),
                           usertexts::ProgramTitle, Prompts::Icon::Warning});
        return false;
    }
    QString folder = m_places.programFolder;
    if (!QFileInfo(folder).isWritable()) {
        const UserFolders::Folder data = m_places.userFolders.makeDataFolder();
        if (!data.ok()) {
            m_prompts.message({usertexts::withReason(QStringLiteral("The code wizard could not be saved."), data.error),
                               usertexts::ProgramTitle, Prompts::Icon::Warning});
            return false;
        }
        folder = data.path;
    }
    const QString wizardPath = folder + QLatin1Char('/') + name + QStringLiteral(".cw");
    const QString templatePath = wizardPath + QStringLiteral(".tpl");
    if (QFileInfo::exists(wizardPath) || QFileInfo::exists(templatePath)) {
        const QMessageBox::StandardButton answer = m_prompts.message(
            {QStringLiteral("A code wizard named \"%1\" exists already. Replace it?").arg(name), usertexts::ProgramTitle,
             Prompts::Icon::Question, QMessageBox::Yes | QMessageBox::No});
        if (answer != QMessageBox::Yes)
            return false;
    }
    // The template first: a wizard file is only ever written beside its template.
    QString failedPath = templatePath;
    FileWriteResult written = writeWholeFile(templatePath, templateBytes);
    if (written.ok) {
        failedPath = wizardPath;
        written = writeWholeFile(wizardPath, rtf::write({m_wizardText, {}, {}, 0}));
    }
    if (!written.ok) {
        m_prompts.message({usertexts::withReason(QStringLiteral("The code wizard could not be saved as %1.").arg(failedPath),
                                                 written.error),
                           usertexts::ProgramTitle, Prompts::Icon::Warning});
        return false;
    }
    m_editor.offerWizard(wizardPath);
    return true;
}

void WizardCreator::cancel()
{
    hide();
    close();
}

void WizardCreator::closeEvent(QCloseEvent *event)
{
    // However the window closes (Cancel, Save Wizard, its close box, the window manager), at
    // whatever step: the editor gets back its File menu, and its keyboard and mouse, which a
    // question being typed had taken from it.
    m_editor.setFileMenuEnabled(true);
    m_editor.setEnabled(true);
    storePlace();
    QWidget::closeEvent(event);
}
