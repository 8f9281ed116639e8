/*
 * Decides from the command-line text what a start shows. Fix resets the settings and ends, Draxil
 * and ProjMgr each open a window of their own that ends through ended, and any other start
 * prepares the editor. After that the tip of the day, the welcome window and the editor appear in
 * that order, each once the one before finishes, and the recovery offer comes last, with the
 * editor on screen. run returns false only after the reset.
 */
#include "startup.h"

#include "commandlineswitch.h"
#include "editorcontext.h"
#include "documentcontroller.h"
#include "editorwindow.h"
#include "document/recentfiles.h"
#include "factoryreset.h"
#include "htmlconv/importhtmlwindow.h"
#include "help/projectwindow.h"
#include "htmltools.h"
#include "palettes.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "recoverykeeper.h"
#include "recoverywindow.h"
#include "tiplist.h"
#include "tipwindow.h"
#include "welcomewindow.h"

#include <QCoreApplication>
#include <QDir>

Startup::Startup(EditorContext &context, QString argumentText, std::function<double()> random)
    : m_context(context), m_argumentText(std::move(argumentText)), m_startDirectory(QDir::currentPath()),
      m_tips(std::make_unique<TipList>(std::move(random)))
{
}

Startup::~Startup() = default;

bool Startup::run()
{
    const StartSwitch start = classifyArguments(m_argumentText);
    if (start == StartSwitch::Fix) {
        repair();
        // False: nothing is left running after the reset message.
        return false;
    }
    if (start == StartSwitch::Draxil) {
        // Kept in a member so the window lives as long as this object; its end is passed on as
        // ended.
        m_converter = showConverterOnly(m_context, [this] { emit ended(); });
        return true;
    }
    if (start == StartSwitch::ProjMgr) {
        m_projects = std::make_unique<ProjectWindow>(m_context.services.launcher, m_context.services.prompts,
                                                     [this] { emit ended(); });
        m_projects->show();
        return true;
    }
    prepareEditor();
    showTipOfTheDay();
    return true;
}

void Startup::repair()
{
    factoryReset(m_context.settings, m_context.preferences(), m_context.colours, QDir::homePath());
    m_context.services.prompts.message(
        {QStringLiteral("VMR Restore/Fix Operation Completed.  Please Restart VMR"), QStringLiteral("Velmora Editor")});
}

void Startup::prepareEditor()
{
    const Settings &settings = m_context.settings;
    // The colours are loaded before the editor window is built from the context.
    m_context.colours = ColourTable::load(settings);
    m_editor = std::make_unique<EditorWindow>(m_context);
    connect(m_editor.get(), &EditorWindow::ended, this, &Startup::ended);
    m_context.preferences();
    // From here on the current directory is the program folder.
    QDir::setCurrent(m_context.services.programFolder);

    // The argument text is classified again; only Script and Recover are handled further here.
    const StartSwitch start = classifyArguments(m_argumentText);
    if (start == StartSwitch::Script) {
        // A path relative to where the editor was started from, not to the program folder
        // it has just moved to, and kept absolute so later saves go back to the same file.
        const QString path = QDir(m_startDirectory).absoluteFilePath(m_argumentText);
        m_editor->document().openFromCommandLine(path);
    } else if (start == StartSwitch::Recover) {
        const QString copy = QDir(m_startDirectory).absoluteFilePath(recoveryCopyArgument(m_argumentText));
        const QString error = m_editor->recovery().restore(copy);
        if (!error.isEmpty()) {
            m_context.services.prompts.message({QStringLiteral("The unsaved text could not be restored:\n") + error,
                                                usertexts::ProgramTitle, Prompts::Icon::Warning});
        }
    }

    if (settings.isOn(keys::ShowToolbarAtStartup))
        m_editor->showToolbarAtStartup();
    // Index 0 to 7 gives 8 to 15 points; e.g. the default index 1 gives 9 points.
    m_editor->setStartupFontSize(8 + settings.startupFontIndex());

    std::array<QString, 5> launches;
    std::array<QString, 5> phrases;
    for (int i = 0; i < 5; ++i) {
        // Launch captions fall back to the default text, while phrase captions are used as stored.
        launches[i] = Settings::orDefault(settings.launchKey(i + 1), Settings::UserDefinedKey);
        phrases[i] = settings.shortcutKey(i + 1);
    }
    m_editor->commands().setCaptions(Command::UserLaunch1, 5, launches.data());
    m_editor->commands().setCaptions(Command::UserPhrase1, 5, phrases.data());

    // On the first run the settings are reset to factory values after the captions are set and
    // before the palettes, recent files and clipboard flag are read.
    if (settings.firstRun())
        factoryReset(settings, m_context.preferences(), m_context.colours, QDir::homePath());

    // The palettes the user wants at hand from the start (the factory reset above unticks them).
    if (m_context.preferences().fileToolbox)
        m_editor->palettes().showAtStartup(Palettes::Kind::File);
    if (m_context.preferences().programToolbox)
        m_editor->palettes().showAtStartup(Palettes::Kind::Program);

    m_editor->document().recentFiles().load();

    // The flag is read again from the store rather than taken from the state before the launch is
    // decided.
    m_context.preferences().enhancedClipboard = settings.isOn(keys::EnhancedClipboard);
    if (m_context.preferences().enhancedClipboard) {
        // A clipboard program that cannot be started is not worth a message at start-up.
        m_context.services.launcher.start(QStringLiteral("quillet "), WindowState::NormalFocus);
    }

    // The state used during start-up is dropped and asked for again, so what later code edits is a
    // new one.
    m_context.discardPreferences();
    m_context.preferences();
}

void Startup::showTipOfTheDay()
{
    // With tips off, the welcome step runs at once; otherwise it waits until the tip window
    // finishes.
    if (!m_context.settings.isOn(keys::ShowTipsAtStartup)) {
        showWelcomeOrEditor();
        return;
    }
    auto *tip = new TipWindow(m_context.settings, *m_tips,
                              m_context.services.dataPlaces().findReadable(QStringLiteral("TIPOFDAY.TXT")));
    connect(tip, &TipWindow::finished, this, &Startup::showWelcomeOrEditor);
    tip->show();
}

void Startup::showWelcomeOrEditor()
{
    // The tip window's box writes the store directly; the preferences state, created before
    // it, must not save the old value back later.
    m_context.preferences().loadTipsAtStartup = m_context.settings.isOn(keys::ShowTipsAtStartup);
    if (!m_context.settings.isOn(keys::StartupDialog)) {
        showEditor();
        return;
    }
    // Made without a parent and deleted when it closes; the editor appears only once it is
    // acknowledged.
    auto *welcome = new WelcomeWindow;
    welcome->setAttribute(Qt::WA_DeleteOnClose);
    connect(welcome, &WelcomeWindow::acknowledged, this, &Startup::showEditor);
    welcome->show();
}

void Startup::showEditor()
{
    m_editor->showEditor();
    offerRecovery();
}

void Startup::offerRecovery()
{
    // An editor started for a script or for nothing offers them; one restoring a copy does not.
    const StartSwitch start = classifyArguments(m_argumentText);
    // Recover and the other switches stop here; e.g. an editor started by Restore to take over a
    // copy offers nothing.
    if (start != StartSwitch::None && start != StartSwitch::Script)
        return;
    // claimAbandoned is given this process id and isRunningEditor, and whatever it returns is
    // offered over the editor window.
    offerAbandonedCopies(RecoveryFolder(m_context.services.userFolders)
                             .claimAbandoned(QCoreApplication::applicationPid(), isRunningEditor),
                         m_context.services.launcher, m_context.services.prompts, m_editor.get());
}
