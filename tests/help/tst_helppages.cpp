#include "app/commandregistry.h"
#include "app/mainmenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

const QString HelpFolder = QStringLiteral(VELMORA_SOURCE_DIR "/dist/help");

QString withoutMnemonics(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString pageHtml(const QString &name)
{
    QFile file(QDir(HelpFolder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList pageNames()
{
    return QDir(HelpFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QList<QRegularExpressionMatch> matches(const QString &pattern, const QString &text)
{
    QList<QRegularExpressionMatch> found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).globalMatch(text);
    while (it.hasNext())
        found << it.next();
    return found;
}

// A menu item a page names: the captions from the menu bar down, and the shortcut the page
// gives for it ("" for none).
struct NamedItem {
    QStringList path;
    QString shortcut;
    QString where; // the page and the text it came from, for the failure report
};

// "Goto Line # (Ctrl+G)": the caption and its shortcut.
NamedItem item(QStringList path, const QString &text, const QString &where)
{
    static const QRegularExpression withShortcut(QStringLiteral(R"(^(.*\S)\s*\(([^()]+)\)$)"));
    const QRegularExpressionMatch m = withShortcut.match(text.trimmed());
    path << (m.hasMatch() ? m.captured(1) : text.trimmed());
    return {path, m.hasMatch() ? m.captured(2) : QString(), where};
}

// The menu item list of a page: a section per menu (<h2>File</h2>), in it <dt> entries that
// name items ("Save, Save As...") or a submenu and its items ("Debug: Whole Script, ...").
QList<NamedItem> listedItems(const QString &page, const QString &html)
{
    QList<NamedItem> items;
    const QStringList sections = html.split(QStringLiteral("<h2"));
    for (const QString &section : sections.mid(1)) {
        const QString menu = plainText(matches(QStringLiteral("^[^>]*>(.*?)</h2>"), section).value(0).captured(1));
        for (const QRegularExpressionMatch &entry : matches(QStringLiteral("<dt>(.*?)</dt>"), section)) {
            const QString text = plainText(entry.captured(1));
            const QString where = page + QStringLiteral(": ") + text;
            const int colon = text.indexOf(QStringLiteral(": "));
            QStringList parents{menu};
            QString names = text;
            if (colon >= 0) {
                parents << text.left(colon);
                names = text.mid(colon + 2);
                items << NamedItem{parents, {}, where};
            }
            for (const QString &name : names.split(QStringLiteral(", ")))
                items << item(parents, name, where);
        }
    }
    return items;
}

// Menu paths in running text: <span class="menu">Options &gt; Create Wizard</span>, perhaps
// followed by its shortcut in brackets.
QList<NamedItem> pathsInText(const QString &page, const QString &html)
{
    QList<NamedItem> items;
    for (const QRegularExpressionMatch &m :
         matches(QStringLiteral(R"re(<span class="menu">(.*?)</span>(\s*\(([^()]+)\))?)re"), html)) {
        QStringList path = plainText(m.captured(1)).split(QStringLiteral(" > "));
        const QString last = path.takeLast();
        const QString text = m.captured(3).isEmpty() ? last : last + QStringLiteral(" (") + m.captured(3) + QLatin1Char(')');
        items << item(path, text, page + QStringLiteral(": ") + plainText(m.captured(0)));
    }
    return items;
}

QAction *findItem(const QList<QAction *> &actions, const QStringList &path)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || withoutMnemonics(action->text()) != path.first())
            continue;
        if (path.size() == 1)
            return action;
        return action->menu() ? findItem(action->menu()->actions(), path.mid(1)) : nullptr;
    }
    return nullptr;
}

// Every sentence of the pages (and every list entry with its explanation).
QStringList sentences()
{
    QStringList found;
    for (const QString &page : pageNames()) {
        const QString html = pageHtml(page);
        for (const QRegularExpressionMatch &entry : matches(QStringLiteral("<dt>(.*?)</dt>\\s*<dd>(.*?)</dd>"), html))
            found << plainText(entry.captured(1)) + QStringLiteral(": ") + plainText(entry.captured(2));
        found << plainText(html).split(QRegularExpression(QStringLiteral(R"((?<=[.;])\s+)")));
    }
    return found;
}

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { buildMainMenu(&m_menus, m_commands); }
    void everyMenuHasItsSection();
    void namedMenuItemsExist();
    void exitIsNotSaidToSkipTheSavePrompt();

private:
    // The editor's menu bar as its menu table builds it, before any caption changes at run time.
    CommandRegistry m_commands;
    QMenuBar m_menus;
};

// Menu Item Help has a section for each menu of the editor, and none for a menu it lacks.
void TestHelpPages::everyMenuHasItsSection()
{
    QStringList menus;
    for (QAction *action : m_menus.actions())
        menus << withoutMnemonics(action->text());
    QStringList sections;
    for (const QRegularExpressionMatch &m : matches(QStringLiteral("<h2[^>]*>(.*?)</h2>"), pageHtml(QStringLiteral("vmr.html"))))
        sections << plainText(m.captured(1));
    QCOMPARE(sections, menus);
}

// Every menu item the pages name is in the editor's menus, under that path, with the shortcut
// the page gives.
void TestHelpPages::namedMenuItemsExist()
{
    QList<NamedItem> named = listedItems(QStringLiteral("vmr.html"), pageHtml(QStringLiteral("vmr.html")));
    for (const QString &page : pageNames())
        named << pathsInText(page, pageHtml(page));
    QVERIFY(!named.isEmpty());
    QStringList faults;
    for (const NamedItem &entry : named) {
        const QAction *action = findItem(m_menus.actions(), entry.path);
        if (!action)
            faults << entry.where + QStringLiteral(": no menu item ") + entry.path.join(QStringLiteral(" > "));
        else if (!entry.shortcut.isEmpty() && action->shortcut().toString() != entry.shortcut)
            faults << entry.where + QStringLiteral(": the shortcut is ") + action->shortcut().toString();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// File > Exit asks about unsaved changes; no page may say otherwise.
void TestHelpPages::exitIsNotSaidToSkipTheSavePrompt()
{
    static const QRegularExpression skipsPrompt(QStringLiteral(R"(not ask|without ask|at once)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (const QString &sentence : sentences()) {
        if (sentence.contains(QLatin1String("Exit")) && sentence.contains(skipsPrompt))
            faults << sentence;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
