#pragma once

#include "windowstate.h"

#include <QString>
#include <QStringList>

// What became of a start: started, or why not, in sentences the user can be shown.
struct LaunchResult {
    bool ok = false;
    QString reason; // empty when started

    static LaunchResult started() { return {true, QString()}; }
    static LaunchResult failed(QString reason) { return {false, std::move(reason)}; }
};

// Starts a program from a command line as an independent process and never waits for it.
class Launcher {
public:
    virtual ~Launcher() = default;
    LaunchResult start(const QString &commandLine, WindowState state) { return start(commandLine, state, {}); }
    // environment: "NAME=value" entries over this process's environment, for the program started.
    virtual LaunchResult start(const QString &commandLine, WindowState state, const QStringList &environment) = 0;
};
