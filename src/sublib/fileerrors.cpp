#include "fileerrors.h"

#include "platform/posixfile.h"
#include "platform/prompts.h"

#include <cerrno>

// Which system errors fall under which message:
//   ENAMETOOLONG, EINVAL, EILSEQ       "That filename is illegal." (also names with ; < = > ? [ ] * or a blank)
//   EACCES, EPERM, EROFS, EISDIR       "Can't open your file for that type of access."
//   EBUSY, ETXTBSY                     "That file is already open."
//   ENOSPC, EDQUOT, EFBIG, EIO         "The disk is full."
//   a record read short of its size    "This file has a nonstandard end-of-file marker,..."
//   ENXIO, ENODEV, ESTALE, ENOTCONN,
//   ETIMEDOUT, EHOSTDOWN, EHOSTUNREACH "That device appears to be unavailable." (Retry, Cancel)
//   ENOMEDIUM, EMEDIUMTYPE             "The disk is not ready."
//   ENOENT, ENOTDIR, ELOOP             "That path doesn't exist."
//   anything else                      the system's own text
FileError fileErrorOf(int systemError)
{
    FileCondition condition = FileCondition::Other;
    switch (systemError) {
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        condition = FileCondition::IllegalName;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        condition = FileCondition::AccessMode;
        break;
    case EBUSY:
    case ETXTBSY:
        condition = FileCondition::AlreadyOpen;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
        condition = FileCondition::DiskFull;
        break;
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        condition = FileCondition::DeviceUnavailable;
        break;
    case ENOMEDIUM:
    case EMEDIUMTYPE:
        condition = FileCondition::DiskNotReady;
        break;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        condition = FileCondition::PathNotFound;
        break;
    default:
        break;
    }
    return {condition, systemError ? systemErrorText(systemError) : QString()};
}

namespace {
QString messageOf(const FileError &error)
{
    switch (error.condition) {
    case FileCondition::IllegalName:
        return QStringLiteral("That filename is illegal.");
    case FileCondition::AccessMode:
        return QStringLiteral("Can't open your file for that type of access.");
    case FileCondition::AlreadyOpen:
        return QStringLiteral("That file is already open.");
    case FileCondition::DiskFull:
        return QStringLiteral("The disk is full.");
    case FileCondition::PastEnd:
        return QStringLiteral("This file has a nonstandard end-of-file marker,"
                              "or an attempt was made to read beyond "
                              "the end-of-file marker.");
    case FileCondition::DeviceUnavailable:
        return QStringLiteral("That device appears to be unavailable.");
    case FileCondition::DiskNotReady:
        return QStringLiteral("The disk is not ready.");
    case FileCondition::PathNotFound:
        return QStringLiteral("That path doesn't exist.");
    case FileCondition::Other:
        break;
    }
    // A failure the table has no words for is still a failure the user must hear of.
    return error.reason.isEmpty() ? QStringLiteral("The library file could not be used.") : error.reason;
}
} // namespace

bool reportFileError(Prompts &prompts, const FileError &error)
{
    const bool retryable = error.condition == FileCondition::DeviceUnavailable;
    const auto answer = prompts.message({messageOf(error), QStringLiteral("File Error"), Prompts::Icon::Warning,
                                         retryable ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::Ok});
    return retryable && answer == QMessageBox::Retry;
}
