/*
 * Maps commands to icons through a table that gives each command either a bundled SVG or a theme
 * icon name with a short badge label. commandIcon builds a command's icon from its table row and
 * caches it for the current theme pair. toolbarIcon falls back to a drawn badge when the theme
 * lacks the icon. chooseFallbackIconTheme picks the first installed theme from its list as the
 * fallback.
 */
#include "toolbaricons.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

static void initCommandIcons() { Q_INIT_RESOURCE(icons); }

namespace {
// Where a command's picture comes from: our drawing (":/icons/<drawing>.svg") when drawing is
// set, the theme's icon with a drawn badge behind it otherwise. The palettes' own variants of a
// command look like the command they vary.
struct CommandPicture {
    Command command;
    const char *drawing;
    const char *themeName;
    const char *fallbackLabel;
};

// A command missing from the table gets a null icon; when a command is listed twice, only its
// first row is used.
constexpr CommandPicture Pictures[] = {
    {Command::Open, nullptr, "document-open", "Op"},
    {Command::PaletteOpen, nullptr, "document-open", "Op"},
    {Command::SaveAndConfirm, nullptr, "document-save", "Sv"},
    {Command::PaletteSave, nullptr, "document-save", "Sv"},
    {Command::New, nullptr, "window-new", "Nw"},
    {Command::Cut, nullptr, "edit-cut", "Ct"},
    {Command::Copy, nullptr, "edit-copy", "Cp"},
    {Command::Paste, nullptr, "edit-paste", "Ps"},
    {Command::ClipboardManager, nullptr, "view-list-details", "Cb"},
    {Command::Search, nullptr, "edit-find", "Fd"},
    {Command::Scratchpad, "scratchpad", nullptr, nullptr},
    {Command::CodeWizard, nullptr, "tools-wizard", "Wz"},
    {Command::SubLibrary, "sub-library", nullptr, nullptr},
    {Command::ImportHtml, nullptr, "text-html", "Ht"},
    {Command::LibraryBuilder, nullptr, "package-x-generic", "Bd"},
    {Command::HighlightSub, "highlight-sub", nullptr, nullptr},
    {Command::HighlightSubQuietly, "highlight-sub", nullptr, nullptr},
    {Command::GotoLine, "goto-line", nullptr, nullptr},
    {Command::SyntaxSelected, "check-syntax-selection", nullptr, nullptr},
    {Command::SyntaxWhole, "check-syntax", nullptr, nullptr},
    {Command::DebugWhole, "debug", nullptr, nullptr},
    {Command::DebugSelected, "debug-selection", nullptr, nullptr},
    {Command::RunWhole, "run", nullptr, nullptr},
    {Command::RunWholeWithSwitches, "run-switches", nullptr, nullptr},
    {Command::RunSelected, "run-selection", nullptr, nullptr},
    {Command::RunSelectedWithSwitches, "run-selection-switches", nullptr, nullptr},
    {Command::RunToCursor, "run-to-cursor", nullptr, nullptr},
    {Command::RunToCursorWithSwitches, "run-to-cursor-switches", nullptr, nullptr},
    {Command::CloseToolbar, nullptr, "window-close", "X"},
    {Command::Help, nullptr, "help-contents", "?"},
    {Command::TidyScript, "tidy", nullptr, nullptr},
    {Command::CritiqueScript, "critique", nullptr, nullptr},
    {Command::PerlDocumentation, "perl-documentation", nullptr, nullptr},
};

QIcon drawnBadge(const QString &label)
{
    // The badge is 32x32 pixels: a 28-pixel square with corners rounded by 6 and a 2-pixel margin,
    // with the label centred in the same square.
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

QIcon commandIcon(Command command)
{
    // One icon per command and theme, shared by the toolbar image and the palette button, so a
    // picture drawn for one at a size serves the other.
    static QHash<QPair<QString, int>, QIcon> made;
    // The key includes the theme and the fallback theme names, such as "breeze/Adwaita", so a
    // theme change builds new icons instead of reusing old ones.
    const QPair<QString, int> key{QIcon::themeName() + QLatin1Char('/') + QIcon::fallbackThemeName(), int(command)};
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QIcon icon;
    for (const CommandPicture &entry : Pictures) {
        if (entry.command != command)
            continue;
        if (entry.drawing) {
            // The icon resources are registered only once an SVG is actually needed.
            initCommandIcons();
            icon = QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.drawing)));
        } else {
            icon = toolbarIcon(QLatin1String(entry.themeName), QString::fromUtf8(entry.fallbackLabel));
        }
        break;
    }
    // Null icons are cached too, so a command with no picture is looked up in the table only once
    // per theme.
    made.insert(key, icon);
    return icon;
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
            // A theme counts as installed when an index.theme file sits in its folder under one of
            // the search paths.
            if (QFileInfo::exists(base + QLatin1Char('/') + QLatin1String(candidate) + QLatin1String("/index.theme"))) {
                QIcon::setFallbackThemeName(QLatin1String(candidate));
                // The desktop's theme itself is replaced only when it is unnamed or is hicolor;
                // otherwise the candidate only backs it up.
                if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
                    QIcon::setThemeName(QLatin1String(candidate));
                // The search stops at the first theme found; when none is found, both theme names
                // stay as they were.
                return;
            }
        }
    }
}
