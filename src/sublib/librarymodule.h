#pragma once

#include <QByteArray>
#include <QString>

// The pieces of a Perl library module built from a subroutine library.
namespace librarymodule {

// Goes before everything the builder holds.
inline const QString Header = QStringLiteral("#!/usr/bin/perl\r\n# Library\r\n#\r\n");
// Goes after everything the builder holds; no line break after "1;".
inline const QString Closing =
    QStringLiteral("\r\n\r\n\r\n# This Statement Is For PERL to reconize the library\r\n1;");

// The code of every record, each with blanks trimmed at both ends, one directly after another.
// records: whole records as they lie in the file.
QString routinesText(const QByteArray &records);

} // namespace librarymodule
