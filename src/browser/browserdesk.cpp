/*
 * Acts on each message the editor sends to the browser program. "set" stores a value in a hash
 * that the windows read through the SettingsStore interface, and "open" makes a browser window on
 * the screen near a point. "page" and "pageclose" create, reuse or remove CGI page views kept by
 * id. The views' signals and the windows' settings writes go back to the editor through the send
 * signal.
 */
#include "browserdesk.h"

#include "browserwindow.h"
#include "cgipageview.h"
#include "platform/regularfile.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The largest page a page view reads: the most a CGI run's output holds.
constexpr qint64 PageLimit = qint64(64) << 20;

// Joins section and key into one hash key, so section "A" and key "b" give "A/b".
QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

BrowserDesk::BrowserDesk(QObject *parent) : QObject(parent) {}

BrowserWindow *BrowserDesk::receive(const browserchannel::Received &message)
{
    const QStringList &fields = message.fields;
    // Each kind is matched with its exact field count, so a known name with the wrong count falls
    // through to the warning below.
    if (message.error.isEmpty() && fields.size() == 4 && fields.first() == browserchannel::Set) {
        m_values.insert(path(fields.at(1), fields.at(2)), fields.at(3));
        return nullptr;
    }
    if (message.error.isEmpty() && fields.size() == 4 && fields.first() == browserchannel::Open) {
        const QPoint near(fields.at(2).toInt(), fields.at(3).toInt());
        // screenAt gives null for a point on no screen, and then the primary screen is used.
        QScreen *screen = QGuiApplication::screenAt(near);
        // The window goes to the caller; the desk keeps no pointer to it.
        auto *window = new BrowserWindow(*this, screen ? screen : QGuiApplication::primaryScreen());
        window->start(fields.at(1));
        return window;
    }
    if (message.error.isEmpty() && fields.size() == 8 && fields.first() == browserchannel::Page) {
        showPage(fields);
        return nullptr;
    }
    if (message.error.isEmpty() && fields.size() == 2 && fields.first() == browserchannel::PageClose) {
        // take removes the entry first, so the destroyed handler below finds a different value
        // under the id and leaves the hash alone.
        if (CgiPageView *view = m_pages.take(fields.at(1)))
            view->deleteLater();
        return nullptr;
    }
    qWarning("The browser program refused a message from the editor: %s",
             qPrintable(message.error.isEmpty() ? fields.value(0) : message.error));
    return nullptr;
}

CgiPageView *BrowserDesk::pageView(const QString &id) const
{
    return m_pages.value(id);
}

CgiPageView *BrowserDesk::makePageView(const QString &id, const QPoint &near)
{
    auto *view = new CgiPageView;
    view->setObjectName(QStringLiteral("cgiPage"));
    view->setAttribute(Qt::WA_DeleteOnClose);
    QScreen *screen = QGuiApplication::screenAt(near);
    // The view takes half the free area's width and two thirds of its height, placed at the top
    // right. On a 1920 by 1080 area at the origin, it is 960 by 720 with x = 1919 - 960 = 959,
    // since right() is the last column.
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    view->resize(area.width() / 2, area.height() * 2 / 3);
    view->move(area.right() - view->width(), area.top());
    connect(view, &CgiPageView::shown, this, [this, id](bool ok) {
        emit send({browserchannel::PageShown, id, ok ? QStringLiteral("1") : QStringLiteral("0")});
    });
    connect(view, &CgiPageView::formSent, this,
            [this, id](const QString &method, const QUrl &action, const QString &enctype, const QStringList &fields) {
                emit send(QStringList{browserchannel::PageForm, id, method, action.toString(), enctype} + fields);
            });
    connect(view, &CgiPageView::linkFollowed, this, [this, id](const QUrl &target) {
        emit send({browserchannel::PageLink, id, target.toString()});
    });
    // The view deletes itself on close; the check keeps the closing of an older view from removing
    // a newer one registered under the same id.
    connect(view, &QObject::destroyed, this, [this, id, view] {
        if (m_pages.value(id) == view)
            m_pages.remove(id);
    });
    m_pages.insert(id, view);
    return view;
}

void BrowserDesk::showPage(const QStringList &fields)
{
    const QString &id = fields.at(1);
    CgiPageView *view = m_pages.value(id);
    // A later page for an id that is still open reuses that window and keeps its place; the point
    // only places a new view.
    if (!view)
        view = makePageView(id, QPoint(fields.at(6).toInt(), fields.at(7).toInt()));
    view->setWindowTitle(fields.at(5));
    view->show();
    // The file is read here, up to PageLimit; a failed read shows the reason as HTML in the view
    // instead of the page.
    const FileBytes page = readRegularFile(fields.at(2), PageLimit);
    if (!page.ok) {
        view->showBody(QByteArrayLiteral("<p>The page could not be read: ") + page.error.toHtmlEscaped().toUtf8(),
                       QStringLiteral("text/html; charset=UTF-8"), QUrl());
        return;
    }
    view->showBody(page.bytes, fields.at(3), QUrl(fields.at(4)));
}

QString BrowserDesk::read(const QString &section, const QString &key) const
{
    return m_values.value(path(section, key), QStringLiteral("1"));
}

void BrowserDesk::write(const QString &section, const QString &key, const QString &value)
{
    m_values.insert(path(section, key), value);
    // Stored locally as well, so the window's own later reads see the new value without waiting
    // for the editor.
    emit send({browserchannel::Set, section, key, value});
}
