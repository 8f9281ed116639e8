#pragma once

#include "document/documentstate.h"
#include "platform/filestamp.h"

#include <QObject>
#include <QString>

#include <optional>

class EditorContext;
class QWidget;
class RecentFiles;
class RichTextControl;
class SaveChangesPrompt;

// The script's life in the editor: open, save, save as, close, a new editor, the save-changes
// prompt and the caption as the record of the file shown. While the text differs from what was
// last read or written successfully, nothing discards it without the save-changes prompt.
class DocumentController : public QObject {
    Q_OBJECT
public:
    // captionWindow: the window whose caption names the script (and parents the prompt).
    DocumentController(RichTextControl &text, QWidget &captionWindow, EditorContext &context, RecentFiles &recent);
    ~DocumentController() override;

    const DocumentState &state() const { return m_state; }
    // The script's file as it was after the last successful read or write.
    const FileStamp &diskStamp() const { return m_diskStamp; }
    QString currentFile() const { return m_state.path; }
    // Whether the caption names path as the script shown (a load of it counts as done).
    bool isShown(const QString &path) const { return m_captionPath && *m_captionPath == path; }
    RecentFiles &recentFiles() const { return m_recent; }

    // Reads the file into the editor unless it is the one the caption shows already (that
    // counts as read). Path, caption, text and format change only after a successful read;
    // a failure shows the open-error message with the reason. True when the file is shown.
    bool loadEditorFile(const QString &path);
    // Writes the script to path. Before writing it asks when the file changed on disk since it
    // was read or written, when plain text would replace the rich text (RTF) file it was read
    // from, and when the script's encoding cannot hold the text. A failure shows the write-error
    // message with the reason. True only when the script was written.
    bool saveEditorFile(const QString &path);

    // Where an open or a save was asked for: the file palette's dialogs offer no PHP type and
    // neither read nor store the remembered folder.
    enum class Origin { Menu, Palette };

    void openFile(Origin origin = Origin::Menu); // File > Open
    bool save(Origin origin = Origin::Menu);     // File > Save; true when the script was written
    void saveAs();         // File > Save As
    void closeScript();    // File > Close
    void startNewEditor(); // File > New
    // A script given at start-up, a recent entry or a history entry: asks first when the
    // script has unsaved changes.
    void openPath(const QString &path);
    // A script named on the command line. A file that does not exist yet becomes the script's
    // path, so the first save creates it.
    void openFromCommandLine(const QString &path);
    // Empties the script without asking and makes it untitled (the wizard creator, whose
    // saved template holds the text).
    void emptyToUntitled();
    // The same for the wizard creator, whose caption then names no script.
    void emptyAfterWizard();
    // Shows text kept from an editor that ended without saving it: unsaved, for the script at
    // path ("Untitled" for none) in its format. diskStamp is the file as that editor knew it, so
    // a save still asks when another program has changed the file since.
    void restoreText(const QString &path, TextFileFormat format, const FileStamp &diskStamp,
                     const QByteArray &utf8Text);
    // Another window's open (a palette, the wizard creator): File > Open behind the prompt.
    void requestOpen() { openFile(); }

    // Ending the program: true when it may end now; otherwise the prompt asks first and
    // endAllowed() follows once the answer allows it.
    bool confirmEnd();

    SaveChangesPrompt *prompt() const { return m_prompt; }

signals:
    // A script was read into the editor (the typing marks start afresh).
    void scriptOpened();
    // The save-changes prompt's answer allows the program to end.
    void endAllowed();
    // A line for the hint line.
    void hint(const QString &text);
    // The text has no unsaved changes any more: it was saved, or the user let the changes go
    // (another script or an empty one took its place).
    void changesSettled();

private:
    void ask(DocumentState::Pending pending);
    void answerYes();
    void answerNo();
    void answerCancel();
    void finishPrompt();
    void runPending(DocumentState::Pending pending);
    void runOpenDialog(bool fromPrompt, Origin origin = Origin::Menu);
    bool loadChosenPath(const QString &path);
    void afterOpenOrSave(Origin origin = Origin::Menu);
    void setCaption(const QString &path);
    // The save dialog's answer; nothing when cancelled.
    std::optional<QString> chooseSavePath(bool fromPrompt, Origin origin = Origin::Menu);
    // Writes under a new name; the old name stays when the write fails.
    bool saveUnder(const QString &path, Origin origin = Origin::Menu);
    bool confirmOverwriteIfChangedOnDisk(const QString &path);
    bool confirmPlainTextOverRichText(const QString &path);
    bool confirmEncoding(TextFileFormat &format);
    void markSaved(const QString &path, Origin origin);
    void clearUnsavedChanges();

    RichTextControl &m_text;
    QWidget &m_captionWindow;
    std::optional<QString> m_captionPath; // the script the caption names, if any
    EditorContext &m_context;
    RecentFiles &m_recent;
    SaveChangesPrompt *m_prompt;
    DocumentState m_state;
    FileStamp m_diskStamp;    // the file as it was after the last successful read or write
    QString m_lastChosenName; // the file name box starts with the name chosen last
    Origin m_pendingOpenOrigin = Origin::Menu; // where the open waiting behind the prompt came from
};
