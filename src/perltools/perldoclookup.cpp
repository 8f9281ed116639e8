#include "perldoclookup.h"

#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A rendered page larger than this in the cache is not one this program wrote.
constexpr qint64 CachedPageLimit = 64 << 20;
// The most of a document's HTML shown whole (perlfunc's is half of it).
constexpr qsizetype WholePageLimit = 1000000;
// perldoc-html.pl is a few kilobytes.
constexpr qint64 ScriptLimit = 1 << 20;

bool isPerlsOwn(const QString &document)
{
    static const QRegularExpression name(QStringLiteral(R"(^perl\w*$)"));
    return name.match(document).hasMatch();
}

QString note(const QString &text)
{
    return QStringLiteral("<p><i>%1</i></p>").arg(text.toHtmlEscaped());
}

// Identifies a file's contents well enough for a cache: path, modification time and size.
QString contentStamp(const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("%1\n%2\n%3").arg(file.absoluteFilePath()).arg(file.lastModified().toMSecsSinceEpoch()).arg(file.size());
}

} // namespace

PerlDocLookup::PerlDocLookup(PerlDocSetup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

void PerlDocLookup::show(const perldoc::Topic &topic)
{
    retireStep();
    m_topic = topic;
    m_document = topic.document;
    m_note.clear();
    m_presented = false;
    locate();
}

bool PerlDocLookup::isBusy() const
{
    return (m_step && m_step->isRunning()) || m_renders.contains(m_waitingPath);
}

ToolProcess *PerlDocLookup::startPerl(const QStringList &arguments)
{
    auto *process = new ToolProcess(this);
    ToolRequest request = m_setup.perl(QStringList{m_setup.script} + arguments);
    request.outputCap = CachedPageLimit; // perltoc's page is over 1 MB
    process->start(request);
    return process;
}

void PerlDocLookup::runStep(const QStringList &arguments, void (PerlDocLookup::*handler)(const ToolResult &))
{
    retireStep();
    m_step = startPerl(arguments);
    connect(m_step, &ToolProcess::finished, this, handler);
}

// The locate or entry run of the topic shown, ended or left: it goes once the event loop is
// back, as its finished() may be what called here.
void PerlDocLookup::retireStep()
{
    if (!m_step)
        return;
    m_step->disconnect(this);
    if (m_step->isRunning())
        m_step->stop();
    m_step->deleteLater();
    m_step = nullptr;
}

void PerlDocLookup::locate()
{
    m_waitingPath.clear();
    const QString known = m_paths.value(m_document);
    if (!known.isEmpty() && QFileInfo(known).isFile()) {
        useFile(known);
        return;
    }
    runStep(QStringList{QStringLiteral("locate"), m_document} + m_setup.searchFolders, &PerlDocLookup::onLocated);
}

void PerlDocLookup::onLocated(const ToolResult &result)
{
    if (!result.exited()) {
        fail(result.failure);
        return;
    }
    const QString path = QString::fromUtf8(result.standardOutput).trimmed();
    if (result.exitCode != 0 || path.isEmpty()) {
        if (isPerlsOwn(m_document)) {
            fail(tr("%1 is not installed. Perl's own documentation comes with the Debian package %2 "
                    "(sudo apt install %2).")
                     .arg(m_document, DocumentationPackage));
        } else {
            m_note = tr("No documentation was found for %1.").arg(m_document);
            m_document = perldoc::IndexDocument.toString();
            locate();
        }
        return;
    }
    m_paths.insert(m_document, path);
    useFile(path);
}

// The page of the file from memory or the cache folder; else the whole document is rendered
// for them, and an entry the topic names is rendered alone meanwhile, which is much quicker.
void PerlDocLookup::useFile(const QString &path)
{
    if (showFromCache(path))
        return;
    m_waitingPath = path;
    if (!m_renders.contains(path)) {
        ToolProcess *render = startPerl({QStringLiteral("render"), path});
        m_renders.insert(path, render);
        connect(render, &ToolProcess::finished, this, [this, path, render](const ToolResult &result) {
            m_renders.remove(path);
            render->deleteLater();
            onRendered(path, result);
        });
    }
    if (m_document == m_topic.document && !m_topic.section.isEmpty())
        runStep({QStringLiteral("entry"), path, m_topic.section}, &PerlDocLookup::onEntryRendered);
}

void PerlDocLookup::onEntryRendered(const ToolResult &result)
{
    if (m_presented || !result.exited() || result.exitCode != 0)
        return; // the whole document follows
    const PodPage page = PodPage::parse(result.standardOutput);
    if (page.find(m_topic.section) >= 0)
        present(page);
}

void PerlDocLookup::onRendered(const QString &path, const ToolResult &result)
{
    const PodPage page = PodPage::parse(result.standardOutput);
    const bool rendered = result.exited() && result.exitCode == 0 && !page.isEmpty();
    if (rendered) {
        const QString key = contentStamp(path);
        m_pages.insert(key, page);
        if (!m_setup.cacheFolder.isEmpty() && QDir().mkpath(m_setup.cacheFolder))
            writeWholeFile(cachePath(key), result.standardOutput); // a page not kept is rendered again
    }
    if (path != m_waitingPath || m_presented)
        return;
    if (!rendered) {
        const QString why = result.exited() ? QString::fromUtf8(result.standardError).trimmed() : result.failure;
        fail(tr("The documentation %1 could not be shown: %2").arg(path, why));
        return;
    }
    present(page);
}

QString PerlDocLookup::cachePath(const QString &key)
{
    // The script's contents are part of the key, so pages another version rendered are not used.
    if (m_scriptHash.isEmpty()) {
        const FileBytes script = readRegularFile(m_setup.script, ScriptLimit);
        m_scriptHash = QCryptographicHash::hash(script.bytes, QCryptographicHash::Sha1).toHex();
    }
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8() + '\n' + m_scriptHash, QCryptographicHash::Sha1);
    return QDir(m_setup.cacheFolder).filePath(QString::fromLatin1(hash.toHex()) + QStringLiteral(".pod.html"));
}

bool PerlDocLookup::showFromCache(const QString &path)
{
    const QString key = contentStamp(path);
    if (const auto kept = m_pages.constFind(key); kept != m_pages.constEnd()) {
        present(*kept);
        return true;
    }
    if (m_setup.cacheFolder.isEmpty())
        return false;
    const FileBytes file = readRegularFile(cachePath(key), CachedPageLimit);
    if (!file.ok)
        return false;
    const PodPage page = PodPage::parse(file.bytes);
    if (page.isEmpty())
        return false;
    m_pages.insert(key, page);
    present(page);
    return true;
}

void PerlDocLookup::present(const PodPage &page)
{
    PerlDocView view{m_topic, m_document, {}, false};
    if (m_document == m_topic.document && !m_topic.section.isEmpty()) {
        const int entry = page.find(m_topic.section);
        if (entry >= 0) {
            view.found = true;
            m_presented = true;
            view.html = QStringLiteral("<p><small><a href=\"perldoc:%1\">%2</a></small></p>")
                            .arg(QString::fromUtf8(QUrl::toPercentEncoding(m_document)), m_document.toHtmlEscaped())
                        + page.sliceHtml(entry);
            emit ready(view);
            return;
        }
        if (m_document != perldoc::IndexDocument) {
            m_note = tr("%1 has no entry for %2.").arg(m_document, m_topic.section);
            m_document = perldoc::IndexDocument.toString();
            locate();
            return;
        }
    }
    view.found = m_note.isEmpty();
    m_presented = true;
    // The window lays out perlfunc whole in half a second, perltoc in eight: a longer document
    // is shown as its list of sections.
    const bool tooLong = page.html().size() > WholePageLimit;
    view.html = (m_note.isEmpty() ? QString() : note(m_note))
                + (tooLong ? note(tr("%1 is long; its sections follow.").arg(m_document)) + page.contentsHtml()
                           : page.html());
    emit ready(view);
}

void PerlDocLookup::fail(const QString &message)
{
    m_presented = true;
    emit ready({m_topic, {}, QStringLiteral("<h3>%1</h3>").arg(message.toHtmlEscaped()), false});
}
