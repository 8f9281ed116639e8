/*
 * Records each prompt in its public list, then answers it from the front of the queued answers.
 * The running QtTest case fails through qFail whenever the front of the queue does not fit the
 * prompt. Message boxes are matched by text part and icon, and a plain OK box may pass without any
 * queued answer. The destructor reports every expectMessage() entry still left in the queue.
 */
#include "scriptedprompts.h"

#include <QTest>

namespace {

QString iconName(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::None: return QStringLiteral("plain");
    case Prompts::Icon::Information: return QStringLiteral("Information");
    case Prompts::Icon::Warning: return QStringLiteral("Warning");
    case Prompts::Icon::Critical: return QStringLiteral("Critical");
    case Prompts::Icon::Question: return QStringLiteral("Question");
    }
    return {};
}

// Gives, for example, "Critical message box "T": text". The double's failure messages use this
// form, and its own test expects it.
QString described(const Prompts::Message &message)
{
    return QStringLiteral("%1 message box \"%2\": %3").arg(iconName(message.icon), message.title, message.text);
}

void fail(const QString &text)
{
    // qFail records the failure against the current test function but does not return from the
    // caller. The callers below therefore go on and return a default answer.
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
}

} // namespace

ScriptedPrompts::~ScriptedPrompts()
{
    // Outside a test function there is nothing to fail. After a failure, leftover answers follow
    // from that failure and are not reported again.
    if (!QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    for (const Answer &answer : m_answers) {
        // Only expectMessage() entries, which carry a text part, are reported. Leftover
        // queueButton entries and answers of other kinds are ignored here.
        if (const auto *expected = std::get_if<MessageAnswer>(&answer); expected && !expected->textPart.isEmpty())
            fail(QStringLiteral("the expected message box with \"%1\" did not come").arg(expected->textPart));
    }
}

template <typename T> bool ScriptedPrompts::take(T &answer, const QString &what)
{
    // An empty queue and an answer of another kind at the front are both mismatches. In either
    // case answer keeps the default its caller set up.
    if (m_answers.empty() || !std::holds_alternative<T>(m_answers.front())) {
        fail(QStringLiteral("unexpected prompt: ") + what);
        return false;
    }
    answer = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return true;
}

QMessageBox::StandardButton ScriptedPrompts::message(const Message &message)
{
    messages << message;
    const auto *next = m_answers.empty() ? nullptr : std::get_if<MessageAnswer>(&m_answers.front());
    // A queued message answer with no text part fits any box. One with a text part fits only a box
    // whose text contains it.
    const bool declared = next && (next->textPart.isEmpty() || message.text.contains(next->textPart));
    const bool warns = message.icon == Icon::Warning || message.icon == Icon::Critical;
    // An OK-only Information or plain box with no fitting expectation at the front is answered OK
    // and leaves the queue untouched. When one does fit, it is consumed below.
    if (message.buttons == QMessageBox::Ok && !declared && !warns)
        return QMessageBox::Ok;
    // The front answer is meant for a box with other text. It stays queued, and the reply is Ok
    // for an OK-only box and Cancel for any other.
    if (next && !declared) {
        fail(QStringLiteral("expected a message box with \"%1\", got the %2").arg(next->textPart, described(message)));
        return message.buttons == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    // This default is what the caller gets when take() finds nothing fitting: Ok for an OK-only
    // box, Cancel otherwise.
    MessageAnswer answer{message.buttons == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel, {}};
    take(answer, QStringLiteral("undeclared ") + described(message));
    return answer.button;
}

std::optional<QString> ScriptedPrompts::openFile(const FileRequest &request)
{
    // Each request is recorded before take(), so a test can inspect it even when the prompt was
    // unexpected. With no queued file answer, the dialog counts as cancelled (nullopt).
    openRequests << request;
    FileAnswer answer;
    take(answer, QStringLiteral("open file dialog \"%1\"").arg(request.title));
    return answer.path;
}

std::optional<QString> ScriptedPrompts::saveFile(const FileRequest &request)
{
    saveRequests << request;
    FileAnswer answer;
    take(answer, QStringLiteral("save file dialog \"%1\"").arg(request.title));
    return answer.path;
}

std::optional<QColor> ScriptedPrompts::colour(const QColor &initial)
{
    colourRequests << initial;
    ColourAnswer answer;
    take(answer, QStringLiteral("colour picker"));
    return answer.colour;
}

std::optional<QString> ScriptedPrompts::text(const QString &prompt, const QString &, const QString &)
{
    textPrompts << prompt;
    TextAnswer answer;
    take(answer, QStringLiteral("input box: ") + prompt);
    return answer.text;
}
