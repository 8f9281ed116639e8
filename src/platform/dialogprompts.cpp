#include "dialogprompts.h"

#include "fitting.h"
#include "windowplacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QPointer>
#include <QUrl>

namespace {
// The window a prompt is shown over: the one named, else the active one. Once the prompt has
// closed, that window is made active again: left alone, the window manager may hand the keys to
// another window (the main window instead of the Find window under "Phrase Not Found"), and
// Enter and Esc miss their window.
class PromptOwner {
public:
    explicit PromptOwner(QWidget *owner = nullptr) : m_window(owner ? owner->window() : QApplication::activeWindow()) {}
    ~PromptOwner()
    {
        if (m_window && m_window->isVisible())
            m_window->activateWindow();
    }
    PromptOwner(const PromptOwner &) = delete;
    PromptOwner &operator=(const PromptOwner &) = delete;

    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

QMessageBox::Icon toQt(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information: return QMessageBox::Information;
    case Prompts::Icon::Warning: return QMessageBox::Warning;
    case Prompts::Icon::Critical: return QMessageBox::Critical;
    case Prompts::Icon::Question: return QMessageBox::Question;
    case Prompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its text and buttons, so a short text would leave the title
// cut short in the title bar. A spacer across the box's grid keeps it as wide as the title
// needs (the box ignores a minimum width of its own).
void keepTitleVisible(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Large enough for the detail view's columns (name, size, type, date) to show whole, within most
// of the screen.
QSize roomyFileDialogSize(QSize hint, const QRect &screen)
{
    QSize size = hint.expandedTo(QSize(900, 560));
    if (screen.isValid())
        size = size.boundedTo(screen.size() * 0.9);
    return size;
}

std::optional<QString> runFileDialog(const Prompts::FileRequest &request, QFileDialog::AcceptMode mode)
{
    const PromptOwner owner(request.owner);
    QFileDialog dialog(owner.window(), request.title, request.initialDir);
    keepAboveOwner(&dialog);
    // Qt's own size leaves the detail view's Size and Date columns cut off.
    dialog.resize(roomyFileDialogSize(dialog.sizeHint(), availableScreenAreas().value(0)));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        // The descriptions are shown as they are; the patterns behind them follow Linux
        // naming, where "*.*" would hide every file without a dot.
        QStringList nameFilters;
        for (const Prompts::FileFilter &filter : request.filters) {
            QStringList patterns = filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (QString &pattern : patterns) {
                if (pattern == QLatin1String("*.*"))
                    pattern = QStringLiteral("*");
            }
            nameFilters << filter.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.value(request.selectedFilter));
    }
    if (!request.places.isEmpty()) {
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const QString &place : request.places)
            sidebar << QUrl::fromLocalFile(place);
        dialog.setSidebarUrls(sidebar);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

QMessageBox::StandardButton DialogPrompts::message(const Message &message)
{
    const PromptOwner owner(message.owner);
    QMessageBox box(toQt(message.icon), message.title, message.text, message.buttons, owner.window());
    box.setTextFormat(Qt::PlainText);
    keepAboveOwner(&box);
    keepTitleVisible(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> DialogPrompts::openFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::saveFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<QColor> DialogPrompts::colour(const QColor &initial)
{
    if (m_customColour.isValid())
        QColorDialog::setCustomColor(0, m_customColour);
    const PromptOwner owner;
    const QColor chosen = QColorDialog::getColor(initial, owner.window());
    if (!chosen.isValid())
        return std::nullopt;
    m_customColour = chosen;
    return chosen;
}

std::optional<QString> DialogPrompts::text(const QString &prompt, const QString &title, const QString &initial)
{
    bool ok = false;
    const PromptOwner owner;
    const QString answer = QInputDialog::getText(owner.window(), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}
