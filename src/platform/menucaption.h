#pragma once

#include <QString>

// The caption a menu shows for a plain text (a path, a user's phrase or command): every "&" is
// doubled so that it shows as itself instead of marking the next letter as the access key.
// Display only: the text itself is what commands use.
QString menuCaption(const QString &plainText);
