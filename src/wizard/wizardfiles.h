#pragma once

#include <QString>

// Reading the two files of a code wizard. A template is a script of modest size, so a file
// larger than SizeLimit, or anything that is not a regular file (a FIFO, a device, a folder),
// is refused at once instead of being read.
namespace wizardfiles {

constexpr qint64 SizeLimit = qint64(8) * 1024 * 1024;

// The template belonging to a wizard file: its full name with ".tpl" added.
QString templatePath(const QString &wizardPath);

struct Text {
    bool ok = false;
    QString text;   // the plain text; formatting of an RTF document is dropped
    QString reason; // when not ok and the file is there: its path and why it cannot be used
};
Text read(const QString &path);

// A message about a wizard file that could not be used: the message alone when the file is
// missing, followed by the reason when it is there but refused.
QString failure(const QString &message, const Text &file);

} // namespace wizardfiles
