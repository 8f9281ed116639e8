/*
 * Maps each setting's reading rule onto the raw text store. Numbers parse through numberOr1, so
 * anything unreadable counts as 1, the same as a missing key. Texts go through orDefault, which
 * replaces "" and "1" by a default. Numbered key names come from the helpers in keys, and every
 * read and write passes through the SettingsStore given to the constructor.
 */
#include "settings.h"

#include <climits>
#include <cmath>

namespace keys {
// n is formatted as plain decimal, so 2 gives "Launch Key2".
QString launchKeyName(int n) { return QStringLiteral("Launch Key%1").arg(n); }
QString shortcutKeyName(int n) { return QStringLiteral("Shortcut Key%1").arg(n); }
QString recentName(int n) { return QStringLiteral("Recent%1").arg(n); }
QString wordName(int n) { return QStringLiteral("w%1").arg(n); }
QString wordColourName(int n) { return QStringLiteral("wc%1").arg(n); }
} // namespace keys

double Settings::numberOr1(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Infinity and NaN parse as numbers but read as 1 too, so "inf" is treated like a missing key.
    return ok && std::isfinite(value) ? value : 1.0;
}

QString Settings::text(const SettingKey &key) const
{
    return m_store.read(QLatin1String(key.section), QLatin1String(key.name));
}

void Settings::write(const SettingKey &key, const QString &value) const
{
    m_store.write(QLatin1String(key.section), QLatin1String(key.name), value);
}

void Settings::writeFlag(const SettingKey &key, bool on) const
{
    write(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::isOn(const SettingKey &key) const
{
    // A missing key reads "1", so a switch is on until a 0 is written.
    return numberOr1(text(key)) != 0.0;
}

bool Settings::firstRun() const
{
    // Only exactly 1 counts, so "1.0" is a first run and "2" is not.
    return numberOr1(text(keys::FirstRun)) == 1.0;
}

int Settings::startupFontIndex() const
{
    const double value = numberOr1(text(keys::StartupFont));
    // Only whole numbers 0 to 7 name a list position; "3" gives 3, while "3.5", "9" and "-1" all
    // give 1.
    const bool isListPosition = value >= 0 && value <= 7 && value == std::floor(value);
    return isListPosition ? int(value) : 1;
}

namespace {
// perlcritic's names of its severities, from 1.
const char *const SeverityNames[] = {"brutal", "cruel", "harsh", "stern", "gentle"};
} // namespace

int Settings::critiqueSeverity() const
{
    // Names match without regard to case or surrounding blanks; a missing key reads "1", matches
    // no name and so gives 5.
    const QString name = text(keys::CritiqueSeverity).trimmed().toLower();
    for (int severity = 1; severity <= 5; ++severity) {
        if (name == QLatin1String(SeverityNames[severity - 1]))
            return severity;
    }
    return 5;
}

void Settings::writeCritiqueSeverity(int severity) const
{
    // Out-of-range severities are clamped first: 0 is stored as "brutal", 9 as "gentle".
    write(keys::CritiqueSeverity, QLatin1String(SeverityNames[qBound(1, severity, 5) - 1]));
}

QString Settings::orDefault(const QString &value, const QString &defaultText)
{
    return value.isEmpty() || value == QLatin1String("1") ? defaultText : value;
}

QString Settings::launchKey(int n) const
{
    // No default is applied here, so a missing launch key comes back as "1".
    return m_store.read(QLatin1String(keys::Options), keys::launchKeyName(n));
}

QString Settings::shortcutKey(int n) const
{
    return orDefault(m_store.read(QLatin1String(keys::Options), keys::shortcutKeyName(n)), UserDefinedKey);
}

QString Settings::recent(int n) const
{
    return orDefault(m_store.read(QLatin1String(keys::Options), keys::recentName(n)), Untitled);
}

QString Settings::recentFilesBox() const
{
    return orDefault(text(keys::RecentFiles), QStringLiteral("30"));
}

int Settings::historyLength(const QString &storedValue)
{
    constexpr int DefaultLength = 30;
    const QString value = storedValue.trimmed();
    // "1" is what a missing key reads as; the preferences dialog shows it as 30 as well.
    if (value == QLatin1String("1"))
        return DefaultLength;
    bool ok = false;
    // Whole numbers only: "12.5" or "abc" fail to parse and give 30, as does "-3".
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < 0)
        return DefaultLength;
    // Values beyond int are capped, so "99999999999" gives INT_MAX.
    return int(qMin<qlonglong>(number, INT_MAX));
}

double Settings::palettePosition(const SettingKey &key, double defaultTwips) const
{
    // The comparison is made in float, so a stored value that only rounds to 1.0f, such as
    // "1.00000001", also gives the default.
    const float value = float(numberOr1(text(key)));
    return value == 1.0f ? defaultTwips : double(value);
}

QString Settings::updateUrl() const
{
    // The fixed fallback address is used when the key is missing or blank.
    return orDefault(text(keys::UpdateUrl), QStringLiteral("https://velmora.example/products/vmr/version.txt"));
}
