#pragma once

#include "perldoclookup.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;
class QUrl;

// Shows perl's documentation for a topic: the entry, section or document PerlDocLookup gives,
// with Back and Forward, links between documents followed inside the window, and Find
// (Ctrl+F). Esc closes the find field, else the window; closed() then lets the editor take the
// focus back.
class PerlDocWindow : public QWidget {
    Q_OBJECT
public:
    PerlDocWindow(PerlDocLookup &lookup, QWidget *parent = nullptr);

    // Shows the topic after the one shown (Forward's topics are dropped) and brings the window
    // to the front.
    void showTopic(const perldoc::Topic &topic);
    void back();
    void forward();
    // Finds text after the selection (before it when backwards), round the page; false when it
    // is not there.
    bool find(const QString &text, bool backwards = false);

    static QString caption(const perldoc::Topic &topic);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void request();
    void onReady(const PerlDocView &view);
    void followLink(const QUrl &url);
    void escape();
    void updateButtons();

    PerlDocLookup &m_lookup;
    QTextBrowser *m_text;
    QToolButton *m_back;
    QToolButton *m_forward;
    QLineEdit *m_find;
    QList<perldoc::Topic> m_history;
    qsizetype m_current = -1;
    QString m_shownDocument;
};
