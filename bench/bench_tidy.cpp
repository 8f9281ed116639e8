// Tidy Script and Critique Script on large scripts, side by side with the tools' own times. Each
// editor time runs from the menu command to the repaint of the text after the tool's result is
// in, in the painted main window; each tool time is the tool alone on the same bytes, run by this
// program right before (so a slow phase of the machine hits both).
//
//   tidyWithPerltidy   Tidy of a generated script (3.3 MB by default) with the real perltidy:
//                      editor_ms against perltidy_ms; over_ms is the difference.
//   tidyReplacement    the same with perltidy mapped in programs.map to `cat` of perltidy's
//                      recorded output: what the editor adds around the tool (sending the bytes,
//                      reading them back, the one replacement, the repaint), against cat_ms.
//   critiqueMarks      Critique with perlcritic mapped to `cat` of 10,000 violations the real
//                      perlcritic reported (at severity 1) for a generated script: the time from
//                      the tool's end to the marks painted (editor_ms less cat_ms); perlcritic's
//                      own time on that script is measured once, at the start.
//
//   bench_tidy [--script-mb N] [benchmark options...]
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString g_megabytes = QStringLiteral("3.3");
QByteArray g_script;         // the script Tidy works on
QTemporaryDir *g_folder;     // recorded outputs and the tools that replay them
QByteArray g_critiqued;      // the script Critique works on
double g_perlcriticMs = 0;   // perlcritic's own time on it

struct ToolRun {
    QByteArray output;
    double ms = -1;
};

ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess tool;
    QElapsedTimer time;
    time.start();
    tool.start(program, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(600000))
        return {};
    return {tool.readAllStandardOutput(), time.nsecsElapsed() / 1e6};
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Maps program to a script in the window's program folder that reads its input and then
// replays recorded; the script's path, for timing it alone.
QString replay(PaintedWindow &painted, const char *program, const QString &recorded)
{
    const QDir folder(painted.fixture().programFolder.path());
    const QString tool = folder.filePath(QStringLiteral("replay"));
    const bool written = writeFile(tool, "#!/bin/sh\ncat >/dev/null\nexec cat '" + recorded.toLocal8Bit() + "'\n", true)
        && writeFile(folder.filePath(QStringLiteral("programs.map")), QByteArray(program) + " = %D/replay %*\n");
    return written ? tool : QString();
}

// Runs the menu item and the event loop until the tool's result is in and painted; -1 on failure.
double editorMs(PaintedWindow &painted, const char *item, const QString &hintStart)
{
    RichTextControl &text = painted.text();
    QElapsedTimer time;
    time.start();
    // Wakes the loop below now and then; it sleeps in between, as the editor's own loop does, so
    // the tool has the processor to itself.
    QTimer tick;
    tick.start(100);
    painted.window().action(QLatin1String(item))->trigger();
    while (text.busyPointer() || !painted.window().hint().startsWith(hintStart)) {
        if (time.elapsed() > 600000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The paint of the new text (one more, if it came already within the loop).
    if (!painted.repaintAfter([&text] { text.viewport()->update(); }))
        return -1;
    return time.nsecsElapsed() / 1e6;
}

// perltidy's output for the Tidy script, recorded on first use.
bool recordTidied(const QString &path)
{
    static bool recorded = false;
    if (!recorded) {
        const ToolRun tidied = runTool(QStringLiteral("perltidy"), {QStringLiteral("-st"), QStringLiteral("-se")}, g_script);
        recorded = tidied.ms >= 0 && writeFile(path, tidied.output);
    }
    return recorded;
}

// 10,000 of perlcritic's violations for a script of 5,004 lines that each break two policies at
// severity 1, recorded on first use; perlcritic's own time on it.
bool recordCritique(const QString &path)
{
    static bool recorded = false;
    if (!recorded) {
        g_critiqued = "use strict;\nuse warnings;\nour $VERSION = 1;\n" + QByteArray("print \"x\";\n").repeated(5000) + "1;\n";
        std::fprintf(stderr, "bench: running perlcritic on 5,004 lines at severity 1 (minutes)...\n");
        const ToolRun critique = runTool(QStringLiteral("perlcritic"),
                                         {QStringLiteral("--verbose"), QStringLiteral("%l:%c:%s:%p:%m\\n"),
                                          QStringLiteral("--severity"), QStringLiteral("1"), QStringLiteral("-")},
                                         g_critiqued);
        g_perlcriticMs = critique.ms;
        const QList<QByteArray> violations = critique.output.split('\n');
        recorded = critique.ms >= 0 && violations.size() > 10000
            && writeFile(path, violations.mid(0, 10000).join('\n') + '\n');
    }
    return recorded;
}

void tidy(benchmark::State &state, bool realTool)
{
    PaintedWindow painted;
    RichTextControl &text = painted.text();
    const QString recorded = g_folder->filePath(QStringLiteral("tidied.pl"));
    const QString replaying = realTool || !recordTidied(recorded) ? QString() : replay(painted, "perltidy", recorded);
    if (!realTool && replaying.isEmpty()) {
        state.SkipWithError("cannot write the replaying tool");
        return;
    }
    for (auto _ : state) {
        text.setText(QString::fromUtf8(g_script));
        processUntilIdle();
        const ToolRun alone = realTool ? runTool(QStringLiteral("perltidy"), {QStringLiteral("-st"), QStringLiteral("-se")}, g_script)
                                       : runTool(replaying, {}, g_script);
        const double editor = editorMs(painted, "mnuTidy", QStringLiteral("perltidy:"));
        if (alone.ms < 0 || editor < 0 || painted.window().hint() != QLatin1String("perltidy: tidied")) {
            state.SkipWithError(qPrintable(QStringLiteral("tidy failed: ") + painted.window().hint()));
            break;
        }
        state.SetIterationTime(editor / 1000);
        state.counters[realTool ? "perltidy_ms" : "cat_ms"] = alone.ms;
        state.counters["editor_ms"] = editor;
        state.counters["over_ms"] = editor - alone.ms;
    }
    state.counters["MB"] = g_script.size() / double(1 << 20);
}

void tidyWithPerltidy(benchmark::State &state) { tidy(state, true); }
void tidyReplacement(benchmark::State &state) { tidy(state, false); }

void critiqueMarks(benchmark::State &state)
{
    PaintedWindow painted;
    RichTextControl &text = painted.text();
    const QString recorded = g_folder->filePath(QStringLiteral("critique.txt"));
    const QString replaying = recordCritique(recorded) ? replay(painted, "perlcritic", recorded) : QString();
    if (replaying.isEmpty()) {
        state.SkipWithError("cannot write the replaying tool");
        return;
    }
    painted.fixture().context.preferences().critiqueSeverity = 1;
    text.setText(QString::fromUtf8(g_critiqued));
    processUntilIdle();
    for (auto _ : state) {
        const ToolRun alone = runTool(replaying, {}, g_critiqued);
        const double editor = editorMs(painted, "mnuCritique", QStringLiteral("Perl::Critic:"));
        if (alone.ms < 0 || editor < 0 || painted.window().hint() != QLatin1String("Perl::Critic: 10000 violations at severity 1")) {
            state.SkipWithError(qPrintable(QStringLiteral("critique failed: ") + painted.window().hint()));
            break;
        }
        state.SetIterationTime(editor / 1000);
        state.counters["cat_ms"] = alone.ms;
        state.counters["editor_ms"] = editor;
        state.counters["after_end_ms"] = editor - alone.ms;
    }
    state.counters["perlcritic_ms"] = g_perlcriticMs;
}

} // namespace

BENCHMARK(tidyWithPerltidy)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tidyReplacement)->Iterations(1)->Repetitions(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(critiqueMarks)->Iterations(1)->Repetitions(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietPlatformNotes();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--script-mb") == 0) {
            g_megabytes = QString::fromLocal8Bit(argv[i + 1]);
            for (int j = i; j + 2 < argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    const std::optional<QString> script = generatedScript({g_megabytes});
    if (!script)
        return 1;
    g_script = script->toUtf8();
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
