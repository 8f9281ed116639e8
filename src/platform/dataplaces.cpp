#include "dataplaces.h"

#include <QDir>
#include <QFileInfo>

DataPlaces::DataPlaces(QString programFolder, UserFolders userFolders)
    : m_programFolder(std::move(programFolder)), m_userFolders(std::move(userFolders))
{
}

QString DataPlaces::dataFolder() const
{
    return m_userFolders.dataFolderPath();
}

QString DataPlaces::findReadable(const QString &name) const
{
    const QString data = dataFolder();
    if (!data.isEmpty()) {
        const QString own = QDir(data).filePath(name);
        // A folder or a dangling link of the name is no file to read; the delivered one is.
        if (QFileInfo(own).isFile())
            return own;
    }
    return QDir(m_programFolder).filePath(name);
}

QString DataPlaces::folderHolding(const QStringList &nameFilters) const
{
    const QString data = dataFolder();
    if (!data.isEmpty() && !QDir(data).entryList(nameFilters, QDir::Files | QDir::Readable).isEmpty())
        return data;
    return m_programFolder;
}
