#pragma once

#include "command.h"

#include <QIcon>
#include <QString>

// The picture of a command's toolbar image and palette button: one of our own drawings for the
// Perl commands, so that each of them looks different; the desktop theme's icon for the common
// file and edit commands. A null icon for a command that has no picture.
QIcon commandIcon(Command command);

// The desktop theme's icon of that name; where the theme (and the fallback themes) have
// none, a drawn badge with the short label, so a toolbar button is never empty.
QIcon toolbarIcon(const QString &themeName, const QString &fallbackLabel);

// Picks a fallback icon theme for desktops whose own theme has no full-colour action icons.
void chooseFallbackIconTheme();
