// Typing in a long script as the user sees it: each key (press and release) goes through the real
// main window, its typing aids and colouring while typing (on Space), and is timed until the text
// has been repainted: the keys of "print x; " in turn, or Space and Enter in turn. Keys at the end of the
// script against the same keys at its start: the cost of a key must not grow with the distance
// from the start.
//
//   bench_typing [--script-mb N] [benchmark options...]
//
// --script-mb N   size of the generated scripts in megabytes (default 10, fractions allowed)
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"

#include <benchmark/benchmark.h>

#include <QTest>

namespace {

BenchScripts g_scripts;

void typeKeys(benchmark::State &state)
{
    const bool ascii = state.range(0);
    const bool atTheEnd = state.range(1);
    const bool passes = state.range(2); // Space and Enter in turn, each one a colouring pass
    PaintedWindow painted;
    RichTextControl &text = painted.text();
    painted.window().state.txtStart = 0;
    text.setText(g_scripts.script(ascii));
    const int length = text.textLength();
    const int caret = atTheEnd ? length : 0;
    text.setSelStart(caret);
    painted.window().state.txtStart = caret;
    processUntilIdle();

    static const Qt::Key keys[] = {Qt::Key_P, Qt::Key_R, Qt::Key_I, Qt::Key_N, Qt::Key_T,
                                   Qt::Key_Space, Qt::Key_X, Qt::Key_Semicolon, Qt::Key_Space};
    int pressed = 0;
    for (auto _ : state) {
        const Qt::Key key = passes ? (pressed % 2 ? Qt::Key_Return : Qt::Key_Space) : keys[pressed % std::size(keys)];
        ++pressed;
        if (!painted.repaintAfter([&] { QTest::keyClick(&text, key); })) {
            state.SkipWithError("no repaint after a key");
            break;
        }
    }
    if (text.textLength() < length + pressed) // Enter puts in CR LF and maybe an indentation
        state.SkipWithError("not every key went in");
    state.counters["MB"] = g_scripts.megabytes.toDouble();
}

} // namespace

BENCHMARK(typeKeys)
    ->ArgNames({"ascii", "atTheEnd", "passes"})
    ->ArgsProduct({{1, 0}, {0, 1}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, &g_scripts);
}
