/*
 * Builds the non-modal Goto Line tool window: a label, a text field and two buttons placed in
 * twips on a fixed-size window, with the field taking focus when the window is shown. The Goto
 * Line button only emits goToClicked, and its handler reads typedNumber().
 */
#include "gotowindow.h"

#include "platform/fitting.h"
#include "platform/twips.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr double WidthTwips = 3120;
constexpr double HeightTwips = 1260;
constexpr double MarginTwips = 120;
constexpr double ButtonWidthTwips = 1215;
constexpr double ButtonHeightTwips = 375;
} // namespace

GotoWindow::GotoWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Goto Line #"));
    setModal(false);
    centreWhenFirstShown(this);

    // Horizontal and vertical twips are converted separately against this window.
    auto x = [this](double twips) { return twipsToPixelsX(this, twips); };
    auto y = [this](double twips) { return twipsToPixelsY(this, twips); };

    auto *label = new QLabel(QStringLiteral("Goto Line #?"), this);
    // Label, field and buttons stack downward: the field ends at 390 + 315 = 705 and the buttons
    // at 795 + 375 = 1170, 90 twips above the 1260-twip bottom.
    label->setGeometry(x(MarginTwips), y(90), x(WidthTwips - 2 * MarginTwips), y(255));
    m_lineToGo = new QLineEdit(this);
    m_lineToGo->setObjectName(QStringLiteral("Linetogo"));
    m_lineToGo->setGeometry(x(MarginTwips), y(390), x(WidthTwips - 2 * MarginTwips), y(315));
    label->setBuddy(m_lineToGo);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    cancel->setGeometry(x(MarginTwips), y(795), x(ButtonWidthTwips), y(ButtonHeightTwips));
    auto *goTo = new QPushButton(QStringLiteral("Goto Line"), this);
    goTo->setObjectName(QStringLiteral("Command2"));
    // Right-aligned at 3120 − 120 − 1215 = 1785 twips, mirroring Cancel's 120-twip left margin.
    goTo->setGeometry(x(WidthTwips - MarginTwips - ButtonWidthTwips), y(795), x(ButtonWidthTwips),
                      y(ButtonHeightTwips));
    // Enter presses "Goto Line" unless the focus is on Cancel.
    goTo->setDefault(true);

    // Escape reaches QDialog::reject, which hides the window like Cancel.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(goTo, &QPushButton::clicked, this, &GotoWindow::goToClicked);

    setFixedSize(fitChildrenToContents(this, twipsToPixels(this, WidthTwips, HeightTwips)));
    focusWhenShown(this, m_lineToGo);
}

QString GotoWindow::typedNumber() const
{
    // The raw text, untrimmed and unchecked; SearchCommands::goToLine parses it through
    // lineIndexFromTyped.
    return m_lineToGo->text();
}

