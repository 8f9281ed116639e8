// A key in a long script with the recovery copy taken as part of it: each key (press and
// release) goes through the real main window and is timed until the text has been repainted,
// with the recovery keeper taking the copy of the whole text at the same moment (copy:1) or
// not (copy:0, the yardstick). Taking the copy is the work left on the event thread; the copy
// is written on a worker, and each write is waited for, untimed, before the next key so that
// every timed key takes a copy. Caret at the start or at the end of the script.
//
//   bench_recovery [--script-mb N] [benchmark options...]
//
// --script-mb N   size of the generated scripts in megabytes (default 10, fractions allowed)
#include "app/recoverykeeper.h"
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

BenchScripts g_scripts;

void keyWithCopy(benchmark::State &state)
{
    const bool atTheEnd = state.range(0);
    const bool copy = state.range(1);
    PaintedWindow painted;
    RichTextControl &text = painted.text();
    RecoveryKeeper &keeper = painted.window().recovery();
    text.setText(g_scripts.script(false));
    const int length = text.textLength();
    text.setSelStart(atTheEnd ? length : 0);
    processUntilIdle();

    QSignalSpy written(&keeper, &RecoveryKeeper::copyWritten);
    static const Qt::Key keys[] = {Qt::Key_P, Qt::Key_R, Qt::Key_I, Qt::Key_N, Qt::Key_T, Qt::Key_X};
    int pressed = 0;
    qint64 slowestNs = 0;
    for (auto _ : state) {
        const Qt::Key key = keys[pressed++ % std::size(keys)];
        const int writes = written.size();
        QElapsedTimer keyTime;
        keyTime.start();
        if (!painted.repaintAfter([&] {
                QTest::keyClick(&text, key);
                if (copy)
                    keeper.takeCopyNow();
            })) {
            state.SkipWithError("no repaint after a key");
            break;
        }
        slowestNs = qMax(slowestNs, keyTime.nsecsElapsed());
        if (copy) {
            state.PauseTiming();
            if (written.size() == writes && !written.wait(30000)) {
                state.SkipWithError("the copy was not written");
                break;
            }
            if (!written.last().first().toString().isEmpty()) {
                state.SkipWithError(qPrintable(written.last().first().toString()));
                break;
            }
            state.ResumeTiming();
        }
    }
    if (text.textLength() < length + pressed)
        state.SkipWithError("not every key went in");
    state.counters["MB"] = g_scripts.megabytes.toDouble();
    state.counters["slowest_ms"] = slowestNs / 1e6;
}

} // namespace

BENCHMARK(keyWithCopy)
    ->ArgNames({"atTheEnd", "copy"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, &g_scripts);
}
