/*
 * Starts the benchmark programs and serves them between steps. runWindowBenchmarks makes the
 * QApplication on the offscreen platform unless another is set, silences the platform's notes,
 * takes --script-mb out of argv and has perl run genperl.pl twice, then hands the rest to Google
 * Benchmark. The script option must be gone from argv before benchmark::Initialize, or
 * ReportUnrecognizedArguments makes the program return 1.
 */
#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef VELMORA_BENCH_DIR
#error "VELMORA_BENCH_DIR must name the folder holding genperl.pl"
#endif

void processUntilIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer limit;
    limit.start();
    for (;;) {
        // Posted events go out before each pass. The loop ends only on a pass where processEvents
        // reports it handled nothing, so a zero-interval timer that keeps firing keeps it going.
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
        // The limit is checked only after a busy pass, and exceeding it aborts the whole program
        // instead of returning.
        if (limit.elapsed() > 120000) {
            std::fprintf(stderr, "bench: the event loop did not come to rest within 120 s\n");
            std::abort();
        }
    }
}

std::optional<QString> generatedScript(const QStringList &arguments)
{
    QProcess perl;
    // The generator's folder is fixed at build time by VELMORA_BENCH_DIR, and "perl" is looked up
    // by name.
    perl.start(QStringLiteral("perl"), QStringList{QStringLiteral(VELMORA_BENCH_DIR "/genperl.pl")} + arguments);
    // A timeout, a crash or a nonzero exit each count as failure, and perl's own stderr is added
    // to the message.
    if (!perl.waitForFinished(120000) || perl.exitStatus() != QProcess::NormalExit || perl.exitCode() != 0) {
        std::fprintf(stderr, "bench: perl genperl.pl %s failed: %s %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                     qPrintable(perl.errorString()), perl.readAllStandardError().constData());
        return std::nullopt;
    }
    // All of stdout is the script, read as UTF-8 so the mixed script keeps its non-ASCII
    // characters.
    return QString::fromUtf8(perl.readAllStandardOutput());
}

std::optional<BenchScripts> scriptsFromArguments(int &argc, char **argv)
{
    BenchScripts scripts;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--script-mb") == 0) {
            scripts.megabytes = QString::fromLocal8Bit(argv[i + 1]);
            // The option and its value are removed by shifting the later arguments down by two.
            // Example: prog --script-mb 2 --foo, argc 4, becomes prog --foo with argc 2.
            for (int j = i; j + 2 < argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    // Both scripts get the same size argument, and if either fails there are no scripts at all.
    std::optional<QString> ascii = generatedScript({QStringLiteral("--ascii"), scripts.megabytes});
    std::optional<QString> mixed = generatedScript({scripts.megabytes});
    if (!ascii || !mixed)
        return std::nullopt;
    scripts.ascii = *ascii;
    scripts.mixed = *mixed;
    return scripts;
}

namespace {
QtMessageHandler g_previousHandler = nullptr;

void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages beginning with this phrase are dropped; every other message goes to the
    // handler that was installed before, if there was one.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

void quietPlatformNotes()
{
    g_previousHandler = qInstallMessageHandler(dropPlatformNotes);
}

int runWindowBenchmarks(int argc, char **argv, BenchScripts *scripts)
{
    // A platform set in the environment is kept, so the benchmarks can also run on a real display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietPlatformNotes();
    // Programs that pass no scripts never start perl.
    if (scripts) {
        const std::optional<BenchScripts> made = scriptsFromArguments(argc, argv);
        if (!made)
            return 1;
        *scripts = *made;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
