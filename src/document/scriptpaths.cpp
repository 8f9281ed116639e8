/*
 * Turns a stored path into the open dialog's start folder and builds the fixed type lists the
 * script dialogs offer, afresh on each call.
 */
#include "scriptpaths.h"

QString folderOfPath(const QString &path)
{
    // A path whose fourth character is '*' is also taken as the root.
    if (path == QLatin1String("/") || (path.size() >= 4 && path[3] == QLatin1Char('*')))
        return QStringLiteral("/");
    const int lastSlash = path.lastIndexOf(QLatin1Char('/'));
    // A bare name such as "a.pl", without any slash, has no folder.
    if (lastSlash < 0)
        return QStringLiteral("NO PATH");
    // A path ending in "/" names that folder.
    return path.left(lastSlash);
}

QList<Prompts::FileFilter> scriptFilters()
{
    return {
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("Perl Scripts (*.pl)"), QStringLiteral("*.pl")},
        {QStringLiteral("CGI Scripts (*.cgi)"), QStringLiteral("*.cgi")},
        {QStringLiteral("Perl Scripts (*.cgi;*.pl;*.lib)"), QStringLiteral("*.pl;*.cgi;*lib")},
        {QStringLiteral("Library Files (*.lib)"), QStringLiteral("*.lib")},
        {QStringLiteral("PHP Files (*.php*)"), QStringLiteral("*.php*")},
    };
}

QList<Prompts::FileFilter> paletteScriptFilters()
{
    // The first six entries, up to Library Files; PreselectedScriptFilter 4 still picks the
    // combined Perl entry here.
    return scriptFilters().mid(0, 6);
}

QList<Prompts::FileFilter> shortScriptFilters()
{
    return {
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("Perl Scripts (*.pl)"), QStringLiteral("*.pl")},
        {QStringLiteral("CGI Scripts (*.cgi)"), QStringLiteral("*.cgi")},
        {QStringLiteral("Perl Scripts (*.cgi;*.pl)"), QStringLiteral("*.pl;*.cgi")},
    };
}
