/*
 * Sorts the editor's argument text into a start switch, and builds and takes apart the recover
 * command line; both directions use the one recover prefix, so they stay in step.
 */
#include "commandlineswitch.h"

#include "platform/commandline.h"

namespace {
const QString RecoverSwitch = QStringLiteral("--recover ");
} // namespace

StartSwitch classifyArguments(const QString &argumentText)
{
    if (argumentText.isEmpty())
        return StartSwitch::None;
    const QString upper = argumentText.toUpper();
    if (upper == QLatin1String("/DRAXIL"))
        return StartSwitch::Draxil;
    if (upper == QLatin1String("/PROJMGR"))
        return StartSwitch::ProjMgr;
    if (upper == QLatin1String("/FIX"))
        return StartSwitch::Fix;
    // The prefix is case-sensitive and needs a path after it: "--recover C:/a.pl" is Recover, but
    // "--recover " alone falls through and becomes a Script path.
    if (argumentText.startsWith(RecoverSwitch) && argumentText.size() > RecoverSwitch.size())
        return StartSwitch::Recover;
    return StartSwitch::Script;
}

QString recoveryCopyArgument(const QString &argumentText)
{
    return argumentText.mid(RecoverSwitch.size());
}

QString recoverCommandLine(const QString &copyPath)
{
    return QStringLiteral("ondrel ") + RecoverSwitch + quoteArgument(copyPath);
}
