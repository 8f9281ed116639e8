/*
 * Keeps the state of the one script in the editor (path, file format, rich-text origin, unsaved
 * flag and the file's stamp on disk) and runs open, save, close and end around it. When changes
 * are unsaved, a request is parked in m_state.pending and the SaveChangesPrompt is shown. Its yes,
 * no and cancel slots then save or discard and resume the parked request through runPending. Every
 * save goes through three confirmations (outside change, rich text, encoding) before writing. The
 * Origin of a request picks the dialog's start folder and file filters, and only menu requests
 * remember the folder.
 */
#include "documentcontroller.h"

#include "document/recentfiles.h"
#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "document/scriptfile.h"
#include "document/scriptpaths.h"
#include "editorcontext.h"
#include "platform/launcher.h"
#include "platform/prompts.h"
#include "platform/usertexts.h"
#include "savechangesprompt.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

using Pending = DocumentState::Pending;

DocumentController::DocumentController(RichTextControl &text, QWidget &captionWindow, EditorContext &context,
                                       RecentFiles &recent)
    : QObject(&captionWindow), m_text(text), m_captionWindow(captionWindow), m_context(context), m_recent(recent),
      m_prompt(new SaveChangesPrompt(&captionWindow))
{
    // Any edit sets the unsaved flag; only clearUnsavedChanges and restoreText set it otherwise.
    connect(&text, &RichTextControl::change, this, [this] { m_state.unsavedChanges = true; });
    connect(m_prompt, &SaveChangesPrompt::yes, this, &DocumentController::answerYes);
    connect(m_prompt, &SaveChangesPrompt::no, this, &DocumentController::answerNo);
    connect(m_prompt, &SaveChangesPrompt::cancel, this, &DocumentController::answerCancel);
    setCaption(Settings::Untitled);
}

DocumentController::~DocumentController() = default;

void DocumentController::setCaption(const QString &path)
{
    m_captionWindow.setWindowTitle(usertexts::CaptionPrefix + path);
    m_captionPath = path;
}

bool DocumentController::loadEditorFile(const QString &path)
{
    // When isShown reports the path, nothing is reread and the load counts as a success.
    if (isShown(path))
        return true;
    const TextLoadResult result = loadTextFile(m_text, path);
    if (!result.ok) {
        m_context.services.prompts.message({usertexts::withReason(usertexts::OpenError, result.error),
                                            usertexts::OpenErrorTitle, Prompts::Icon::Warning});
        return false;
    }
    // The state and caption change only after a successful load; on failure they keep the previous
    // script's values.
    m_state.path = path;
    m_state.format = m_text.fileFormat();
    m_state.fromRichText = result.richText;
    clearUnsavedChanges();
    // The stamp taken at load is compared at save time to notice changes made by other programs.
    m_diskStamp = result.stamp;
    setCaption(path);
    if (result.richText) {
        emit hint(QStringLiteral("%1 is a rich text (RTF) file: the editor shows its text only. "
                                 "Save asks before writing it as plain text.")
                      .arg(QFileInfo(path).fileName()));
    }
    return true;
}

bool DocumentController::confirmOverwriteIfChangedOnDisk(const QString &path)
{
    // A file deleted meanwhile is simply written again.
    const FileStamp now = stampOf(path);
    // Asks only when saving back to the same path and the file existed both at load and now with a
    // different stamp. Save As to another name, a new file or an unchanged file pass without a
    // question.
    if (path != m_state.path || !m_diskStamp.exists || !now.exists || now == m_diskStamp)
        return true;
    const QMessageBox::StandardButton answer = m_context.services.prompts.message(
        {QStringLiteral("The file %1 has been changed by another program since it was opened. Overwrite it?").arg(path),
         usertexts::ProgramTitle, Prompts::Icon::Question, QMessageBox::Yes | QMessageBox::No});
    return answer == QMessageBox::Yes;
}

bool DocumentController::confirmPlainTextOverRichText(const QString &path)
{
    // Only saving back over the rich text file asks; saving it under another name writes plain
    // text without a question.
    if (!m_state.fromRichText || path != m_state.path)
        return true;
    const QMessageBox::StandardButton answer = m_context.services.prompts.message(
        {QStringLiteral("The file %1 is rich text (RTF); the editor holds only its text and colours.\n\n"
                        "Save it as plain text? Its formatting is lost. Cancel leaves the script unsaved.")
             .arg(path),
         usertexts::ProgramTitle, Prompts::Icon::Question, QMessageBox::Save | QMessageBox::Cancel});
    return answer == QMessageBox::Save;
}

bool DocumentController::confirmEncoding(TextFileFormat &format)
{
    // The format is the caller's copy: switching it to UTF-8 here takes effect only if the write
    // then succeeds.
    if (TextFileCodec::canEncode(m_text.utf8Text(), format.encoding))
        return true;
    const QMessageBox::StandardButton answer = m_context.services.prompts.message(
        {QStringLiteral("The script holds characters that its single-byte encoding (Windows-1252) cannot store.\n\n"
                        "Save it as UTF-8? The characters outside ASCII that the file holds already are converted "
                        "to UTF-8 too. Cancel leaves the script unsaved."),
         usertexts::ProgramTitle, Prompts::Icon::Question, QMessageBox::Save | QMessageBox::Cancel});
    if (answer != QMessageBox::Save)
        return false;
    format.encoding = TextFileFormat::Encoding::Utf8;
    return true;
}

bool DocumentController::saveEditorFile(const QString &path)
{
    TextFileFormat format = m_state.format;
    // The checks run in this order and the first refusal stops the rest, so at most the prompts up
    // to the refusing one are shown.
    if (!confirmOverwriteIfChangedOnDisk(path) || !confirmPlainTextOverRichText(path) || !confirmEncoding(format))
        return false;
    const ScriptWriteResult result = writeScriptFile(path, m_text.utf8Text(), format);
    if (!result.ok) {
        m_context.services.prompts.message({usertexts::withReason(usertexts::WriteError, result.error),
                                            usertexts::ProgramTitle, Prompts::Icon::Warning});
        return false;
    }
    m_state.path = path;
    m_state.format = format;
    // Once written as plain text, later saves no longer ask about rich text.
    m_state.fromRichText = false;
    m_text.setFileFormat(format);
    m_diskStamp = result.stamp;
    setCaption(path);
    return true;
}

void DocumentController::clearUnsavedChanges()
{
    // changesSettled is emitted on every clear, even when the flag was already false.
    m_state.unsavedChanges = false;
    emit changesSettled();
}

void DocumentController::markSaved(const QString &path, Origin origin)
{
    clearUnsavedChanges();
    m_state.path = path;
    afterOpenOrSave(origin);
}

void DocumentController::afterOpenOrSave(Origin origin)
{
    // Every origin adds the path to the recent list, but only menu requests store it as the folder
    // the next menu dialog opens in.
    m_recent.noteOpenedOrSaved(m_state.path);
    if (origin == Origin::Menu)
        m_context.settings.write(keys::InitDir, m_state.path);
}

bool DocumentController::loadChosenPath(const QString &path)
{
    if (!loadEditorFile(path))
        return false;
    // The colour-on-open preference is refreshed from the setting at every successful load, before
    // scriptOpened is emitted.
    m_context.preferences().dontColourOnOpen = m_context.settings.isOn(keys::ColorCodeText);
    emit scriptOpened();
    return true;
}

void DocumentController::openFile(Origin origin)
{
    // Behind the prompt the open continues with the rules of where it was asked for.
    if (m_state.unsavedChanges && m_state.pending != Pending::Open) {
        m_pendingOpenOrigin = origin;
        ask(Pending::Open);
        return;
    }
    runOpenDialog(false, origin);
}

void DocumentController::runOpenDialog(bool fromPrompt, Origin origin)
{
    m_text.setSelStart(0);
    m_text.setSelColor(Qt::black);

    QString folder = QDir::currentPath();
    // Only menu requests start in the remembered folder; palette and other requests start in the
    // current folder.
    if (origin == Origin::Menu) {
        folder = folderOfPath(m_context.settings.text(keys::InitDir));
        if (!QDir::setCurrent(folder)) {
            // Never set, or the remembered folder is gone: start in the user's home folder.
            folder = QDir::homePath();
            QDir::setCurrent(folder);
        }
    }
    const QList<Prompts::FileFilter> filters =
        fromPrompt ? shortScriptFilters() : origin == Origin::Palette ? paletteScriptFilters() : scriptFilters();
    const std::optional<QString> chosen = m_context.services.prompts.openFile(
        {QStringLiteral("Open"), folder, m_lastChosenName, filters, PreselectedScriptFilter});
    if (!chosen)
        return;
    // The chosen file name is preselected in the next Open or Save As dialog.
    m_lastChosenName = QFileInfo(*chosen).fileName();
    if (loadChosenPath(*chosen))
        afterOpenOrSave(origin);
}

std::optional<QString> DocumentController::chooseSavePath(bool fromPrompt, Origin origin)
{
    QString folder;
    // From the prompt the folder stays empty and the dialog picks where it starts.
    if (!fromPrompt)
        folder = origin == Origin::Menu ? m_context.settings.text(keys::InitDir) : QDir::currentPath();
    const std::optional<QString> chosen = m_context.services.prompts.saveFile(
        {QStringLiteral("Save As"), folder, m_lastChosenName, fromPrompt ? shortScriptFilters() : scriptFilters(),
         PreselectedScriptFilter});
    if (chosen)
        m_lastChosenName = QFileInfo(*chosen).fileName();
    return chosen;
}

bool DocumentController::saveUnder(const QString &path, Origin origin)
{
    if (!saveEditorFile(path))
        return false;
    markSaved(path, origin);
    return true;
}

bool DocumentController::save(Origin origin)
{
    // An untitled script goes through the Save As dialog first; cancelling it returns false with
    // nothing written.
    if (m_state.isUntitled()) {
        const std::optional<QString> chosen = chooseSavePath(false, origin);
        return chosen && saveUnder(*chosen, origin);
    }
    return saveUnder(m_state.path, origin);
}

void DocumentController::saveAs()
{
    // Uses the default origin; a cancelled dialog saves nothing.
    if (const std::optional<QString> chosen = chooseSavePath(false))
        saveUnder(*chosen);
}

void DocumentController::emptyToUntitled()
{
    m_text.setText(QString());
    m_text.setFileFormat({});
    // The stamp is also cleared, so the first save of the emptied script never raises the
    // outside-change question.
    m_state.path = Settings::Untitled;
    m_state.format = {};
    m_state.fromRichText = false;
    clearUnsavedChanges();
    m_diskStamp = {};
    setCaption(Settings::Untitled);
}

void DocumentController::emptyAfterWizard()
{
    emptyToUntitled();
    m_captionWindow.setWindowTitle(QStringLiteral("Velmora: Untitled"));
    // After the wizard the caption shows a fixed title and no caption path is kept, unlike a plain
    // close.
    m_captionPath.reset();
}

void DocumentController::restoreText(const QString &path, TextFileFormat format, const FileStamp &diskStamp,
                                     const QByteArray &utf8Text)
{
    m_text.setUtf8Text(utf8Text);
    m_text.setFileFormat(format);
    m_state.path = path;
    m_state.format = format;
    m_state.fromRichText = false;
    // Restored text counts as unsaved so closing asks first, and the old stamp is kept so an
    // outside change since then is still noticed on save.
    m_state.unsavedChanges = true;
    m_diskStamp = diskStamp;
    setCaption(path);
    emit scriptOpened();
}

void DocumentController::closeScript()
{
    // With changes, closing waits on the prompt: Yes saves then empties, No empties without
    // saving, Cancel keeps everything.
    if (m_state.unsavedChanges)
        ask(Pending::Close);
    else
        emptyToUntitled();
}

void DocumentController::startNewEditor()
{
    const LaunchResult started = m_context.services.launcher.start(QStringLiteral("ondrel"), WindowState::NormalFocus);
    if (started.ok)
        return;
    // The message shows the program folder and the launcher's reason, so a missing or broken
    // program can be told apart.
    m_context.services.prompts.message(
        {QStringLiteral("A new editor could not be started from:\n") + m_context.services.programFolder
             + QStringLiteral("/ondrel\n\n") + started.reason,
         usertexts::ProgramTitle, Prompts::Icon::Critical});
}

void DocumentController::openPath(const QString &path)
{
    // Like openFile, but the path is known; with changes it is parked in pendingPath until the
    // prompt is answered.
    if (!m_state.unsavedChanges) {
        if (loadChosenPath(path))
            afterOpenOrSave();
        return;
    }
    m_state.pendingPath = path;
    ask(Pending::OpenPath);
}

void DocumentController::openFromCommandLine(const QString &path)
{
    // A missing file leaves the editor as it was but takes the path as the script's name, so the
    // first Save creates the file there without the outside-change question.
    if (!QFileInfo::exists(path)) {
        m_state.path = path;
        setCaption(path);
        return;
    }
    // Opens from the command line are not added to the recent list, because afterOpenOrSave is not
    // called.
    loadChosenPath(path);
}

bool DocumentController::confirmEnd()
{
    if (!m_state.unsavedChanges)
        return true;
    // Returning false stops the end for now; it goes ahead only when endAllowed is emitted after
    // Yes or No.
    ask(Pending::End);
    return false;
}

void DocumentController::ask(Pending pending)
{
    // A new question replaces whatever waited behind the prompt before.
    m_state.pending = pending;
    m_prompt->ask();
}

void DocumentController::finishPrompt()
{
    m_prompt->hide();
    m_state.pending = Pending::None;
}

void DocumentController::answerCancel()
{
    finishPrompt();
}

void DocumentController::answerNo()
{
    // Copied first because finishPrompt resets m_state.pending before runPending needs the value.
    const Pending pending = m_state.pending;
    if (pending == Pending::Open) {
        m_prompt->hide();
        // The open dialog runs with the prompt's question answered; cancelling it keeps the
        // changed text, still unsaved.
        runOpenDialog(false, m_pendingOpenOrigin);
        // The pending Open is cleared only after the dialog returns, whatever the user chose in
        // it.
        m_state.pending = Pending::None;
        return;
    }
    finishPrompt();
    runPending(pending);
}

void DocumentController::answerYes()
{
    const Pending pending = m_state.pending;
    // If nothing is unsaved any more, Yes skips saving and just resumes the pending request.
    if (m_state.unsavedChanges) {
        // A cancelled name or a failed write keeps the prompt up and the changes unsaved.
        if (m_state.isUntitled()) {
            const std::optional<QString> chosen = chooseSavePath(true);
            if (!chosen || !saveEditorFile(*chosen))
                return;
            // Saving from the prompt clears the flag but neither adds to the recent list nor
            // remembers the folder, unlike markSaved.
            clearUnsavedChanges();
        } else if (!saveEditorFile(m_state.path)) {
            return;
        } else {
            clearUnsavedChanges();
        }
    }
    // Yes with Open pending: the save is already done here, so a cancelled open dialog leaves the
    // prompt up with the changes saved. A second Yes then skips the save because the flag is
    // false.
    if (pending == Pending::Open) {
        m_text.setSelStart(0);
        m_text.setSelColor(Qt::black);
        const std::optional<QString> chosen = m_context.services.prompts.openFile(
            {QStringLiteral("Open"), QString(), m_lastChosenName, shortScriptFilters(), PreselectedScriptFilter});
        if (!chosen)
            return; // the prompt stays up with the open waiting
        m_lastChosenName = QFileInfo(*chosen).fileName();
        // The prompt closes even when the load fails; the recent list is not updated on this path.
        loadChosenPath(*chosen);
        finishPrompt();
        return;
    }
    finishPrompt();
    runPending(pending);
}

void DocumentController::runPending(Pending pending)
{
    // Open is resumed in the answer slots themselves and None has nothing waiting, so both do
    // nothing here.
    switch (pending) {
    case Pending::Close:
        emptyToUntitled();
        break;
    case Pending::End:
        emit endAllowed();
        break;
    case Pending::OpenPath:
        // A failed load of the parked path leaves the unsaved changes discarded or saved as
        // answered, and the old text in place.
        if (loadChosenPath(m_state.pendingPath))
            afterOpenOrSave();
        break;
    case Pending::Open:
    case Pending::None:
        break;
    }
}
