#include "toolbaricons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

static void initCommandIcons() { Q_INIT_RESOURCE(icons); }

namespace {
// Where a toolbar image's picture comes from: our drawing (":/icons/<drawing>.svg") when
// drawing is set, the theme's icon with a drawn badge behind it otherwise.
struct ImageIcon {
    const char *image;
    const char *drawing;
    const char *themeName;
    const char *fallbackLabel;
};

constexpr ImageIcon Icons[] = {
    {"Image8", nullptr, "document-open", "Op"},
    {"Image9", nullptr, "document-save", "Sv"},
    {"Image10", nullptr, "window-new", "Nw"},
    {"Image15", nullptr, "edit-cut", "Ct"},
    {"Image16", nullptr, "edit-copy", "Cp"},
    {"Image17", nullptr, "edit-paste", "Ps"},
    {"Image13", nullptr, "view-list-details", "Cb"},
    {"Image14", nullptr, "edit-find", "Fd"},
    {"Image1", "scratchpad", nullptr, nullptr},
    {"Image19", nullptr, "tools-wizard", "Wz"},
    {"Image12", "sub-library", nullptr, nullptr},
    {"Image24", nullptr, "text-html", "Ht"},
    {"Image20", nullptr, "package-x-generic", "Bd"},
    {"Image25", "highlight-sub", nullptr, nullptr},
    {"Image26", "goto-line", nullptr, nullptr},
    {"Image4", "check-syntax-selection", nullptr, nullptr},
    {"Image3", "check-syntax", nullptr, nullptr},
    {"Image7", "debug", nullptr, nullptr},
    {"Image27", "debug-selection", nullptr, nullptr},
    {"Image2", "run", nullptr, nullptr},
    {"Image6", "run-switches", nullptr, nullptr},
    {"Image22", "run-selection", nullptr, nullptr},
    {"Image23", "run-selection-switches", nullptr, nullptr},
    {"Image21", "run-to-cursor", nullptr, nullptr},
    {"Image28", "run-to-cursor-switches", nullptr, nullptr},
    {"Image5", nullptr, "window-close", "X"},
    {"Image11", nullptr, "help-contents", "?"},
};

QIcon drawnBadge(const QString &label)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.fillPath(badge, QColor(0x3b, 0x6e, 0xa8));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, label);
    return QIcon(pixmap);
}
} // namespace

QIcon commandIcon(const QString &imageName)
{
    for (const ImageIcon &entry : Icons) {
        if (imageName != QLatin1String(entry.image))
            continue;
        if (!entry.drawing)
            return toolbarIcon(QLatin1String(entry.themeName), QString::fromUtf8(entry.fallbackLabel));
        initCommandIcons();
        return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.drawing)));
    }
    return {};
}

QIcon toolbarIcon(const QString &themeName, const QString &fallbackLabel)
{
    const QIcon themed = QIcon::fromTheme(themeName);
    return themed.isNull() ? drawnBadge(fallbackLabel) : themed;
}

void chooseFallbackIconTheme()
{
    // Searched in order of preference; the first installed one backs up the desktop's theme.
    static const char *const candidates[] = {"breeze", "oxygen", "Tango", "Adwaita"};
    for (const char *candidate : candidates) {
        for (const QString &base : QIcon::themeSearchPaths()) {
            if (QFileInfo::exists(base + QLatin1Char('/') + QLatin1String(candidate) + QLatin1String("/index.theme"))) {
                QIcon::setFallbackThemeName(QLatin1String(candidate));
                if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
                    QIcon::setThemeName(QLatin1String(candidate));
                return;
            }
        }
    }
}
