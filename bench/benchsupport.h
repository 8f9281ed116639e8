#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Helpers shared by the benchmark programs.

// Runs the event loop until a pass over it finds nothing to do: posted events, paints, and the
// zero-interval timers through which the text control does its deferred work. Aborts after 120 s.
void processUntilIdle();

// A script made by bench/genperl.pl with the given arguments (size, --ascii, ...); nothing, after
// a message, when perl failed.
std::optional<QString> generatedScript(const QStringList &arguments);

// The scripts of the editing benchmarks, made by genperl.pl at start: pure ASCII, and mixed
// (a few characters outside ASCII, 'ß' among them).
struct BenchScripts {
    QString megabytes = QStringLiteral("10");
    QString ascii;
    QString mixed;
    const QString &script(bool pureAscii) const { return pureAscii ? ascii : mixed; }
};
// Takes "--script-mb N" (default 10) out of the arguments and makes the scripts; nothing when
// perl failed.
std::optional<BenchScripts> scriptsFromArguments(int &argc, char **argv);

// Drops the offscreen platform's notes that it cannot raise windows or pass on size hints;
// other messages go on as before.
void quietPlatformNotes();

// The main of a benchmark program on the painted window: the offscreen platform unless another is
// set, the platform's notes quiet, the editing scripts made when `scripts` is given ("--script-mb
// N"), then the benchmarks Google Benchmark's own arguments select. The program's exit status.
int runWindowBenchmarks(int argc, char **argv, BenchScripts *scripts = nullptr);
