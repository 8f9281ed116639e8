#pragma once

#include "browserchannel.h"

#include <QObject>
#include <QPoint>

class QProcess;
class SettingsStore;

// The editor's browser windows, run by a program of their own (the web engine and OpenGL never
// load into the editor): started with the first window, asked for each further one over its
// standard input, and ended with this object, which closes that input; the program then closes
// its windows (they keep their size) and ends. The settings the windows read are sent with each
// "open", those they write come back and go into the store, so the editor's store stays the one
// writer of its file.
class BrowserProcess : public QObject {
    Q_OBJECT
public:
    // The browser program's file name in the program folder.
    static inline const QString ProgramName = QStringLiteral("ondrel-browser");

    BrowserProcess(QString program, SettingsStore &settings, QObject *parent = nullptr);
    ~BrowserProcess() override;

    // Opens a browser window on the address, on the screen holding the point. False, with the
    // reason in a sentence, when the program cannot be started.
    bool open(const QString &address, const QPoint &near, QString &error);

    // Shows the file in the CGI workbench's page view id (a window made on first use); see
    // browserchannel::Page. False, with the reason, when the program cannot be started.
    bool showPage(const QString &id, const QString &file, const QString &type, const QString &base,
                  const QString &caption, const QPoint &near, QString &error);
    void closePage(const QString &id);

    // The program's process id while it runs, else 0.
    qint64 processId() const;

signals:
    // The page view id has loaded its page.
    void pageShown(const QString &id, bool ok);
    // A form was sent in the page view id; fields holds names and values in turn.
    void pageForm(const QString &id, const QString &method, const QString &action, const QString &enctype,
                  const QStringList &fields);
    // A link was followed in the page view id.
    void pageLink(const QString &id, const QString &address);
    // The program ended by itself, with the reason when it failed (a crash, an exit code and
    // the last line it wrote to its error output), so its windows are gone.
    void ended(const QString &failure);

private:
    bool start(QString &error);
    void send(const QStringList &message);
    void readOutput();
    void readErrors();
    void receive(const browserchannel::Received &message);
    void finished(int exitCode, bool crashed);

    QString m_program;
    SettingsStore &m_settings;
    QProcess *m_process = nullptr;
    browserchannel::Reader m_reader;
    QByteArray m_lastErrorLine; // the last complete line of the program's error output
    QByteArray m_errorLine;     // the one being written
};
