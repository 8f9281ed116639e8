#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A POD document as dist/perldoc-html.pl renders it: the HTML, and the index of its headings and
// =item entries, so that one entry ("substr" of perlfunc) can be shown without the whole page.
class PodPage {
public:
    struct Entry {
        bool heading = false;
        int level = 1; // heading level, or depth of the =over list holding the item
        QString id;    // the element's id in the HTML
        QString text;  // the heading's or item's text ("substr EXPR,OFFSET")
    };

    // From the script's output: index lines, an empty line, the HTML of the body. Empty when it has no HTML.
    static PodPage parse(const QByteArray &rendered);

    bool isEmpty() const { return m_html.isEmpty(); }
    const QString &html() const { return m_html; }
    const QList<Entry> &entries() const { return m_entries; }

    // The entry answering section: one with that text, else the first item whose key is section
    // ("substr", "$_", "qw"), else a heading with that text in any case; -1 when there is none.
    int find(const QString &section) const;
    // The HTML of the entry and what belongs to it: an item with the items of the same key that
    // follow it (the other forms of a function), the items before it that share its text (the
    // other names of a variable), and what they hold; a heading up to the next heading of its
    // level or above.
    QString sliceHtml(int index) const;

    // For a document too long to show whole: its headings of level 1, each followed by links to
    // its sections of level 2 ("perldoc:#HEADING"), which are short enough to show.
    QString contentsHtml() const;

private:
    qsizetype elementStart(int index) const;
    // True when item index has no text of its own: it is an other name of the item after it.
    bool sharesText(int index) const;

    QString m_html;
    QList<Entry> m_entries;
};
