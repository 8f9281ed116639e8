/*
 * Doubles each '&' so that a menu shows it as itself: "A&B" becomes "A&&B".
 */
#include "menucaption.h"

QString menuCaption(const QString &plainText)
{
    QString caption = plainText;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}
