#pragma once

#include "document/textfilecodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class UserFolders;

// The temporary run files and the command lines that hand them, or the saved script, to the
// companion scripts and the compiler. Pure logic: no widgets, no processes.
//
// Each run writes a file of its own, "VMR.<six letters or digits>.TMP", in the current directory
// (so that relative paths and FindBin in the script see the folder they always saw), else in the
// per-user runtime folder. The file is created new, never through a name that is already there
// or through a symlink, so two editors in one folder never run each other's text and another
// user's link cannot turn the write onto someone else's file. The companion script removes it
// when perl ends; the editor removes one that no companion took over.
namespace runfile {

enum class Scope { WholeScript, SelectedText, ToCursor };
enum class Companion { Run, Debug, Syntax };

// The bytes of a run file for a text with CR LF line ends, as the saved script would hold them:
// in the script's encoding (UTF-8 where the text holds characters that encoding cannot),
// with LF line ends (perl reads a CR before a here-document terminator as part of the text),
// plus one final LF unless the text already ends with a line end. An empty text gives a file
// holding just the line end.
QByteArray tempFileBytes(const QByteArray &utf8Text, TextFileFormat::Encoding encoding);

// Creates the file at path, readable by its owner only, and writes bytes to it. Fails, leaving
// whatever is there untouched, when anything already has that name, a symlink too; a failed
// write leaves no file behind.
struct NewFile {
    int errorNumber = 0; // errno of the failure; 0 when written
    QString error;       // "path: reason" when not written
    bool ok() const { return errorNumber == 0; }
};
NewFile writeNewFile(const QString &path, const QByteArray &bytes);

// A written run file: its absolute path, and how a command line names it. Empty, with the
// reasons one per line, when neither folder took it.
struct TempFilePlace {
    QString path;
    QString argument;
    QString error;
    bool ok() const { return !path.isEmpty(); }
};
// Writes a new run file to the current folder, else to the runtime folder of folders.
TempFilePlace placeTempFile(const QByteArray &bytes, const UserFolders &folders);
// How a command line started in the current folder names the file at path: by its name
// when it lies in that folder, else by its absolute path (quoted when it holds blanks).
QString fileArgument(const QString &path);
// Removes a run file that no companion script took over; false, with the reason, when it
// stays.
bool removeTempFile(const QString &path, QString *error);

// "run.bat FILE", "debug.bat FILE", "syntax.bat FILE", with the file as a command line names it.
// scriptSwitches, the switches the script's "#!" line needs on perl's command line ("-T"), go
// before the file: "syntax.bat -T FILE".
QString companionName(Companion companion);
QString companionCommandLine(Companion companion, const QStringList &scriptSwitches, const QString &fileArgument);

// The switched run: "run.bat " + S + " " + the file, where S is the typed text with "-w ",
// "-T " and "-U " put in front of it, in this order, for the ticked boxes. The scriptSwitches
// that S does not already hold as words go in front of S, each followed by a blank.
struct Switches {
    bool unsafe = false; // -U
    bool taint = false;  // -T
    bool warnings = false; // -w
    QString other;
};
QString switchedSwitches(const Switches &switches);
QString switchedCommandLine(const Switches &switches, const QStringList &scriptSwitches, const QString &fileArgument);

// "perl2exe.exe " + the script's path, quoted when it holds blanks or quotes so that it
// arrives as one argument; nothing after the blank when there is no path.
QString compileCommandLine(const QString &scriptPath);

} // namespace runfile
