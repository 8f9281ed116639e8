/*
 * Builds the Tip of the Day dialog: a white sunken panel with a picture, a heading and a
 * word-wrapped, scrolling tip label, plus OK and Next Tip buttons and a show-at-startup check box.
 * The constructor loads the shared TipList from the given path and shows its current tip, or the
 * missing-file or unreadable-file message. Next Tip picks again from the same list, and each
 * toggle of the check box is written to the settings. The dialog deletes itself when closed, and
 * leaving it emits the argument-less finished signal.
 */
#include "tipwindow.h"

#include "settings/settings.h"
#include "tiplist.h"
#include "platform/twips.h"
#include "platform/windowfocus.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the registration is wrapped in a global
// function.
static void initPictures() { Q_INIT_RESOURCE(pictures); }

namespace {
constexpr double WidthTwips = 5415;
constexpr double HeightTwips = 3255;
constexpr int PictureSize = 40;

QPixmap tipPicture(const QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    // The pixmap is made in device pixels while the SVG is drawn in logical units, so the picture
    // stays sharp on high-DPI screens: at ratio 2 it is 80x80 pixels drawn as 40x40.
    QPixmap pixmap(QSize(PictureSize, PictureSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pictures/tip.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, PictureSize, PictureSize));
    return pixmap;
}

void makeWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    // Without auto-fill the widget would not paint the white Window colour behind its children.
    widget->setAutoFillBackground(true);
}
} // namespace

TipWindow::TipWindow(const Settings &settings, TipList &tips, const QString &tipFilePath, QWidget *parent)
    : LeaveOnceDialog(parent), m_settings(settings), m_tips(tips)
{
    initPictures();
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    makeWhite(panel);

    auto *picture = new QLabel(panel);
    picture->setPixmap(tipPicture(this));
    picture->setFixedSize(PictureSize, PictureSize);

    auto *heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);

    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    // Plain text shows a tip containing markup literally.
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeWhite(m_tipText);
    // A tip longer than the panel scrolls instead of being cut off.
    auto *tipScroller = new QScrollArea(panel);
    tipScroller->setFrameShape(QFrame::NoFrame);
    tipScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable widget follows the viewport's width, so the label wraps instead of scrolling
    // sideways.
    tipScroller->setWidgetResizable(true);
    tipScroller->setWidget(m_tipText);
    // The viewport is whitened too, otherwise the area below a short tip would show the default
    // background.
    makeWhite(tipScroller->viewport());

    auto *panelLayout = new QGridLayout(panel);
    panelLayout->setContentsMargins(10, 10, 10, 10);
    panelLayout->setHorizontalSpacing(10);
    panelLayout->addWidget(picture, 0, 0);
    panelLayout->addWidget(heading, 0, 1, Qt::AlignVCenter);
    panelLayout->addWidget(tipScroller, 1, 0, 1, 2);
    panelLayout->setRowStretch(1, 1);
    panelLayout->setColumnStretch(1, 1);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *next = new QPushButton(QStringLiteral("&Next Tip"), this);
    next->setObjectName(QStringLiteral("cmdNextTip"));
    // Next Tip is not an auto-default button, so Enter still triggers OK while it has focus.
    next->setAutoDefault(false);

    m_showAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(next);
    buttons->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addWidget(panel, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_showAtStartup, 1, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(next, &QPushButton::clicked, this, &TipWindow::nextTip);
    // Every change of the box is stored at once, the one made here included.
    connect(m_showAtStartup, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.writeFlag(keys::ShowTipsAtStartup, on); });
    // A new check box starts unchecked, so this change fires toggled and writes true.
    m_showAtStartup->setChecked(true);

    // A successful load shows a tip; a failure with no load error means there is no file; any
    // other failure shows the reason with the path.
    if (m_tips.load(tipFilePath))
        showCurrentTip();
    else if (m_tips.loadError().isEmpty())
        m_tipText->setText(displayText(TipList::missingFileMessage()));
    else
        m_tipText->setText(displayText(TipList::unreadableFileMessage(tipFilePath, m_tips.loadError())));

    // The size comes from fixed twips; the window is then centred on the primary screen, and stays
    // where it is when there is none.
    resize(twipsToPixels(this, WidthTwips, HeightTwips));
    focusWhenShown(this, ok);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

QString TipWindow::displayText(const QString &tip)
{
    QString text = tip;
    // CR LF must be replaced before lone CRs: the other order would make "a\r\nb" into "a\n\nb"
    // instead of "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void TipWindow::showCurrentTip()
{
    // With no tips the message already shown stays.
    if (!m_tips.isEmpty())
        m_tipText->setText(displayText(m_tips.currentTip()));
}

void TipWindow::nextTip()
{
    m_tips.pick();
    showCurrentTip();
}

// The result code is ignored: every way of leaving ends in the argument-less finished signal.
void TipWindow::leaving(int)
{
    emit finished();
}
