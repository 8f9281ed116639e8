#pragma once

#include <QString>

// How a published version text stands to the installed version.
enum class VersionOrder { Newer, Same, Older, Unreadable };

// Compares dotted version numbers part by part as numbers ("1.10" is newer than "1.9"; a
// missing part counts as 0). The published text is trimmed of blanks and line breaks first;
// anything but digits separated by single dots is unreadable.
VersionOrder compareVersions(const QString &installed, const QString &published);
