#pragma once

#include "platform/launcher.h"

#include <QList>

// Records each command line and window state; answers with a settable result.
class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString commandLine;
        WindowState state;
        QStringList environment;
    };
    QList<Start> starts;
    bool succeed = true;
    // The reason given when succeed is false; callers are to show it.
    QString failureReason = QStringLiteral("xterm was not found on the PATH.");

    using Launcher::start;
    LaunchResult start(const QString &commandLine, WindowState state, const QStringList &environment) override
    {
        starts << Start{commandLine, state, environment};
        return succeed ? LaunchResult::started() : LaunchResult::failed(failureReason);
    }
};
