#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ClassRegistry;

// The file types the association utility offers, in the order they are processed.
struct FileType {
    const char *objectName;
    QString caption;
    QString extension;
    bool checkedAtStart;
};

const QList<FileType> &fileTypes();

// The open command recorded for the editor in editorFolder: its path, quoted when it holds a
// blank, and the file arguments.
QString openCommand(const QString &editorFolder);

// Records the entries that make each of the extensions (in the table's order) open in the
// editor: the description key, the extension's type, and the type's open command.
void recordAssociations(ClassRegistry &registry, const QStringList &extensions, const QString &editorFolder);
