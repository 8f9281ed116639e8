/*
 * Makes a bold italic sans font at the given point size, the families tried in the listed order.
 */
#include "draxiltitle.h"

#include <QFontDatabase>
#include <QStringList>

QFont draxilTitleFont(qreal points)
{
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(true);
    return font;
}
