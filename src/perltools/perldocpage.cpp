/*
 * Turns the render script's output into a page with an index of its entries, then cuts HTML out of
 * that page by entry. parse() builds the page first. find() maps a topic's section to an entry
 * index. sliceHtml() cuts out that entry's HTML by finding the ids of the entry and of the entry
 * that ends it. contentsHtml() lists the headings for a page shown by its contents instead.
 */
#include "perldocpage.h"

#include "perldoctopic.h"

#include <QUrl>

PodPage PodPage::parse(const QByteArray &rendered)
{
    PodPage page;
    qsizetype at = 0;
    while (at < rendered.size()) {
        qsizetype end = rendered.indexOf('\n', at);
        if (end < 0)
            end = rendered.size();
        // The first empty line ends the index and the rest is the body. If there is no empty line,
        // the page stays empty and any entries already read are dropped.
        if (end == at) {
            page.m_html = QString::fromUtf8(rendered.mid(end + 1));
            return page;
        }
        const QList<QByteArray> fields = rendered.mid(at, end - at).split('\t');
        // Lines in any other form are skipped. "h1\tNAME\tName" gives a heading of level 1, id
        // NAME and text Name; a level that is not a number becomes 0.
        if (fields.size() == 3 && fields[0].size() >= 2 && (fields[0][0] == 'h' || fields[0][0] == 'i'))
            page.m_entries.append({fields[0][0] == 'h', fields[0].mid(1).toInt(), QString::fromUtf8(fields[1]),
                                   QString::fromUtf8(fields[2])});
        at = end + 1;
    }
    return {};
}

int PodPage::find(const QString &section) const
{
    // Three passes, so an exact text match anywhere beats a key match on an item, and a key match
    // beats a case-blind heading match.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].text == section)
            return i;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].heading && perldoc::entryKey(m_entries[i].text) == section)
            return i;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].heading && m_entries[i].text.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype PodPage::elementStart(int index) const
{
    // An index past the last entry means the end of the HTML, so a slice can run to the end of the
    // page.
    if (index >= m_entries.size())
        return m_html.size();
    const qsizetype id = m_html.indexOf(QStringLiteral(" id=\"%1\"").arg(m_entries[index].id));
    // Walks back from the id attribute to the '<' that opens its tag; gives -1 when the id is not
    // in the HTML.
    return id < 0 ? -1 : m_html.lastIndexOf(u'<', id);
}

bool PodPage::sharesText(int index) const
{
    // The item's own part runs from its </dt> to the start of the next entry. If only empty <dd>
    // tags and blanks lie there, the item has no text of its own.
    const qsizetype from = m_html.indexOf(QStringLiteral("</dt>"), elementStart(index));
    const qsizetype to = elementStart(index + 1);
    if (from < 0 || to < from)
        return false;
    QString between = m_html.mid(from + 5, to - from - 5);
    between.remove(QStringLiteral("<dd>")).remove(QStringLiteral("</dd>"));
    return between.trimmed().isEmpty();
}

QString PodPage::sliceHtml(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    const Entry &entry = m_entries[index];
    const QString key = perldoc::entryKey(entry.text);
    int next = index + 1;
    // An item's slice stops at any heading, or at an item of the same or an outer level with a
    // different key. Nested items and the other forms of the same function stay in: "substr
    // EXPR,OFFSET,LENGTH" and "substr EXPR,OFFSET" both have key "substr", so the slice runs on to
    // the next function.
    for (; next < m_entries.size(); ++next) {
        const Entry &other = m_entries[next];
        if (entry.heading ? other.heading && other.level <= entry.level
                          : other.heading || (other.level <= entry.level && perldoc::entryKey(other.text) != key))
            break;
    }
    // Items that share their text ("=item $ARG", "=item $_", then the text of both) start together.
    int first = index;
    while (!entry.heading && first > 0 && !m_entries[first - 1].heading && m_entries[first - 1].level == entry.level
           && sharesText(first - 1))
        --first;
    const qsizetype start = elementStart(first);
    qsizetype end = elementStart(next);
    if (start < 0)
        return {};
    if (end < start) // an id that is not in the HTML
        end = elementStart(int(m_entries.size()));
    const QString slice = m_html.mid(start, end - start);
    // An item's slice is wrapped in a list of its own, with its last <dd> closed, so it renders as
    // a definition list.
    return entry.heading ? slice : QStringLiteral("<dl>") + slice + QStringLiteral("</dd></dl>");
}

QString PodPage::contentsHtml() const
{
    QString html;
    for (const Entry &entry : m_entries) {
        // Items and headings below level 2 are left out. A link's fragment is the heading text,
        // which find() then matches as a section.
        if (!entry.heading || entry.level > 2)
            continue;
        if (entry.level == 1) {
            html += QStringLiteral("<h3>%1</h3>").arg(entry.text.toHtmlEscaped());
            continue;
        }
        html += QStringLiteral("<p><a href=\"perldoc:#%1\">%2</a></p>")
                    .arg(QString::fromUtf8(QUrl::toPercentEncoding(entry.text)), entry.text.toHtmlEscaped());
    }
    return html;
}
