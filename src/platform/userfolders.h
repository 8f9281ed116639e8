#pragma once

#include <QString>

// The per-user folders the programs write to when the program folder is not writable: the data
// folder ($XDG_DATA_HOME/velmora) and the runtime folder for short-lived files
// ($XDG_RUNTIME_DIR/velmora, else $XDG_CACHE_HOME/velmora); and the state folder
// ($XDG_STATE_HOME/velmora) for what must outlive a crash. Made on demand with mode 0700.
class UserFolders {
public:
    // The environment the folders derive from; "" stands for an unset variable. Relative
    // XDG paths are ignored, as the XDG base directory rules say.
    struct Environment {
        QString home;
        QString dataHome;   // XDG_DATA_HOME, default home/.local/share
        QString cacheHome;  // XDG_CACHE_HOME, default home/.cache
        QString runtimeDir; // XDG_RUNTIME_DIR, no default
        QString stateHome = {}; // XDG_STATE_HOME, default home/.local/state
    };
    explicit UserFolders(Environment environment);
    // The folders of this process's environment.
    static UserFolders fromSystemEnvironment();

    // A folder ready to be written to, or why it could not be made.
    struct Folder {
        QString path;
        QString error; // "" when the folder is there
        bool ok() const { return error.isEmpty(); }
    };

    // The data folder's path, whether or not it exists yet ("" without a home folder).
    QString dataFolderPath() const;
    Folder makeDataFolder() const;
    // In XDG_RUNTIME_DIR when it is set, a folder of this user and writable; else in the cache folder.
    Folder makeRuntimeFolder() const;
    // The cache folder ($XDG_CACHE_HOME/velmora), for what can be made again.
    Folder makeCacheFolder() const;
    // The state folder's path ("" without a home folder), and the folder made.
    QString stateFolderPath() const;
    Folder makeStateFolder() const;

private:
    QString underBase(const QString &xdgValue, const QString &homeDefault) const;

    Environment m_environment;
};
