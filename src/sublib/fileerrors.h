#pragma once

#include <QString>

class Prompts;

// Why an operation on a library file failed, in the kinds the user is told about.
enum class FileCondition {
    IllegalName,
    AccessMode,
    AlreadyOpen,
    DiskFull,
    PastEnd,
    DeviceUnavailable,
    DiskNotReady,
    PathNotFound,
    Other,
};

struct FileError {
    FileCondition condition = FileCondition::Other;
    QString reason; // the system's own words, for a condition without a message of its own
};

// The condition a system error number (errno) falls under.
FileError fileErrorOf(int systemError);

// Tells the user about a failed file operation in a "File Error" box. Returns true when the
// user chose Retry (offered only for an unavailable device), false otherwise.
bool reportFileError(Prompts &prompts, const FileError &error);
