#include "wizardrunner.h"

#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "wizardfiles.h"
#include "wizardtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int AnswerWidth = 360;
// The question area grows with the tallest question up to this many lines, then scrolls.
constexpr int MostQuestionLines = 12;
} // namespace

WizardRunner::WizardRunner(QString wizardPath, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_wizardPath(std::move(wizardPath)),
      m_prompts(prompts)
{
    setObjectName(QStringLiteral("RouteWiz"));
    setWindowTitle(QStringLiteral("Code Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64));
    picture->setAlignment(Qt::AlignTop);

    m_description = new QLabel(QStringLiteral("Wizard Description"), this);
    m_description->setObjectName(QStringLiteral("WizardDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    QFont bold = m_description->font();
    bold.setBold(true);
    m_description->setFont(bold);

    auto *frame = new QGroupBox(QStringLiteral("Routine Wizard:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The question sits in an area whose height is fixed for the whole run (start() sizes it
    // for the tallest question), so the window keeps its size and "Next >>" stays under the
    // mouse from one question to the next; a question taller than the area scrolls.
    m_questionArea = new QScrollArea(frame);
    m_questionArea->setFrameShape(QFrame::NoFrame);
    m_questionArea->setWidgetResizable(true);
    m_questionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_questionArea->setFixedWidth(AnswerWidth);
    m_question = new QLabel;
    m_question->setObjectName(QStringLiteral("ShowQ"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_questionArea->setWidget(m_question);
    m_answer = new QPlainTextEdit(frame);
    m_answer->setObjectName(QStringLiteral("Answer"));
    m_answer->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_answer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_answer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_answer->setFixedSize(AnswerWidth, 100);
    m_answer->setTabChangesFocus(true); // Tab goes on to "Next >>"
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_questionArea);
    frameLayout->addWidget(m_answer);

    auto *next = new QPushButton(QStringLiteral("Next >>"), this);
    next->setObjectName(QStringLiteral("Command2"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    for (QPushButton *button : {next, cancel})
        button->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1);
    layout->addWidget(m_description, 0, 1, 1, 3);
    layout->addWidget(frame, 1, 1, 1, 3);
    layout->addWidget(cancel, 2, 2);
    layout->addWidget(next, 2, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(next, &QPushButton::clicked, this, &WizardRunner::next);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

bool WizardRunner::start()
{
    const wizardfiles::Text file = wizardfiles::read(m_wizardPath);
    const wizardtext::Wizard wizard = wizardtext::parse(file.text);
    if (!file.ok || wizard.questions.isEmpty()) {
        m_prompts.message({wizardfiles::failure(QStringLiteral("Code Wizard File(s) Missing Or File Not Found"), file),
                           QStringLiteral("File Not Found")});
        return false;
    }
    m_description->setText(wizard.description);
    m_questions = wizard.questions;
    fitQuestionArea();
    showQuestion(0);
    adjustSize();
    const QRect area = screen()->availableGeometry();
    move(area.center() - rect().center());
    return true;
}

void WizardRunner::fitQuestionArea()
{
    int tallest = m_question->fontMetrics().height();
    for (const QString &question : std::as_const(m_questions)) {
        m_question->setText(question);
        tallest = qMax(tallest, m_question->heightForWidth(AnswerWidth));
    }
    m_questionArea->setFixedHeight(qMin(tallest, m_question->fontMetrics().lineSpacing() * MostQuestionLines));
}

void WizardRunner::showQuestion(int index)
{
    m_question->setText(m_questions.at(index));
    m_answer->clear();
    m_answer->setFocus();
}

void WizardRunner::next()
{
    // The answer box holds "\n"; the script's text counts CR LF.
    const QString answer = m_answer->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // After a failed filling the last question is still shown with its answer: "Next >>" then
    // takes that answer as it now stands and tries again, never counting it as one more answer
    // for a tag that no question was asked for.
    if (m_answers.size() == m_questions.size())
        m_answers.last() = answer;
    else
        m_answers.append(answer);
    if (m_answers.size() < m_questions.size()) {
        showQuestion(static_cast<int>(m_answers.size()));
        return;
    }
    fillTemplate();
}

void WizardRunner::fillTemplate()
{
    const wizardfiles::Text templateFile = wizardfiles::read(wizardfiles::templatePath(m_wizardPath));
    if (!templateFile.ok) {
        m_prompts.message({wizardfiles::failure(QStringLiteral("File Not Found Error"), templateFile), usertexts::ProgramTitle});
        return;
    }
    const std::optional<QString> text = wizardtext::fill(templateFile.text, m_answers);
    if (!text) {
        m_prompts.message({QStringLiteral("The template has more places to fill than the wizard has questions"),
                           usertexts::ProgramTitle});
        return;
    }
    emit filled(*text);
    close();
}
