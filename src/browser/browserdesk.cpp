#include "browserdesk.h"

#include "browserwindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

BrowserDesk::BrowserDesk(QObject *parent) : QObject(parent) {}

BrowserWindow *BrowserDesk::receive(const browserchannel::Received &message)
{
    const QStringList &fields = message.fields;
    if (message.error.isEmpty() && fields.size() == 4 && fields.first() == browserchannel::Set) {
        m_values.insert(path(fields.at(1), fields.at(2)), fields.at(3));
        return nullptr;
    }
    if (message.error.isEmpty() && fields.size() == 4 && fields.first() == browserchannel::Open) {
        const QPoint near(fields.at(2).toInt(), fields.at(3).toInt());
        QScreen *screen = QGuiApplication::screenAt(near);
        auto *window = new BrowserWindow(*this, screen ? screen : QGuiApplication::primaryScreen());
        window->start(fields.at(1));
        return window;
    }
    qWarning("The browser program refused a message from the editor: %s",
             qPrintable(message.error.isEmpty() ? fields.value(0) : message.error));
    return nullptr;
}

QString BrowserDesk::read(const QString &section, const QString &key) const
{
    return m_values.value(path(section, key), QStringLiteral("1"));
}

void BrowserDesk::write(const QString &section, const QString &key, const QString &value)
{
    m_values.insert(path(section, key), value);
    emit send({browserchannel::Set, section, key, value});
}
