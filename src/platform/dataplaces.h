#pragma once

#include "userfolders.h"

#include <QString>
#include <QStringList>

// Where the programs read their delivered files (tips, help pages, programs.map, sample
// wizards): the user's data folder first, so a user can put an own copy of any of them there,
// then the program folder, which may be read-only in a system-wide install.
class DataPlaces {
public:
    DataPlaces(QString programFolder, UserFolders userFolders);

    // The data folder's file of that name when it exists, else the program folder's (whether or
    // not that exists, so a message about a missing file names where it was expected).
    QString findReadable(const QString &name) const;
    // The folder a file dialog for these files starts in: the data folder when it holds any of
    // them (the user's own), else the program folder.
    QString folderHolding(const QStringList &nameFilters) const;

    QString programFolder() const { return m_programFolder; }
    // "" without a home folder; the folder need not exist.
    QString dataFolder() const;

private:
    QString m_programFolder;
    UserFolders m_userFolders;
};
