/*
 * Keeps settings in one INI file through QSettings.
 */
#include "inisettingsstore.h"

IniSettingsStore::IniSettingsStore(const QString &filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

QString IniSettingsStore::defaultPath(const QString &applicationName)
{
    // QSettings builds the per-user INI path from the organisation and application names, here
    // both the same; only its file name is used.
    const QSettings locator(QSettings::IniFormat, QSettings::UserScope, applicationName, applicationName);
    return locator.fileName();
}

QString IniSettingsStore::read(const QString &section, const QString &key) const
{
    const QString path = section + QLatin1Char('/') + key;
    // A missing key reads "1", the store's rule for never-written keys, not an empty string.
    if (!m_settings.contains(path))
        return QStringLiteral("1");
    return m_settings.value(path).toString();
}

void IniSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings.setValue(section + QLatin1Char('/') + key, value);
    // Syncing after each write puts the value on disk before write returns.
    m_settings.sync();
}
