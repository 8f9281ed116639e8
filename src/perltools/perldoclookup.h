#pragma once

#include "perldocpage.h"
#include "perldoctopic.h"
#include "toolprocess.h"

#include <QHash>
#include <QObject>

#include <functional>

// Where and how the documentation is found and rendered.
struct PerlDocSetup {
    QString script; // dist/perldoc-html.pl in the program folder
    // The request that runs perl with these arguments (the program as programs.map names it).
    std::function<ToolRequest(const QStringList &arguments)> perl;
    QString cacheFolder;       // where rendered pages are kept; "" keeps them in memory only
    QStringList searchFolders; // where PODs are looked for; empty: perl's @INC
};

// What the documentation window shows for a topic.
struct PerlDocView {
    perldoc::Topic topic;
    QString document; // the document shown ("perlfunc"; "" when none could be)
    QString html;     // the entry, the whole document, or a message saying why there is none
    bool found = false; // false when html is a message or the index shown in place of the topic
};

// Finds a topic's document, renders it once (perl, Pod::Simple::XHTML), keeps the page in
// memory and in the cache folder (keyed by the POD file's path, time and size), and gives the
// entry or section the topic names, off the event thread. While a document renders for the first
// time, the entry the topic names is rendered alone and shown first. A newer show() replaces one
// still going on; a document being rendered goes on being rendered for later lookups.
class PerlDocLookup : public QObject {
    Q_OBJECT
public:
    explicit PerlDocLookup(PerlDocSetup setup, QObject *parent = nullptr);

    void show(const perldoc::Topic &topic);
    // True while the topic shown last waits for perl.
    bool isBusy() const;

    // The Debian package that holds perlfunc, perlvar and the rest of perl's own documentation.
    static constexpr QStringView DocumentationPackage = u"perl-doc";

signals:
    void ready(const PerlDocView &view);

private:
    ToolProcess *startPerl(const QStringList &arguments);
    void runStep(const QStringList &arguments, void (PerlDocLookup::*handler)(const ToolResult &));
    void retireStep();
    void locate();
    void onLocated(const ToolResult &result);
    void useFile(const QString &path);
    void onEntryRendered(const ToolResult &result);
    void onRendered(const QString &path, const ToolResult &result);
    bool showFromCache(const QString &path);
    void present(const PodPage &page);
    void fail(const QString &message);
    QString cachePath(const QString &key);

    PerlDocSetup m_setup;
    ToolProcess *m_step = nullptr;            // locating the document, or rendering the entry alone
    QHash<QString, ToolProcess *> m_renders; // POD file -> the run rendering all of it
    perldoc::Topic m_topic;
    QString m_document;    // the document being found: the topic's, or the index in its place
    QString m_note;        // said above the index when it stands in for the topic
    QString m_waitingPath; // the POD file whose page the topic waits for
    bool m_presented = false; // ready() was given for the topic
    QByteArray m_scriptHash;  // of the script's contents, made on first use
    QHash<QString, QString> m_paths; // document -> POD file, as found
    QHash<QString, PodPage> m_pages; // cache key -> page
};
