#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Edits of a mimeapps.list text. A type's line in the group is changed in place; new types are
// added at the end of the group (the group is added at the end when missing). Every other line
// stays as it was.

// Sets "type=desktop-id;" lines in the [Default Applications] group.
QString withDefaultApplications(const QString &text, const QList<QPair<QString, QString>> &defaults);

// Adds each desktop id to its type's list in the [Added Associations] group, after the ids
// already there (an id already listed stays where it is).
QString withAddedAssociations(const QString &text, const QList<QPair<QString, QString>> &additions);
