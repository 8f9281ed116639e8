/*
 * Builds the library builder: a fixed-size, dialog-style main window around one rich text control
 * in the system's fixed-pitch font. Its File and Edit menus run the two callbacks given to the
 * constructor. addLibrary assembles a module in that control. Exit only hides the window, so the
 * text survives until the window is destroyed.
 */
#include "libbuildwindow.h"

#include "document/richtextcontrol.h"
#include "librarymodule.h"
#include "platform/twips.h"
#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QFontDatabase>
#include <QMenuBar>

#include <limits>

namespace {
constexpr double WidthTwips = 9600;
constexpr double HeightTwips = 7200;
// Used as a caret position past the end of the text, which puts the caret at the end.
constexpr int End = std::numeric_limits<int>::max(); // a position past the end is the end
} // namespace

LibBuildWindow::LibBuildWindow(std::function<void()> openSubLibrary,
                               std::function<void(const QString &)> importIntoEditor, QWidget *parent)
    : QMainWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LibBuild"));
    setWindowTitle(QStringLiteral("Library/Module Builder"));
    m_text = new RichTextControl(this);
    m_text->setObjectName(QStringLiteral("LibPl"));
    m_text->setBaseFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(m_text);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *subLib = file->addAction(QStringLiteral("&Open Sub Library"));
    subLib->setObjectName(QStringLiteral("mnuSubLib"));
    // The callback is moved into the connection and runs each time Open Sub Library is chosen.
    connect(subLib, &QAction::triggered, this, std::move(openSubLibrary));
    QAction *exit = file->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // Exit hides instead of closing, keeping the text for the next showBuilder.
    connect(exit, &QAction::triggered, this, &QWidget::hide);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    QAction *import = edit->addAction(QStringLiteral("&Import Into Editor"));
    import->setObjectName(QStringLiteral("mnuImport"));
    // The callback gets the control's whole text, not only a selection.
    connect(import, &QAction::triggered, this, [this, importIntoEditor = std::move(importIntoEditor)] {
        importIntoEditor(m_text->text());
    });

    // The size is fixed from twips, converted to pixels for this window's screen.
    setFixedSize(twipsToPixels(this, WidthTwips, HeightTwips));
    centreWhenFirstShown(this);
}

void LibBuildWindow::showBuilder()
{
    showInFront(this);
}

void LibBuildWindow::addLibrary(const QString &routines)
{
    // Order matters: the routines go in first, while the caret is still where the user left it.
    // Moving to 0 for the header and to the end for the closing lines then wraps everything,
    // leaving the caret after the closing lines.
    m_text->setSelText(routines);
    m_text->setSelStart(0);
    m_text->setSelText(librarymodule::Header);
    m_text->setSelStart(End);
    m_text->setSelText(librarymodule::Closing);
}
