/*
 * Builds the editor's path in the launcher's folder, adding a slash only when the folder lacks
 * one, and the quoted command line that runs it with /draxil.
 */
#include "editorcommand.h"

#include "platform/commandline.h"

QString editorPath(const QString &launcherFolder)
{
    // The root folder already ends with the separator.
    return launcherFolder.endsWith(QLatin1Char('/')) ? launcherFolder + QStringLiteral("ondrel")
                                                     : launcherFolder + QStringLiteral("/ondrel");
}

QString editorCommandLine(const QString &launcherFolder)
{
    return quoteArgument(editorPath(launcherFolder)) + QStringLiteral(" /draxil");
}
