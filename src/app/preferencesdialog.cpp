/*
 * Builds a non-modal preferences dialog whose controls edit a PreferencesState while the user
 * works. stateBox and stateLine bind a check box or line edit to one state member and record the
 * binding, so showState can copy the state back into every bound control. m_showingState stops
 * those copies from writing back. The combo boxes and Use Color have their own handlers, and Use
 * Color goes through setUseColor and then redraws the whole state. Save writes the state to the
 * settings and accepts, Cancel rejects, and leaving emits saved or cancelled from the result.
 */
#include "preferencesdialog.h"

#include "preferencesstate.h"
#include "settings/settings.h"
#include "platform/twips.h"

#include "platform/commandline.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The dialog's size in twips, turned into pixels for this window in the constructor.
constexpr double WidthTwips = 5760;
constexpr double HeightTwips = 3210;
constexpr int FontSizes = 8; // "8" to "15"

QLabel *namedLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter in a text box must not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}
} // namespace

PreferencesDialog::PreferencesDialog(PreferencesState &state, const Settings &settings, Prompts &prompts,
                                     Launcher &launcher, const QString &programFolder, QWidget *parent)
    : LeaveOnceDialog(parent), m_state(state), m_settings(settings), m_prompts(prompts), m_launcher(launcher),
      m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmPrefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Deleted on close. The state is only referenced, never owned.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    centreWhenFirstShown(this);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    // Each tab builder creates its controls and binds them to m_state before showState fills them.
    tabs->addTab(startupTab(), QStringLiteral("Startup"));
    tabs->addTab(editorTab(), QStringLiteral("Editor"));
    tabs->addTab(shortcutTab(), QStringLiteral("Shortcut Keys"));
    tabs->addTab(launchTab(), QStringLiteral("Launch"));

    // Part of the state, never shown: the user can neither see nor click it.
    m_clrCode = stateBox(this, "ClrCode", QStringLiteral("Don't Color Code On File Open"),
                         &PreferencesState::dontColourOnOpen);
    m_clrCode->hide();

    QPushButton *cancel = namedButton(this, "Command3", QStringLiteral("Cancel"));
    QPushButton *saveButton = namedButton(this, "Command2", QStringLiteral("Save"));
    // Save takes the spare width of the button row, while Cancel keeps its natural size.
    saveButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(saveButton, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &PreferencesDialog::save);

    // Must run after all four tabs are built, because it sets the combo boxes and colour controls
    // those tabs create.
    showState();
    resize(twipsToPixels(this, WidthTwips, HeightTwips));
    focusWhenShown(this, tabs);
}

QCheckBox *PreferencesDialog::stateBox(QWidget *parent, const char *name, const QString &caption,
                                       bool PreferencesState::*member)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    // Recorded so that showState can tick the box from m_state.*member.
    m_boxes.push_back({box, member});
    // For example, ticking "Enable" sets m_state.autoTab to true at once, while showState ticking
    // the same box writes nothing.
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
        if (!m_showingState)
            m_state.*member = on;
    });
    return box;
}

QLineEdit *PreferencesDialog::stateLine(QWidget *parent, const char *name, QString *field)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    m_lines.push_back({line, field});
    // field points into m_state, so every keystroke updates the state, and showState's own setText
    // is ignored.
    connect(line, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        if (!m_showingState)
            *field = text;
    });
    return line;
}

QWidget *PreferencesDialog::startupTab()
{
    auto *page = new QWidget;

    auto *load = new QGroupBox(QStringLiteral("Load On Startup:"), page);
    load->setObjectName(QStringLiteral("Frame1"));
    auto *loadGrid = new QGridLayout(load);
    loadGrid->setVerticalSpacing(2);
    loadGrid->addWidget(stateBox(load, "ShowDialog", QStringLiteral("Show Startup Dialog"),
                                 &PreferencesState::startupDialog), 0, 0);
    loadGrid->addWidget(stateBox(load, "chkLoadTipsAtStartup", QStringLiteral("Show Tips At Startup"),
                                 &PreferencesState::loadTipsAtStartup), 0, 1);
    loadGrid->addWidget(stateBox(load, "chkfiltool", QStringLiteral("File Toolbox on startup"),
                                 &PreferencesState::fileToolbox), 1, 0);
    loadGrid->addWidget(stateBox(load, "EnClip", QStringLiteral("Load Enhanced Clipboard"),
                                 &PreferencesState::enhancedClipboard), 1, 1);
    loadGrid->addWidget(stateBox(load, "ShowToolbar", QStringLiteral("Show Toolbar on Startup"),
                                 &PreferencesState::showToolbar), 2, 0);
    loadGrid->addWidget(stateBox(load, "chkprotool", QStringLiteral("Program Toolbox on startup"),
                                 &PreferencesState::programToolbox), 2, 1);

    auto *recent = new QGroupBox(QStringLiteral("Recent Files"), page);
    recent->setObjectName(QStringLiteral("Frame6"));
    auto *recentLayout = new QHBoxLayout(recent);
    QLineEdit *recentFiles = stateLine(recent, "Rfiles", &m_state.recentFiles);
    // Caps the box at about seven digits in the current font.
    recentFiles->setMaximumWidth(recentFiles->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    recentLayout->addWidget(recentFiles);
    recentLayout->addStretch(1);

    m_defFont = new QComboBox(page);
    m_defFont->setObjectName(QStringLiteral("DefFont"));
    m_defFont->setEditable(false);
    // Index i stands for 8 + i points, so index 0 is "8" and index 7 is "15". The state holds the
    // index, not the points.
    for (int points = 8; points < 8 + FontSizes; ++points)
        m_defFont->addItem(QString::number(points));
    // index is -1 only when the list is empty or has no current item, and then the state is left
    // as it was.
    connect(m_defFont, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showingState && index >= 0)
            m_state.startupFontIndex = index;
    });
    QLabel *fontLabel = namedLabel(page, QStringLiteral("Label6"), QStringLiteral("Startup Font Size"));
    fontLabel->setBuddy(m_defFont);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(recent, 1);
    bottom->addSpacing(12);
    bottom->addWidget(fontLabel);
    bottom->addWidget(m_defFont);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(load);
    layout->addLayout(bottom);
    layout->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::editorTab()
{
    auto *page = new QWidget;

    auto *colour = new QGroupBox(QStringLiteral("Color Coding"), page);
    colour->setObjectName(QStringLiteral("Frame3"));
    // Not bound through stateBox: its toggles go to useColorClicked, which calls setUseColor and
    // then redraws.
    m_useColor = new QCheckBox(QStringLiteral("Use Color Coding Features"), colour);
    m_useColor->setObjectName(QStringLiteral("UseColor"));
    connect(m_useColor, &QCheckBox::toggled, this, &PreferencesDialog::useColorClicked);
    m_clrEdit = stateBox(colour, "clrEdit", QStringLiteral("Color Code During Edit"),
                         &PreferencesState::colourDuringEdit);
    m_defColors = namedButton(colour, "DefColors", QStringLiteral("Define Colors"));
    // Forwarded as a signal, which the preferences opener connects to the colour window.
    connect(m_defColors, &QPushButton::clicked, this, &PreferencesDialog::defineColoursRequested);
    auto *colourLayout = new QVBoxLayout(colour);
    colourLayout->setSpacing(4);
    colourLayout->addWidget(m_useColor);
    colourLayout->addWidget(m_clrEdit);
    colourLayout->addWidget(m_defColors, 0, Qt::AlignLeft);
    colourLayout->addStretch(1);

    auto *indent = new QGroupBox(QStringLiteral("Auto-Indent/Tab"), page);
    indent->setObjectName(QStringLiteral("Frame2"));
    auto *indentLayout = new QVBoxLayout(indent);
    indentLayout->setSpacing(4);
    indentLayout->addWidget(stateBox(indent, "autotab", QStringLiteral("Enable"), &PreferencesState::autoTab));
    indentLayout->addWidget(stateBox(indent, "chkbkspc", QStringLiteral("Backspace Escapes AutoTab"),
                                     &PreferencesState::backspaceEscapes));
    indentLayout->addStretch(1);

    auto *perl = new QGroupBox(QStringLiteral("Perl"), page);
    perl->setObjectName(QStringLiteral("framePerl"));
    auto *perlLayout = new QVBoxLayout(perl);
    perlLayout->setSpacing(4);
    perlLayout->addWidget(stateBox(perl, "chkCheckTyping", QStringLiteral("Check syntax while typing"),
                                   &PreferencesState::checkWhileTyping));
    QLabel *trust = namedLabel(perl, QStringLiteral("lblCheckTyping"),
                               QStringLiteral("perl -c runs the script's BEGIN blocks and use statements: "
                                              "turn this on only for scripts you trust."));
    trust->setWordWrap(true);
    perlLayout->addWidget(trust);
    m_critiqueSeverity = new QComboBox(perl);
    m_critiqueSeverity->setObjectName(QStringLiteral("cboCritiqueSeverity"));
    m_critiqueSeverity->setEditable(false);
    // Listed from 5 down to 1, so the list's position is 5 - severity.
    for (const char *item : {"5 gentle", "4 stern", "3 harsh", "2 cruel", "1 brutal"})
        m_critiqueSeverity->addItem(QLatin1String(item));
    connect(m_critiqueSeverity, &QComboBox::currentIndexChanged, this, [this](int index) {
        // For example, index 0 ("5 gentle") stores 5 and index 4 ("1 brutal") stores 1.
        if (!m_showingState && index >= 0)
            m_state.critiqueSeverity = 5 - index;
    });
    QLabel *severityLabel = namedLabel(perl, QStringLiteral("lblCritiqueSeverity"), QStringLiteral("Critique severity"));
    severityLabel->setBuddy(m_critiqueSeverity);
    auto *severityRow = new QHBoxLayout;
    severityRow->addWidget(severityLabel);
    severityRow->addWidget(m_critiqueSeverity);
    severityRow->addStretch(1);
    perlLayout->addLayout(severityRow);

    QPushButton *associateButton = namedButton(page, "Command1", QStringLiteral("Associate Filenames"));
    connect(associateButton, &QPushButton::clicked, this, &PreferencesDialog::associate);

    auto *frames = new QHBoxLayout;
    frames->addWidget(colour, 1);
    frames->addWidget(indent, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(frames);
    layout->addWidget(perl);
    layout->addWidget(associateButton, 0, Qt::AlignRight);
    layout->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::shortcutTab()
{
    auto *page = new QWidget;
    QLabel *intro = namedLabel(page, QStringLiteral("Label2"),
                               QStringLiteral("You can set up to 5 user defined shortcut keys to phrases or "
                                              "statements you use frequently."));
    intro->setWordWrap(true);

    static const char *const keysText[] = {"Crtl+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+F4", "Ctrl+F5"};
    static const char *const boxNames[] = {"sc1", "sc2", "sc3", "sc4", "sc5"};
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    for (int i = 0; i < 5; ++i) {
        // Row i edits m_state.phrases[i], so the array needs at least five entries.
        QLineEdit *phrase = stateLine(page, boxNames[i], &m_state.phrases[i]);
        QLabel *key = namedLabel(page, QStringLiteral("Label1(%1)").arg(i), QLatin1String(keysText[i]));
        key->setBuddy(phrase);
        grid->addWidget(key, i, 0);
        grid->addWidget(phrase, i, 1);
    }
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(6);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::launchTab()
{
    auto *page = new QWidget;
    static const char *const labelNames[] = {"Label3", "Label4", "Label5", "Label7", "Label8"};
    static const char *const boxNames[] = {"lch1", "lch2", "lch3", "lch4", "lch5"};
    static const char *const browseNames[] = {"Command4", "Command5", "Command6", "Command7", "Command8"};
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    for (int i = 0; i < 5; ++i) {
        // Kept in m_launchBoxes so that browse can write a chosen path into row i.
        m_launchBoxes[i] = stateLine(page, boxNames[i], &m_state.launches[i]);
        // Every row reads "Shift+Ctrl+F1", as the program always showed it.
        QLabel *key = namedLabel(page, QLatin1String(labelNames[i]), QStringLiteral("Shift+Ctrl+F1"));
        key->setBuddy(m_launchBoxes[i]);
        QPushButton *browseButton = namedButton(page, browseNames[i], QStringLiteral("Browse"));
        // i is captured by value, so each Browse button fills its own row.
        connect(browseButton, &QPushButton::clicked, this, [this, i] { browse(i); });
        grid->addWidget(key, i, 0);
        grid->addWidget(m_launchBoxes[i], i, 1);
        grid->addWidget(browseButton, i, 2);
    }
    grid->setColumnStretch(1, 1);
    // The stretch in row 5 keeps the five rows packed at the top.
    grid->setRowStretch(5, 1);
    return page;
}

void PreferencesDialog::showState()
{
    // Every handler checks this flag, so the controls set below do not write back into the state
    // they are read from.
    m_showingState = true;
    for (const BoundBox &bound : m_boxes)
        bound.box->setChecked(m_state.*bound.member);
    for (const BoundLine &bound : m_lines) {
        // Text is set only when it differs, because setText moves the caret to the end and clears
        // the box's undo history.
        if (bound.line->text() != *bound.field)
            bound.line->setText(*bound.field);
    }
    m_useColor->setChecked(m_state.useColor);
    // Clamped to the eight items: a stored 12 shows as index 7 ("15") and a negative value as "8".
    m_defFont->setCurrentIndex(qBound(0, m_state.startupFontIndex, FontSizes - 1));
    // Severity is clamped to 1..5 and then mapped to 5 - severity, so a stored 0 shows "1 brutal"
    // at index 4 and a stored 3 shows "3 harsh" at index 2.
    m_critiqueSeverity->setCurrentIndex(5 - qBound(1, m_state.critiqueSeverity, 5));
    const bool colourOptions = m_state.colourOptionsEnabled();
    // The three colour options are enabled together from one reading of colourOptionsEnabled.
    m_clrCode->setEnabled(colourOptions);
    m_clrEdit->setEnabled(colourOptions);
    m_defColors->setEnabled(colourOptions);
    m_showingState = false;
}

void PreferencesDialog::useColorClicked(bool on)
{
    // showState's setChecked also emits toggled. Without this return, that would call setUseColor
    // and redraw again.
    if (m_showingState)
        return;
    m_state.setUseColor(on);
    // Redraws every control from the changed state, which also updates which colour options are
    // enabled.
    showState();
}

void PreferencesDialog::save()
{
    // The state is written first and shown again, and only then does accept close the dialog.
    m_state.save(m_settings);
    showState();
    accept();
}

void PreferencesDialog::associate()
{
    // The utility is expected as associate inside the program folder, and no extension is added.
    const QString program = QDir(m_programFolder).filePath(QStringLiteral("associate"));
    // The path is quoted as one argument, so a program folder with blanks still starts.
    const LaunchResult started = m_launcher.start(quoteArgument(program), WindowState::NormalFocus);
    if (started.ok)
        return;
    // On failure, the message carries both the path tried and the launcher's reason.
    Prompts::Message failure;
    failure.text = QStringLiteral("The file association utility could not be started:\n") + program
                   + QStringLiteral("\n\n") + started.reason;
    failure.title = QStringLiteral("Velmora Editor");
    failure.icon = Prompts::Icon::Critical;
    failure.buttons = QMessageBox::Ok;
    m_prompts.message(failure);
}

void PreferencesDialog::browse(int index)
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Open");
    // Cancelling empties the box: the program has always done so. The box holds a command
    // line, so a path with blanks is quoted to stay one word.
    const std::optional<QString> chosen = m_prompts.openFile(request);
    // setText fires textChanged, so the launch entry in the state follows the box.
    m_launchBoxes[index]->setText(chosen ? quoteArgument(*chosen) : QString());
}

void PreferencesDialog::leaving(int result)
{
    // Any result other than Accepted counts as cancelled, including Cancel's reject.
    if (result == QDialog::Accepted)
        emit saved();
    else
        emit cancelled();
}

