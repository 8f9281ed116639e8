/*
 * Shows the launcher's title window, laid out in twips, and then starts the editor once. A 1 ms
 * timer and a mouse release on any of the three labels both call startEditor, and m_started lets
 * only the first call act. finished reports whether the launcher could start the editor, after a
 * warning names the editor when it could not.
 */
#include "titlewindow.h"

#include "editorcommand.h"
#include "htmlconv/draxiltitle.h"
#include "platform/fitting.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {
// The labels are stacked in this area at full width: the title fills 0 to 840 twips, the version
// 840 to 1110 and the notice 1110 to 1380, which leaves 90 twips below.
constexpr double WidthTwips = 5280;
constexpr double HeightTwips = 1470;
const QString Caption = QStringLiteral("DRAXIL For Windows");

QLabel *label(QWidget *parent, const char *name, const QString &text, double top, double height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(QRect(twipsToPixelPoint(l, 0, top), twipsToPixels(l, WidthTwips, height)));
    return l;
}
} // namespace

TitleWindow::TitleWindow(Launcher &launcher, Prompts &prompts, QString launcherFolder, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_launcher(launcher), m_prompts(prompts), m_launcherFolder(std::move(launcherFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);

    QLabel *title = label(this, "Label1", QStringLiteral("DRAXIL 32"), 0, 840);
    title->setFont(draxilTitleFont(36));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    title->setPalette(palette);
    QLabel *version = label(this, "Label3", QStringLiteral("Version 1.60VMR"), 840, 270);
    QLabel *notice = label(this, "Label2", QStringLiteral("Starting the HTML converter..."), 1110, 270);
    for (QLabel *l : {title, version, notice})
        l->installEventFilter(this);

    setFixedSize(fitChildrenToContents(this, twipsToPixels(this, WidthTwips, HeightTwips)));
    // Centring happens after the size is fixed, because rect() must already hold the final size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    // The first tick comes once the event loop runs, so the window can show first. The timer is
    // never stopped: later ticks reach startEditor and return at once.
    timer->setInterval(1);
    connect(timer, &QTimer::timeout, this, &TitleWindow::startEditor);
    timer->start();
}

void TitleWindow::startEditor()
{
    if (m_started)
        return;
    // The flag is set before the launch, so any later tick or click does nothing, even one handled
    // before this call returns.
    m_started = true;
    const LaunchResult started = m_launcher.start(editorCommandLine(m_launcherFolder), WindowState::NormalFocus);
    if (!started.ok) {
        m_prompts.message({QStringLiteral("The HTML converter could not be started: the editor\n%1\nis missing or "
                                          "cannot be run.\n\n%2")
                               .arg(editorPath(m_launcherFolder), started.reason),
                           Caption, Prompts::Icon::Warning});
    }
    emit finished(started.ok);
}

bool TitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse release on a label starts the editor at once. The event still goes on to the
    // label.
    if (event->type() == QEvent::MouseButtonRelease)
        startEditor();
    return QWidget::eventFilter(watched, event);
}
