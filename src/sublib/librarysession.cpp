/*
 * Holds the open LibraryFile and the current record number for the record editor, and reports each
 * file failure to the user. Each operation calls the file, and reported() then shows the file's
 * kept error, so callers act only on the returned bool. Methods that use m_file directly expect a
 * library to be open.
 */
#include "librarysession.h"

#include "libraryfile.h"

#include "platform/prompts.h"
#include "platform/regularfile.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

LibrarySession::LibrarySession(LibraryPlaces places, Prompts &prompts) : m_places(std::move(places)), m_prompts(prompts)
{
}

LibrarySession::~LibrarySession() = default;

int LibrarySession::count() const
{
    // No open file counts as zero records, so caption still builds after closeAndDelete.
    return m_file ? m_file->count() : 0;
}

QString LibrarySession::caption() const
{
    return m_name + QStringLiteral(": Record  ") + QString::number(m_current) + QStringLiteral(" of  ")
           + QString::number(count());
}

bool LibrarySession::reported(bool ok)
{
    // It reads the file's last error, so it must follow the failing call on m_file directly.
    if (!ok)
        reportFileError(m_prompts, m_file->error());
    return ok;
}

bool LibrarySession::open(const QString &name)
{
    std::unique_ptr<LibraryFile> file = openLibraryFile(name, true, m_places, m_prompts);
    if (!file)
        return false;
    // An empty library gets a blank record at once, so record 1 always exists. On failure m_file
    // is not replaced, so the library already open stays as it was.
    if (file->count() == 0 && !file->write(1, RoutineRecord())) {
        reportFileError(m_prompts, file->error());
        return false;
    }
    m_file = std::move(file);
    m_name = name;
    m_current = 1;
    return true;
}

bool LibrarySession::compact()
{
    return reported(m_file->compact());
}

bool LibrarySession::readCurrent(RoutineRecord &record)
{
    return reported(m_file->read(m_current, record));
}

bool LibrarySession::storeIfChanged(const RoutineRecord &shown)
{
    // The records compare byte for byte in stored form, so boxes that were not edited cause no
    // write.
    if (shown == m_stored)
        return true;
    if (!reported(m_file->write(m_current, shown)))
        return false;
    m_stored = shown;
    return true;
}

bool LibrarySession::addBlank()
{
    const RoutineRecord blank;
    // The sum is formed in qint64 so it cannot overflow int when the count is at MaxCount.
    if (!reported(m_file->write(qint64(m_file->count()) + 1, blank)))
        return false;
    // After the write, count() is the number of the new last record.
    m_current = m_file->count();
    m_stored = blank;
    return true;
}

bool LibrarySession::removeCurrent()
{
    const bool removed = reported(m_file->remove(m_current));
    // After a failure the file is whole but may hold either version; follow what it holds.
    m_current = qMin(m_current, m_file->count());
    return removed;
}

bool LibrarySession::closeAndDelete()
{
    const QString path = m_file->path();
    // A file that is already gone is as good as deleted.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        m_prompts.message({QStringLiteral("The file ") + path + QStringLiteral(" could not be deleted: ")
                               + systemErrorText(error) + QStringLiteral(". The library stays open."),
                           QStringLiteral("File Error"), Prompts::Icon::Warning});
        return false;
    }
    // Resetting the pointer closes the file.
    m_file.reset();
    m_current = 0;
    return true;
}

bool LibrarySession::readAll(QByteArray &records)
{
    return reported(m_file->readAll(records));
}
