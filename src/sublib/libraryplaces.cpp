/*
 * Works out where a library name lives and readies that place for opening. locate chooses between
 * the per-user data folder and the program folder from what exists there and what can be written.
 * prepare then makes the data folder and, when needed, copies the program folder's library into
 * it. openLibraryFile joins the two with the user's prompts. On each retry it runs locate and
 * prepare again, so the retry sees the disk as it is at that moment.
 */
#include "libraryplaces.h"

#include "platform/wholefile.h"
#include "libraryfile.h"
#include "platform/posixfile.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {
// access() checks the real user's rights. A file is checked for W_OK; a folder is checked for W_OK
// | X_OK, since a new file in it needs both write and search rights.
bool mayWrite(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// Reads the whole file; the error that stopped it otherwise.
std::optional<FileError> readWhole(const QString &path, QByteArray &bytes)
{
    // PosixFile holds the descriptor, and errno is read right after the call that failed.
    PosixFile file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return fileErrorOf(errno);
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        // A read interrupted by a signal is tried again rather than reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fileErrorOf(errno);
        // Zero bytes means end of file, so the whole content is now in bytes.
        if (got == 0)
            return std::nullopt;
        bytes.append(buffer, got);
    }
}
} // namespace

LibraryPlaces::LibraryPlaces(QString programFolder, UserFolders folders)
    : m_programFolder(std::move(programFolder)), m_folders(std::move(folders))
{
}

LibraryPlaces::Place LibraryPlaces::locate(const QString &name) const
{
    const QString program = QDir(m_programFolder).absoluteFilePath(name);
    const QString dataFolder = m_folders.dataFolderPath();
    // An absolute name, or no known data folder, gives no user place, and everything then resolves
    // to the program folder.
    const QString user = QDir::isAbsolutePath(name) || dataFolder.isEmpty()
                             ? QString()
                             : QDir(dataFolder).absoluteFilePath(name);
    // A copy already in the data folder wins over the program folder.
    if (!user.isEmpty() && QFileInfo::exists(user))
        return {user, QString(), true, true};
    const bool programExists = QFileInfo::exists(program);
    // A missing file counts as writable when its folder lets a new file be made there.
    const bool programWritable = programExists ? mayWrite(program, W_OK)
                                               : mayWrite(QFileInfo(program).absolutePath(), W_OK | X_OK);
    // Example: the library exists in a read-only program folder, a data folder is known and holds
    // no copy. programWritable is false and user is not empty, so the result is the user path,
    // with copyFrom set to the program path, exists true and inDataFolder true.
    if (programWritable || user.isEmpty())
        return {program, QString(), programExists, false};
    return {user, programExists ? program : QString(), programExists, true};
}

std::optional<FileError> LibraryPlaces::prepare(const Place &place) const
{
    // A place in the program folder needs nothing readied.
    if (!place.inDataFolder)
        return std::nullopt;
    const UserFolders::Folder folder = m_folders.makeDataFolder();
    if (!folder.ok())
        return FileError{FileCondition::PathNotFound, folder.error};
    // When there is nothing to copy, or a copy already exists (for example on a retry), that copy
    // is kept as it is.
    if (place.copyFrom.isEmpty() || QFileInfo::exists(place.path))
        return std::nullopt;
    // A library too large to open is not copied either.
    if (std::optional<FileError> refused = LibraryFile::refusedLength(QFileInfo(place.copyFrom).size()))
        return refused;
    QByteArray bytes;
    // A read failure returns before anything is written.
    if (std::optional<FileError> failure = readWhole(place.copyFrom, bytes))
        return failure;
    // Written whole or not at all, so a half copy never passes for the library.
    const FileWriteResult written = writeWholeFile(place.path, bytes);
    // A system error is turned into a FileError from its errno; otherwise the writer's own message
    // is passed on as Other.
    if (!written.ok)
        return written.systemError ? fileErrorOf(written.systemError) : FileError{FileCondition::Other, written.error};
    return std::nullopt;
}

bool isIllegalLibraryName(const QString &name)
{
    for (const QChar c : name) {
        // The blank counts as an illegal character too.
        if (QStringView(u";<=>?[]* ").contains(c))
            return true;
    }
    return false;
}

std::unique_ptr<LibraryFile> openLibraryFile(const QString &name, bool ask, const LibraryPlaces &places,
                                             Prompts &prompts)
{
    if (isIllegalLibraryName(name)) {
        reportFileError(prompts, {FileCondition::IllegalName, QString()});
        return nullptr;
    }
    // locate's exists covers both folders, so a library found only in the program folder opens
    // without the question.
    if (ask && !places.locate(name).exists) {
        const auto answer = prompts.message({QStringLiteral("The file ") + name + QStringLiteral(" does not exist. ")
                                                 + QStringLiteral("Do you want to create it?"),
                                             QStringLiteral("Create File?"), Prompts::Icon::None,
                                             QMessageBox::Ok | QMessageBox::Cancel});
        if (answer != QMessageBox::Ok)
            return nullptr;
    }
    // The loop ends on a successful open, or when reportFileError returns false because the user
    // did not ask to retry.
    while (true) {
        const LibraryPlaces::Place place = places.locate(name);
        std::optional<FileError> failure = places.prepare(place);
        if (!failure) {
            FileError error;
            if (std::unique_ptr<LibraryFile> file = LibraryFile::open(place.path, error))
                return file;
            // A failed open goes through the same report and retry as a failed prepare.
            failure = error;
        }
        if (!reportFileError(prompts, *failure))
            return nullptr;
    }
}
