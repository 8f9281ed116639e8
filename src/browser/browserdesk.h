#pragma once

#include "browserchannel.h"
#include "settings/settingsstore.h"

#include <QHash>
#include <QObject>

class BrowserWindow;
class CgiPageView;

// The browser program's side of the channel: opens a browser window for each "open" from the
// editor, and hands the settings the windows write back to it. The windows read the values the
// editor sent last; a key it never sent reads "1", as in a store where it was never written.
// It also keeps the CGI workbench's page views: each shows the pages the editor names in a
// window of its own, and tells the editor of the forms sent and links followed there.
class BrowserDesk : public QObject, private SettingsStore {
    Q_OBJECT
public:
    explicit BrowserDesk(QObject *parent = nullptr);

    // Acts on one message from the editor; a message it does not know is reported on the
    // error output and otherwise ignored. Returns the window an "open" made.
    BrowserWindow *receive(const browserchannel::Received &message);

    // The page view of that id, while it is there.
    CgiPageView *pageView(const QString &id) const;

signals:
    // A message for the editor.
    void send(const QStringList &message);

private:
    QString read(const QString &section, const QString &key) const override;
    void write(const QString &section, const QString &key, const QString &value) override;

    void showPage(const QStringList &fields);
    CgiPageView *makePageView(const QString &id, const QPoint &near);

    QHash<QString, QString> m_values; // "section/key" -> value
    QHash<QString, CgiPageView *> m_pages;
};
