#pragma once

#include "fileerrors.h"
#include "platform/userfolders.h"

#include <QString>

#include <memory>
#include <optional>

class LibraryFile;
class Prompts;

// Where library names resolve: in the program folder, unless the program folder cannot take the
// library's writes; then in the per-user data folder, where a library is also looked for first.
// A library that exists only in a read-only program folder is copied to the data folder when
// it is opened, so the user works on an own copy.
class LibraryPlaces {
public:
    LibraryPlaces(QString programFolder, UserFolders folders);

    struct Place {
        QString path;        // the file to open
        QString copyFrom;    // the program folder's library to start it from, "" for none
        bool exists = false; // a library of the name exists, here or to copy from
        bool inDataFolder = false;
    };
    Place locate(const QString &name) const;
    // Readies a place for opening: makes the data folder and copies the program folder's library.
    std::optional<FileError> prepare(const Place &place) const;

private:
    QString m_programFolder;
    UserFolders m_folders;
};

// A name with any of ; < = > ? [ ] * or a blank in it.
bool isIllegalLibraryName(const QString &name);

// Opens a library by name for reading and writing records (OpenLibraryFile). An illegal name is
// refused; a missing library is created, after asking when ask is set ("Create File?", where
// Cancel gives nothing). File errors are reported, and the open is tried again when the user
// chooses Retry. Nothing is returned when the library did not open.
std::unique_ptr<LibraryFile> openLibraryFile(const QString &name, bool ask, const LibraryPlaces &places,
                                             Prompts &prompts);
