#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text of a wizard file and of its template: reading the description and the questions,
// and filling the template's answer tags.
namespace wizardtext {

inline const QString AnswerTag = QStringLiteral("#VMRTAG#");

struct Wizard {
    QString description;
    QStringList questions; // in file order
};

// "%" ends the description, "#" ends a question; a segment starts after the previous marker
// and the CR and LF characters right behind it. Text after the last "#" is ignored; a later
// "%" replaces the description.
Wizard parse(const QString &text);

// Replaces the k-th tag of the template by the k-th answer, scanning on behind each inserted
// answer, so a tag inside an answer stays as it is. Answers left over are not used. Nothing
// when the template holds more tags than there are answers.
std::optional<QString> fill(const QString &templateText, const QStringList &answers);

// The wizard file's text the creator writes: the description line, one line per question in
// order, then "^". Both markers, "%" and "#", become "_" in the description and in every
// question, and line breaks become blanks, so each reads back as one segment.
QString compose(const QString &description, const QStringList &questions);
QString questionLine(const QString &question);
QString descriptionLine(const QString &description);

} // namespace wizardtext
