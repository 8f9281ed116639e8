// Marking messages in the painted main window: 10,000 lines of a 10 MB script (every n-th line,
// errors and warnings mixed) marked until the text is repainted, and F8 to the next mark after
// lines were added above all of them (the hint line then looks the marks up again).
//
//   bench_errormarks [--script-mb N] [benchmark options...]
#include "app/errormarks.h"
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"

#include <benchmark/benchmark.h>

#include <QAction>

namespace {

BenchScripts g_scripts;
constexpr int MarkedLines = 10000;

QList<perlmessages::Message> messagesOver(int lineCount)
{
    QList<perlmessages::Message> messages;
    const int step = std::max(1, lineCount / MarkedLines);
    for (int line = 1; line <= lineCount && messages.size() < MarkedLines; line += step) {
        const bool error = messages.size() % 3 == 0;
        messages.append({QStringLiteral("-"), line, QStringLiteral("Something at - line %1.").arg(line),
                         error ? perlmessages::Severity::Error : perlmessages::Severity::Warning});
    }
    return messages;
}

void markTenThousandLines(benchmark::State &state)
{
    PaintedWindow painted;
    painted.text().setText(g_scripts.ascii);
    processUntilIdle();
    const QList<perlmessages::Message> messages = messagesOver(painted.text().lineCount());
    ErrorMarks &marks = painted.window().errorMarks();
    for (auto _ : state) {
        if (!painted.repaintAfter([&] { marks.show(messages); }))
            state.SkipWithError("no repaint");
        state.PauseTiming();
        marks.clear();
        processUntilIdle();
        state.ResumeTiming();
    }
    state.counters["marks"] = double(messages.size());
}
BENCHMARK(markTenThousandLines)->Unit(benchmark::kMillisecond);

void nextErrorAfterEdits(benchmark::State &state)
{
    PaintedWindow painted;
    RichTextControl &text = painted.text();
    text.setText(g_scripts.ascii);
    processUntilIdle();
    painted.window().errorMarks().show(messagesOver(text.lineCount()));
    QAction *next = painted.window().action(QStringLiteral("mnuNextError"));
    for (auto _ : state) {
        state.PauseTiming();
        text.setCursorPosition(0, 0);
        text.insert(QStringLiteral("\n"));
        processUntilIdle();
        state.ResumeTiming();
        if (!painted.repaintAfter([&] { next->trigger(); }))
            state.SkipWithError("no repaint");
    }
}
BENCHMARK(nextErrorAfterEdits)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, &g_scripts);
}
