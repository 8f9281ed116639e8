/*
 * Builds the main window with two tabs, each a text box above its buttons, and passes each edit
 * and button press to the enhancer. After a button changes the enhancer's texts, showTexts copies
 * both back into the boxes. Either Close button or the window manager's close runs the enhancer's
 * close and then emits closed; the window itself is not hidden here.
 */
#include "clipboardwindow.h"

#include "accessories/clipboardtextbox.h"
#include "clipboardenhancer.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    result->setAutoDefault(false);
    return result;
}

ClipboardTextBox *textBox(QWidget *parent, const char *name)
{
    auto *box = new ClipboardTextBox(QLatin1String(name), parent);
    // Tab leaves the box, so the buttons can be reached from the keyboard.
    box->editor()->setTabChangesFocus(true);
    return box;
}

// One tab: a frame holding the text box above a row of buttons.
QWidget *page(const QString &frameCaption, ClipboardTextBox *box, const QList<QPushButton *> &buttons)
{
    // The tab is created without a parent; addTab gives it one.
    auto *tab = new QWidget;
    auto *frame = new QGroupBox(frameCaption, tab);
    auto *grid = new QGridLayout(frame);
    // Box and buttons, made with the window as parent, are moved into the frame; the box spans
    // every button column, four on the primary tab and three on the alternate one.
    box->setParent(frame);
    grid->addWidget(box, 0, 0, 1, int(buttons.size()));
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setParent(frame);
        grid->addWidget(buttons[i], 1, i);
    }
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    return tab;
}

} // namespace

// Only the title hint follows the customize hint, so the title bar shows without the usual window
// buttons.
ClipboardWindow::ClipboardWindow(ClipboardEnhancer &enhancer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_enhancer(enhancer)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Clipboard Manager"));

    m_primary = textBox(this, "Clipp");
    m_alternate = textBox(this, "ClipReserve");
    QPushButton *toAlternate = button(this, "Command3", QStringLiteral("Copy To Alternate Clipboard"));
    QPushButton *clearPrimary = button(this, "Command5", QStringLiteral("Clear"));
    QPushButton *closePrimary = button(this, "Command1", QStringLiteral("Close"));
    QPushButton *refresh = button(this, "Command7", QStringLiteral("Refresh"));
    QPushButton *toPrimary = button(this, "Command2", QStringLiteral("Copy To Primary Clipboard"));
    QPushButton *clearAlternate = button(this, "Command4", QStringLiteral("Clear"));
    QPushButton *closeAlternate = button(this, "Command14", QStringLiteral("Close"));
    QPushButton *save = button(this, "Command6", QStringLiteral("Save Clipboard"));
    save->setEnabled(false);
    m_options = button(this, "cmdOptions", QStringLiteral("Options..."));
    // Stays hidden until offerOptions is called.
    m_options->hide();

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(page(QStringLiteral("Primary Clipboard"), m_primary, {toAlternate, clearPrimary, closePrimary, refresh}),
                 QStringLiteral("Primary Clipboard"));
    // The ampersand gives the alternate tab the Alt+A shortcut.
    tabs->addTab(page(QStringLiteral("Alternate Clipboard"), m_alternate, {toPrimary, clearAlternate, closeAlternate}),
                 QStringLiteral("&Alternate Clipboard"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_options);
    bottom->addStretch();
    bottom->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
    resize(480, 320);
    // The size is fixed at no less than 480 by 320 and grows to the layout's hint where it is
    // larger: a hint of 500 by 300 gives 500 by 320.
    setFixedSize(sizeHint().expandedTo(QSize(480, 320)));
    centreWhenFirstShown(this);
    keepOnScreen(this);
    focusWhenShown(this, m_primary->editor());

    // Typed edits only update the enhancer; the boxes are rewritten from it only after button
    // actions.
    connect(m_primary, &ClipboardTextBox::edited, this, [this](const QString &text) { m_enhancer.editPrimary(text); });
    connect(m_alternate, &ClipboardTextBox::edited, this,
            [this](const QString &text) { m_enhancer.editAlternate(text); });
    // Each button changes the enhancer first, then showTexts rewrites both boxes from its texts.
    connect(toAlternate, &QPushButton::clicked, this, [this] { m_enhancer.copyToAlternate(); showTexts(); });
    connect(toPrimary, &QPushButton::clicked, this, [this] { m_enhancer.copyToPrimary(); showTexts(); });
    connect(clearPrimary, &QPushButton::clicked, this, [this] { m_enhancer.clearPrimary(); showTexts(); });
    connect(clearAlternate, &QPushButton::clicked, this, [this] { m_enhancer.clearAlternate(); showTexts(); });
    // Refresh rereads the system clipboard and clears the edited flag, so a change typed before it
    // is no longer written back on close.
    connect(refresh, &QPushButton::clicked, this, [this] { m_enhancer.loadPrimary(); showTexts(); });
    connect(closePrimary, &QPushButton::clicked, this, &ClipboardWindow::closeWindow);
    connect(closeAlternate, &QPushButton::clicked, this, &ClipboardWindow::closeWindow);
    connect(m_options, &QPushButton::clicked, this, &ClipboardWindow::optionsRequested);
}

void ClipboardWindow::showTexts()
{
    m_primary->setText(m_enhancer.primary());
    m_alternate->setText(m_enhancer.alternate());
}

void ClipboardWindow::offerOptions()
{
    m_options->show();
}

void ClipboardWindow::closeEvent(QCloseEvent *event)
{
    // The window manager's close does what "Close" does; the program keeps running in the tray.
    event->ignore();
    closeWindow();
}

void ClipboardWindow::closeWindow()
{
    // The clipboard is already written when closed is emitted, so its receivers see the new text.
    m_enhancer.close();
    emit closed();
}
