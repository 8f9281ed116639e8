#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Sets "type=desktop-id;" lines in the [Default Applications] group of a mimeapps.list text.
// A type already there gets its line replaced in place; new types are added at the end of the
// group (the group is added at the end when missing). Every other line stays as it was.
QString withDefaultApplications(const QString &text, const QList<QPair<QString, QString>> &defaults);
