#pragma once

#include <QDialog>
#include <QStringList>

class Prompts;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

// The code wizard runner (RouteWiz): asks the wizard's questions one after another and fills
// the template with the answers. Made anew for every run.
class WizardRunner : public QDialog {
    Q_OBJECT
public:
    WizardRunner(QString wizardPath, Prompts &prompts, QWidget *parent = nullptr);

    // Reads the wizard file and shows its first question; false (after saying so) when the
    // file cannot be read or holds no question.
    bool start();

signals:
    // Every question is answered and the template filled; the runner closes after this.
    void filled(const QString &text);

private:
    void next();
    void fitQuestionArea();
    void showQuestion(int index);
    void fillTemplate();

    QString m_wizardPath;
    Prompts &m_prompts;
    QStringList m_questions;
    QStringList m_answers;
    QLabel *m_description;
    QScrollArea *m_questionArea;
    QLabel *m_question;
    QPlainTextEdit *m_answer;
};
