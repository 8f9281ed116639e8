#pragma once

#include "platform/classregistry.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

// The class registry on a freedesktop desktop, in the user's own folders: an extension's type
// that opens in a program becomes that program's .desktop file (with its icon), a shared-MIME
// package for extensions the shared database does not know, and the default applications in
// mimeapps.list; then the desktop's caches are rebuilt where their tools are installed.
// A program installed with a menu entry of its own (velmora.desktop in a system data folder,
// whose TryExec names that program) is made the default through that entry instead, so the menu
// holds one entry and nothing of the user's points at the program once it is removed.
// Every file is written whole and then renamed into place.
class DesktopRegistry : public ClassRegistry {
public:
    // dataHome and configHome: $XDG_DATA_HOME and $XDG_CONFIG_HOME; dataDirs: $XDG_DATA_DIRS.
    // iconSvg: the program icon.
    DesktopRegistry(QString dataHome, QString configHome, QStringList dataDirs, QByteArray iconSvg);
    // The folders of the running user's session ($XDG_... or their defaults under $HOME).
    static DesktopRegistry forCurrentUser(QByteArray iconSvg);

    void setDefault(const QString &key, const QString &value) override;
    bool commit(Failure &failure) override;

    // The MIME types an extension is registered under ("application/x-perl" for ".pl").
    static QStringList mimeTypesOf(const QString &extension);

private:
    QString installedEntryFor(const QString &program) const;
    bool writeProgram(const QString &desktopId, const QString &program, const QStringList &mimeTypes, bool hidden,
                      Failure &failure) const;
    bool writeMimePackage(const QString &extension, Failure &failure) const;
    bool writeDefaults(const QList<QPair<QString, QString>> &defaults, bool addAssociations, Failure &failure) const;
    bool runTool(const QString &tool, const QString &folder, Failure &failure) const;

    QString m_dataHome;
    QString m_configHome;
    QStringList m_dataDirs;
    QByteArray m_iconSvg;
    QMap<QString, QString> m_extensionType; // ".pl" -> "Velmora"
    QMap<QString, QString> m_openCommand;   // "Velmora" -> "/opt/velmora/ondrel %1 %2"
    QStringList m_extensions;               // in the order they were written
};
