#pragma once

#include "creatorsteps.h"

#include <QWidget>

#include <functional>

class Prompts;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RichTextControl;
class Settings;
class UserFolders;

// The wizard creator (CreateWiz): guides the user through marking the places to fill in the
// editor's script, one question each, then a description and a name, and saves the wizard
// file and its template. It stays above the editor and keeps the editor's File menu disabled
// while it is open.
class WizardCreator : public QWidget {
    Q_OBJECT
public:
    // What the creator does to the editor.
    struct Editor {
        RichTextControl &text;
        std::function<void(const QString &)> replaceSelection; // marks the script changed
        std::function<void()> loadScript;                      // File > Open behind the save-changes prompt
        std::function<void(bool)> setEnabled;                  // the editor window
        std::function<void(bool)> setFileMenuEnabled;
        std::function<void()> leaveUntitled;                   // an empty, untitled script
        std::function<void(const QString &)> offerWizard;      // the chooser, naming the saved wizard
    };
    struct Places {
        QString programFolder;
        const UserFolders &userFolders; // where wizards go when the program folder is not writable
    };
    WizardCreator(Editor editor, Prompts &prompts, const Settings &settings, Places places);

    int step() const { return m_step; }
    int questionCount() const { return m_questionCount; }
    int tagPosition() const { return m_tagPosition; }
    QString wizardText() const { return m_wizardText; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeFromSettings();
    void storePlace();
    void showStep(int step);
    void setExpanded(bool expanded);
    void askFor(const QString &text);
    void updateWizardQuestion();
    void wizardQuestion();
    void enter();
    void submitQuestion();
    void finish();
    void continueToName();
    void saveWizard();
    bool writeWizard(const QString &name);
    void cancel();

    Editor m_editor;
    Prompts &m_prompts;
    const Settings &m_settings;
    Places m_places;
    int m_step = 0;
    int m_questionCount = 0;
    int m_tagPosition = 1;
    QString m_wizardText; // WizQuestions
    int m_wizardCaret = 0;
    creatorsteps::Buttons m_buttons;
    QString m_storedLeft; // the stored place in twips, kept as written while the window stays put
    QString m_storedTop;
    QPoint m_placedAt;    // where the window's frame was put, in pixels
    QPlainTextEdit *m_instructions;
    QPushButton *m_next;
    QPushButton *m_last;
    QPushButton *m_loadScript;
    QPushButton *m_wizardQuestion;
    QPushButton *m_finish;
    QWidget *m_entryRow;
    QLineEdit *m_ask;
    QPushButton *m_enter;
};
