#pragma once

#include <QString>

// A text shown as a menu caption as it is: "&" would mark the access key, so it is doubled.
inline QString menuCaption(const QString &plainText)
{
    QString caption = plainText;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
