/*
 * Builds the non-modal Find tool window and lays it out in twips for one of three layouts. The
 * constructor creates every control once and wires both Cancel buttons to hide the window and the
 * three action buttons to its own signals. It ends with applyLayout(Initial), and each later
 * applyLayout call shows or hides the replace controls, moves the check boxes and fixes the
 * window's size. The getters only read the fields, so they return whatever text and options were
 * last left there.
 */
#include "findwindow.h"

#include "platform/fitting.h"
#include "platform/twips.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The button column ends at 4440 + 1215 = 5655, 105 twips inside this width, and the field column
// ends at 1320 + 2880 = 4200, 240 twips short of the buttons.
constexpr double WidthTwips = 5760;
constexpr double FieldLeftTwips = 1320;
constexpr double FieldWidthTwips = 2880;
constexpr double FieldHeightTwips = 315;
constexpr double ButtonLeftTwips = 4440;
constexpr double ButtonWidthTwips = 1215;
constexpr double ButtonHeightTwips = 375;
constexpr double CheckWidthTwips = 1800;
constexpr double CheckHeightTwips = 255;

// Per layout: whether the replace controls show, the top-left corners of the two check boxes, and
// the window height, all in twips.
struct Placement {
    bool replaceShown;
    double caseLeft, caseTop, entireLeft, entireTop, height;
};

// Initial puts the check boxes where Replace does but is 315 twips shorter (2025 against 2340).
// Find sets them side by side on row 600, where the replace field would be, and 120 + 1800 ends
// exactly at the second box's left of 1920.
Placement placementOf(FindWindow::Layout layout)
{
    switch (layout) {
    case FindWindow::Layout::Find:
        return {false, 120, 600, 1920, 600, 1380};
    case FindWindow::Layout::Replace:
        return {true, 360, 1080, 360, 1440, 2340};
    case FindWindow::Layout::Initial:
        break;
    }
    return {true, 360, 1080, 360, 1440, 2025};
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

FindWindow::FindWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Search/Find"));
    setModal(false);
    centreWhenFirstShown(this);

    m_findLabel = new QLabel(QStringLiteral("Find What:"), this);
    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("FindText"));
    m_findLabel->setBuddy(m_findText);

    m_rewithLabel = new QLabel(QStringLiteral("Replace with:"), this);
    m_rewith = new QLineEdit(this);
    m_rewith->setObjectName(QStringLiteral("Rewith"));
    m_rewithLabel->setBuddy(m_rewith);

    m_case = new QCheckBox(QStringLiteral("Match Case"), this);
    m_case->setObjectName(QStringLiteral("case"));
    m_entireFile = new QCheckBox(QStringLiteral("Search Entire File"), this);
    m_entireFile->setObjectName(QStringLiteral("EntFile"));

    m_findNext = button(this, "Command1", QStringLiteral("Find Next"));
    // Enter presses "Find Next" unless the focus is on another button.
    m_findNext->setDefault(true);
    m_cancelUnderFind = button(this, "Command2", QStringLiteral("Cancel"));
    m_replaceNext = button(this, "Replace", QStringLiteral("Replace Next"));
    m_replaceAll = button(this, "Command4", QStringLiteral("Replace All"));
    m_cancel = button(this, "Command3", QStringLiteral("Cancel"));
    // In the replace layouts "Replace Next" stands where the first Cancel is (see applyLayout).
    m_replaceNext->raise();

    // Escape reaches QDialog::reject, which hides the window like Command3.
    connect(m_cancelUnderFind, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_findNext, &QPushButton::clicked, this, &FindWindow::findNextClicked);
    connect(m_replaceNext, &QPushButton::clicked, this, &FindWindow::replaceNextClicked);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindWindow::replaceAllClicked);
    focusWhenShown(this, m_findText);

    // Runs after every control exists, since applyLayout touches them all.
    applyLayout(Layout::Initial);
}

QString FindWindow::phrase() const
{
    return m_findText->text();
}

QString FindWindow::replacement() const
{
    return m_rewith->text();
}

bool FindWindow::matchCase() const
{
    return m_case->isChecked();
}

bool FindWindow::entireFile() const
{
    return m_entireFile->isChecked();
}

void FindWindow::applyLayout(Layout layout)
{
    // Recorded first so currentLayout reports it; SearchCommands::openSearch passes no layout and
    // so keeps this one.
    m_layout = layout;
    const Placement place = placementOf(layout);
    for (QWidget *control : {static_cast<QWidget *>(m_replaceNext), static_cast<QWidget *>(m_replaceAll),
                             static_cast<QWidget *>(m_rewith), static_cast<QWidget *>(m_rewithLabel)})
        control->setVisible(place.replaceShown);
    // Covered by "Replace Next", the first Cancel would still take the focus on Tab, unseen, and
    // Space there would close the window.
    m_cancelUnderFind->setVisible(!place.replaceShown);

    auto setTwips = [this](QWidget *control, double left, double top, double width, double height) {
        control->setGeometry(QRect(twipsToPixelPoint(this, left, top), twipsToPixels(this, width, height)));
    };
    // Labels sit 30 twips lower than their fields and end at 120 + 1140 = 1260, 60 twips before
    // the field column.
    setTwips(m_findLabel, 120, 150, FieldLeftTwips - 180, FieldHeightTwips);
    setTwips(m_findText, FieldLeftTwips, 120, FieldWidthTwips, FieldHeightTwips);
    setTwips(m_rewithLabel, 120, 630, FieldLeftTwips - 180, FieldHeightTwips);
    setTwips(m_rewith, FieldLeftTwips, 600, FieldWidthTwips, FieldHeightTwips);
    setTwips(m_case, place.caseLeft, place.caseTop, CheckWidthTwips, CheckHeightTwips);
    setTwips(m_entireFile, place.entireLeft, place.entireTop, CheckWidthTwips, CheckHeightTwips);
    // One column, 480 twips apart; the first Cancel and Replace Next share top 600, and only one
    // of them is visible in each layout.
    const std::pair<QPushButton *, double> buttons[] = {
        {m_findNext, 120}, {m_cancelUnderFind, 600}, {m_replaceNext, 600}, {m_replaceAll, 1080}, {m_cancel, 1560}};
    for (const auto &[control, top] : buttons)
        setTwips(control, ButtonLeftTwips, top, ButtonWidthTwips, ButtonHeightTwips);

    // The twips size becomes pixels and goes through fitChildrenToContents before it is fixed, so
    // the window cannot be resized.
    setFixedSize(fitChildrenToContents(this, twipsToPixels(this, WidthTwips, place.height)));
}
