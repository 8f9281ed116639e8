/*
 * Shows documentation topics in a window with back and forward history and an incremental find
 * bar. showTopic() and followed links add a topic to m_history just after m_current, while back()
 * and forward() only move m_current. Each of them goes through request(), which asks the shared
 * PerlDocLookup for the topic. The answer comes back through onReady(), which drops answers for
 * topics that are no longer current.
 */
#include "perldocwindow.h"

#include "platform/windowfocus.h"
#include "platform/windowplacement.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

PerlDocWindow::PerlDocWindow(PerlDocLookup &lookup, QWidget *parent)
    : QWidget(parent, Qt::Window), m_lookup(lookup), m_text(new QTextBrowser(this)),
      m_back(new QToolButton(this)), m_forward(new QToolButton(this)), m_find(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PerlDocWindow"));
    m_text->setObjectName(QStringLiteral("perlDocText"));
    m_back->setObjectName(QStringLiteral("perlDocBack"));
    m_forward->setObjectName(QStringLiteral("perlDocForward"));
    m_find->setObjectName(QStringLiteral("perlDocFind"));

    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setToolTip(tr("Back (Alt+Left)"));
    // The shortcuts belong to the buttons, so Alt+Left and Alt+Right reach back() and forward()
    // through the same clicked signal.
    m_back->setShortcut(QKeySequence::Back);
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_forward->setToolTip(tr("Forward (Alt+Right)"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_find->setPlaceholderText(tr("Find (Enter: next, Shift+Enter: previous)"));
    m_find->setClearButtonEnabled(true);
    // The find bar stays hidden until the Find shortcut opens it.
    m_find->hide();
    // The browser follows no links itself. Every click reaches followLink() through anchorClicked,
    // which turns perldoc: links into topics.
    m_text->setOpenLinks(false);
    // Set on the document before any setHtml(), so every page shown uses it.
    m_text->document()->setDefaultStyleSheet(QStringLiteral("dt { font-weight: bold; margin-top: 6px; }"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_find, 1);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);

    connect(m_back, &QToolButton::clicked, this, &PerlDocWindow::back);
    connect(m_forward, &QToolButton::clicked, this, &PerlDocWindow::forward);
    connect(m_text, &QTextBrowser::anchorClicked, this, &PerlDocWindow::followLink);
    connect(&m_lookup, &PerlDocLookup::ready, this, &PerlDocWindow::onReady);
    // Enter searches onward from the cursor; with Shift held it searches backwards.
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        find(m_find->text(), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(m_find, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Each edit searches again from the top, so the first match of the whole text is found as
        // it is typed.
        m_text->moveCursor(QTextCursor::Start);
        find(text);
    });
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_find->show();
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
    auto *escapeKey = new QShortcut(Qt::Key_Escape, this);
    connect(escapeKey, &QShortcut::activated, this, &PerlDocWindow::escape);

    updateButtons();
    resize(760, 620);
    centreWhenFirstShown(this);
    keepOnScreen(this);
}

QString PerlDocWindow::caption(const perldoc::Topic &topic)
{
    // The index topic has no word, so its document name is shown instead.
    return tr("Perl Documentation: %1").arg(topic.word.isEmpty() ? topic.document : topic.word);
}

void PerlDocWindow::showTopic(const perldoc::Topic &topic)
{
    // Topics after the current one are dropped: going back two steps and then opening a link loses
    // those two.
    m_history.erase(m_history.begin() + (m_current + 1), m_history.end());
    m_history.append(topic);
    m_current = m_history.size() - 1;
    request();
    showInFront(this);
    m_text->setFocus(Qt::OtherFocusReason);
}

void PerlDocWindow::back()
{
    if (m_current <= 0)
        return;
    --m_current;
    request();
}

void PerlDocWindow::forward()
{
    if (m_current + 1 >= m_history.size())
        return;
    ++m_current;
    request();
}

void PerlDocWindow::request()
{
    updateButtons();
    setWindowTitle(caption(m_history[m_current]));
    // isBusy() is asked after show() because it reports on the topic shown last. The placeholder
    // appears only while that topic still waits for perl.
    m_lookup.show(m_history[m_current]);
    // A document seen for the first time is rendered first, which takes a moment.
    if (m_lookup.isBusy())
        m_text->setHtml(QStringLiteral("<p><i>%1</i></p>")
                            .arg(tr("Looking up %1 ...").arg(m_history[m_current].word.toHtmlEscaped())));
}

void PerlDocWindow::onReady(const PerlDocView &view)
{
    // view.topic must match the current entry in word, document and section. Answers for a topic
    // left by back, forward or a new link are dropped.
    if (m_current < 0 || !(view.topic == m_history[m_current]))
        return; // an answer to a topic left since
    // Kept for links without a document, such as the contents page's "perldoc:#HEADING".
    m_shownDocument = view.document;
    m_text->setHtml(view.html);
    // An open find bar searches the new page at once.
    if (m_find->isVisible() && !m_find->text().isEmpty())
        find(m_find->text());
}

bool PerlDocWindow::find(const QString &text, bool backwards)
{
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // Empty text counts as found, so clearing the bar also clears the red background. A miss
    // searches once more from the other end, wrapping around the page.
    bool found = text.isEmpty() || m_text->find(text, flags);
    if (!found) {
        m_text->moveCursor(backwards ? QTextCursor::End : QTextCursor::Start);
        found = m_text->find(text, flags);
    }
    m_find->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #f8d0d0; }"));
    return found;
}

void PerlDocWindow::followLink(const QUrl &url)
{
    // Only http and https links open outside the program; other schemes do nothing.
    if (url.scheme() != QLatin1String("perldoc")) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        return;
    }
    // "perldoc:File::Temp" names a document; "perldoc:#Heading" names a section of the document
    // shown.
    QString document = url.path(QUrl::FullyDecoded);
    if (document.isEmpty())
        document = m_shownDocument;
    const QString section = url.fragment(QUrl::FullyDecoded);
    if (document.isEmpty())
        return;
    // When there is a section, it becomes the word the caption shows. Going through showTopic()
    // puts the link into the history.
    showTopic({section.isEmpty() ? document : section, document, section});
}

void PerlDocWindow::escape()
{
    // Escape first closes the find bar when the bar has focus, giving focus back to the text.
    // Otherwise it closes the window.
    if (m_find->isVisible() && m_find->hasFocus()) {
        m_find->hide();
        m_text->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    close();
}

void PerlDocWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // closed() is emitted after the base class has handled the close event.
    emit closed();
}

void PerlDocWindow::updateButtons()
{
    m_back->setEnabled(m_current > 0);
    m_forward->setEnabled(m_current + 1 < m_history.size());
}
