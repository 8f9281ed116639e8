#pragma once

#include "htmlconversion.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class AboutDraxil;
class Clipboard;
class HttpFetch;
class Prompts;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RichTextControl;

// The HTML import window (ImportHtml): names an HTML file or web address, converts it with the
// four options into an editable preview, and hands the preview to the editor, the clipboard or,
// when it runs without the editor, a file. "Done" only hides it (it keeps its state); "Cancel",
// "&Exit" and the close box discard it: the owner deletes it on discarded().
class ImportHtmlWindow : public QMainWindow, private htmlconv::ConversionDisplay {
    Q_OBJECT
public:
    // What the window needs of the editor it works for.
    struct Editor {
        std::function<void(const QString &)> insertOverSelection; // "Import Into Editor"
        std::function<void(const QString &)> setHint;             // the editor's hint line
    };
    struct Services {
        Prompts &prompts;
        Clipboard &clipboard;
        HttpFetch &http;
    };
    static constexpr int FetchTimeoutMs = 30000;

    // Without an editor the window is the whole program (converter-only): "Save As" stands in
    // place of "Import Into Editor".
    ImportHtmlWindow(const Services &services, std::optional<Editor> editor, QWidget *parent = nullptr);
    ~ImportHtmlWindow() override;

    bool converterOnly() const { return !m_editor; }
    // The status line.
    QString status() const;

    // Converts the text as "Process HTML" converts a file's (the editor's "Parse HTML").
    void convertText(const QString &source);

    // "Process HTML": the web address or file named by the file field.
    void processHtml();

signals:
    // "Done" was clicked; the window is hidden and keeps everything.
    void done();
    // "Cancel", "&Exit" or the close box; the window is hidden and to be deleted.
    void discarded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void browse();
    void fetchAndConvert(const QString &address);
    void importIntoEditor();
    void copyToClipboard();
    void saveAs();
    void showAbout();
    htmlconv::ConversionOptions options() const;
    void setStatus(const QString &text);

    // ConversionDisplay
    void setProgressMaximum(int maximum) override;
    void showProgress(int value, const QString &status) override;
    void showResult(const QString &text) override;

    Services m_services;
    std::optional<Editor> m_editor;
    QWidget *m_client = nullptr;
    QLineEdit *m_file = nullptr;
    RichTextControl *m_preview = nullptr;
    QCheckBox *m_dollarSign = nullptr;
    QCheckBox *m_atSign = nullptr;
    QCheckBox *m_addPrint = nullptr;
    QCheckBox *m_addCr = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_done = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr; // the status line's text
    QPointer<AboutDraxil> m_about;
    bool m_fetching = false; // a fetch is waiting; the window cannot be closed meanwhile
};
