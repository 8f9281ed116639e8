#include "wizardtext.h"

namespace wizardtext {

Wizard parse(const QString &text)
{
    Wizard wizard;
    const int size = text.size();
    int segmentStart = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%') && c != QLatin1Char('#'))
            continue;
        const QString segment = text.mid(segmentStart, i - segmentStart);
        if (c == QLatin1Char('%'))
            wizard.description = segment;
        else
            wizard.questions.append(segment);
        segmentStart = i + 1;
        while (segmentStart < size && (text.at(segmentStart) == QLatin1Char('\r') || text.at(segmentStart) == QLatin1Char('\n')))
            ++segmentStart;
        i = segmentStart - 1;
    }
    return wizard;
}

std::optional<QString> fill(const QString &templateText, const QStringList &answers)
{
    QString result;
    result.reserve(templateText.size());
    qsizetype from = 0;
    int k = 0;
    for (;;) {
        const qsizetype tag = templateText.indexOf(AnswerTag, from);
        if (tag < 0)
            break;
        if (k >= answers.size())
            return std::nullopt;
        result.append(QStringView(templateText).mid(from, tag - from));
        result.append(answers.at(k++));
        from = tag + AnswerTag.size();
    }
    result.append(QStringView(templateText).mid(from));
    return result;
}

namespace {
// The creator's text as one line of a wizard file: either marker inside it would end it early
// (a "#" in a description would make a question of its start, a "%" in a question would
// replace the description), so both become "_"; a line break becomes a blank, since a marker
// eats the line breaks that follow it and the line would not read back as typed.
QString oneLine(QString text)
{
    for (const QChar marker : {QLatin1Char('%'), QLatin1Char('#')})
        text.replace(marker, QLatin1Char('_'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(lineBreak, QLatin1Char(' '));
    return text;
}
} // namespace

QString questionLine(const QString &question)
{
    return oneLine(question) + QStringLiteral("#\r\n");
}

QString descriptionLine(const QString &description)
{
    return oneLine(description) + QStringLiteral("%\r\n");
}

QString compose(const QString &description, const QStringList &questions)
{
    QString text = descriptionLine(description);
    for (const QString &question : questions)
        text += questionLine(question);
    return text + QStringLiteral("^\r\n");
}

} // namespace wizardtext
