#pragma once

#include "perldocpage.h"
#include "perldoctopic.h"
#include "toolprocess.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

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
// entry or section the topic names, off the event thread. A newer show() replaces one still
// going on.
class PerlDocLookup : public QObject {
    Q_OBJECT
public:
    explicit PerlDocLookup(PerlDocSetup setup, QObject *parent = nullptr);

    void show(const perldoc::Topic &topic);
    bool isBusy() const { return m_process && m_process->isRunning(); }

    // The Debian package that holds perlfunc, perlvar and the rest of perl's own documentation.
    static constexpr QStringView DocumentationPackage = u"perl-doc";

signals:
    void ready(const PerlDocView &view);

private:
    enum class Step { Locate, Render };
    void locate();
    void render(const QString &path);
    void run(const QStringList &arguments);
    void onFinished(const ToolResult &result);
    bool showFromCache(const QString &path);
    void present(const PodPage &page);
    void fail(const QString &message);
    void retire();
    QString cachePath(const QString &key);

    PerlDocSetup m_setup;
    std::unique_ptr<ToolProcess> m_process;
    perldoc::Topic m_topic;
    QString m_document; // the document being found: the topic's, or the index in its place
    QString m_note;     // said above the index when it stands in for the topic
    Step m_step = Step::Locate;
    QString m_renderPath;
    QByteArray m_scriptHash; // of the script's contents, made on first use
    QHash<QString, QString> m_paths; // document -> POD file, as found
    QHash<QString, PodPage> m_pages; // cache key -> page
};
