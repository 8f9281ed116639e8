#pragma once

#include "commandregistry.h"
#include "editorhost.h"
#include "editing/editorstate.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class ClientArea;
class ColourCoding;
class DocumentController;
class EditorContext;
class ErrorMarks;
class Palettes;
class QMenu;
class RecentFiles;
class RecoveryKeeper;
class RichTextControl;
class StatusPanels;
class ToolbarStrip;
class TypingAids;
class WelcomeWindow;

// The main window (frmEditor): menu bar, toolbar strip, the script's text control, the
// status bar and the editor's state fields. It routes commands; the work lives elsewhere.
class EditorWindow : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    explicit EditorWindow(EditorContext &context, QWidget *parent = nullptr);
    ~EditorWindow() override;

    // EditorHost
    RichTextControl &textControl() const override { return *m_text; }
    void insertOverSelection(const QString &text) override;
    DocumentController &document() const override { return *m_document; }
    void setHint(const QString &text) override;
    ErrorMarks &errorMarks() const override { return *m_errorMarks; }
    EditorState &editorState() override { return state; }
    ColourCoding &colourCoding() const override { return *m_colourCoding; }
    void setMenuEnabled(Menu menu, bool enabled) override;
    void whenMenuShown(Menu menu, QObject *context, std::function<void(QMenu &)> handler) override;
    QWidget *hostWindow() override { return this; }
    void showAbout() override;
    void bringToFront() override;
    void whenEnding(QObject *context, std::function<void()> handler) override;

    RecoveryKeeper &recovery() const { return *m_recovery; }
    StatusPanels *statusPanels() const { return m_status; }
    CommandRegistry &commands() { return m_commands; }
    Palettes &palettes() const { return *m_palettes; }
    // A menu item or right-button menu item by its object name (for tests and start-up).
    QAction *action(const QString &name) const;
    QString currentFile() const;

    EditorState state;

    // Shows the window maximised over its centred restored place.
    void showEditor();

    void showToolbarAtStartup();
    // Tools > View > "Show Toolbar": toggles the tick and moves the text control.
    void toggleToolbar();
    // "Close Toolbar": always hides.
    void hideToolbar();
    bool toolbarShown() const { return m_toolbarShown; }

    void setStartupFontSize(int points);

    // The hint line (hbar); every change shows in the last status panel.
    QString hint() const { return m_hint; }

    // Ends the program without asking again (the answers to the save-changes prompt allow it).
    void endProgram();

signals:
    // The user ended the program (File > Exit or the close box); positions are written.
    void ended();
    // Every change of the hint line.
    void hintChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Show Toolbar and Close Toolbar: the window's own layout.
    void defineToolbarCommands();
    QAction *toolbarItem() const;
    // Moves the text control for the "Show Toolbar" tick the item now has.
    void applyToolbarTick(bool ticked);
    void placeTextControl(const QRectF &twips);
    QSizeF clientTwips() const;
    void onClientResized();

    EditorContext &m_context;
    CommandRegistry m_commands;
    ClientArea *m_client = nullptr;
    std::unique_ptr<ToolbarStrip> m_toolbar;
    RichTextControl *m_text = nullptr;
    QMenu *m_popup = nullptr;
    QRectF m_textTwips; // the text control's place in twips, kept exact between resizes
    StatusPanels *m_status = nullptr;
    QString m_hint;
    QPointer<WelcomeWindow> m_about;
    std::unique_ptr<RecentFiles> m_recent;
    DocumentController *m_document = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
    ColourCoding *m_colourCoding = nullptr;
    ErrorMarks *m_errorMarks = nullptr;
    Palettes *m_palettes = nullptr;
    // Watches the text control's events; it goes before the window's children do.
    std::unique_ptr<TypingAids> m_typingAids;
    bool m_toolbarShown = false; // Sta: the toolbar strip is shown
    bool m_ending = false;
};
