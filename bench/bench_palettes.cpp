// Showing a tool palette for the first time, as the user does it: the View item of the real main
// window (shown, handlers connected) is chosen, and the time runs until the event loop is idle
// again, so the palette has been made, placed, shown and painted. Each iteration starts from a
// new main window, outside the timing.
#include "app/palettes.h"
#include "app/toolpalette.h"
#include "benchsupport.h"
#include "benchwindow.h"

#include <benchmark/benchmark.h>

#include <QAction>

#include <memory>

namespace {

void showPaletteFirstTime(benchmark::State &state)
{
    const auto kind = state.range(0) ? Palettes::Kind::Program : Palettes::Kind::File;
    const QString item = kind == Palettes::Kind::File ? QStringLiteral("mnuToolBox") : QStringLiteral("mnuProgTbx");
    for (auto _ : state) {
        state.PauseTiming();
        auto painted = std::make_unique<PaintedWindow>();
        processUntilIdle();
        state.ResumeTiming();
        painted->window().action(item)->trigger();
        processUntilIdle();
        state.PauseTiming();
        ToolPalette *palette = painted->window().palettes().palette(kind);
        if (!palette || !palette->isVisible())
            state.SkipWithError("the palette is not on show");
        painted.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(showPaletteFirstTime)->ArgName("program")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
