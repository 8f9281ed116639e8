#pragma once

#include "platform/prompts.h"

#include <QList>

#include <deque>
#include <variant>

// Answers prompts from a queue and records every one. A test declares each Warning or Critical
// message box it provokes, with expectMessage() or by queueing the button that answers it;
// one it did not declare fails the running test, naming the box. An Information (or plain)
// box with only an OK button is answered OK by itself, as are the notes of a normal run.
// Any other prompt without a queued answer of its kind fails the running test too, and so does
// a message expected with expectMessage() that had not come when the double goes.
class ScriptedPrompts : public Prompts {
public:
    ~ScriptedPrompts() override;

    void queueButton(QMessageBox::StandardButton button) { m_answers.push_back(MessageAnswer{button, {}}); }
    // The next message box holds textPart in its text; it is answered with button.
    void expectMessage(const QString &textPart, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        m_answers.push_back(MessageAnswer{button, textPart});
    }
    void queueFile(std::optional<QString> path) { m_answers.push_back(FileAnswer{std::move(path)}); }
    void queueColour(std::optional<QColor> colour) { m_answers.push_back(ColourAnswer{colour}); }
    void queueText(std::optional<QString> text) { m_answers.push_back(TextAnswer{std::move(text)}); }

    bool allAnswersUsed() const { return m_answers.empty(); }

    QList<Message> messages;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QList<QColor> colourRequests;
    QStringList textPrompts;

    QMessageBox::StandardButton message(const Message &message) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QColor> colour(const QColor &initial) override;
    std::optional<QString> text(const QString &prompt, const QString &title, const QString &initial) override;

private:
    struct MessageAnswer {
        QMessageBox::StandardButton button;
        QString textPart; // empty: any text
    };
    struct FileAnswer { std::optional<QString> path; };
    struct ColourAnswer { std::optional<QColor> colour; };
    struct TextAnswer { std::optional<QString> text; };
    using Answer = std::variant<MessageAnswer, FileAnswer, ColourAnswer, TextAnswer>;

    // Moves the next answer into answer when it is of that kind; fails the test otherwise.
    template <typename T> bool take(T &answer, const QString &what);

    std::deque<Answer> m_answers;
};
