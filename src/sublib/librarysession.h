#pragma once

#include "libraryplaces.h"
#include "routinerecord.h"

#include <QByteArray>
#include <QString>

#include <memory>

class LibraryFile;
class Prompts;

// The library the record editor works on: the open file, the name it was opened by, the current
// record number and the stored copy of the current record (as last read or created), which
// decides whether the shown record changed. Every file failure is reported to the user here;
// the operations return false after one.
class LibrarySession {
public:
    LibrarySession(LibraryPlaces places, Prompts &prompts);
    ~LibrarySession();

    bool isOpen() const { return m_file != nullptr; }
    const QString &name() const { return m_name; }
    int current() const { return m_current; }
    int count() const;
    // The library name, then ": Record " and " of " with a blank before each number.
    QString caption() const;

    // Opens a library by name, asking before creating a missing one, in place of the open one,
    // with record 1 current; an empty library gets a blank record at once. When it does not
    // open, the open library stays as it was.
    bool open(const QString &name);
    // Drops whatever follows the last whole record.
    bool compact();

    bool readCurrent(RoutineRecord &record);
    const RoutineRecord &storedCopy() const { return m_stored; }
    void setStoredCopy(const RoutineRecord &record) { m_stored = record; }
    // Writes the shown record at the current position when it differs from the stored copy,
    // which it then becomes.
    bool storeIfChanged(const RoutineRecord &shown);
    // 1 <= n <= count().
    void setCurrent(int n) { m_current = n; }
    // Writes a blank record after the last and makes it current.
    bool addBlank();
    // Removes the current record (there are at least two); the record after it, else the new
    // last one, becomes current.
    bool removeCurrent();
    // Deletes the library's file and closes it. When the file cannot be deleted, says why and
    // keeps the library open; false then.
    bool closeAndDelete();
    // Records 1 to count() as they lie in the file.
    bool readAll(QByteArray &records);

private:
    bool reported(bool ok);

    LibraryPlaces m_places;
    Prompts &m_prompts;
    std::unique_ptr<LibraryFile> m_file;
    QString m_name;
    int m_current = 0;
    RoutineRecord m_stored;
};
