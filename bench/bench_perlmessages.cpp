// Reading perl's messages: 100,000 lines of perl's standard error, made of the stored outputs
// of tests/perltools/fixtures (all the message forms) repeated, read into messages.
//
//   bench_perlmessages [benchmark options...]
#include "perltools/perlmessages.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#ifndef VELMORA_FIXTURES_DIR
#error "VELMORA_FIXTURES_DIR must name the folder holding the stored outputs"
#endif

namespace {

struct Input {
    QString text;
    qsizetype lines = 0;
};

// Joins every .err file in the outputs folder, in name order, then repeats that whole text until
// it holds at least `wanted` lines; for example, files with 400 line breaks in all and 100000
// wanted give 250 copies. Files that cannot be opened are left out.
Input manyLines(qsizetype wanted)
{
    const QDir outputs(QStringLiteral(VELMORA_FIXTURES_DIR "/outputs"));
    QString all;
    for (const QString &name : outputs.entryList({QStringLiteral("*.err")}, QDir::Files, QDir::Name)) {
        QFile file(outputs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    Input input;
    const qsizetype perCopy = all.count(u'\n');
    // Without the perCopy check, outputs with no line break would loop forever; they give zero
    // lines instead.
    while (perCopy > 0 && input.lines < wanted) {
        input.text += all;
        input.lines += perCopy;
    }
    return input;
}

void BM_ParseMessages(benchmark::State &state)
{
    const Input input = manyLines(state.range(0));
    // Zero lines means the folder had no readable .err files or they held no line break.
    if (input.lines == 0) {
        state.SkipWithError("no stored outputs");
        return;
    }
    const QStringList names{QStringLiteral("syntax7.pl"), QStringLiteral("-")};
    qsizetype messages = 0;
    for (auto _ : state) {
        const QList<perlmessages::Message> parsed = perlmessages::parse(input.text, 255, names);
        // The counter reports the message count from the last parse.
        messages = parsed.size();
        benchmark::DoNotOptimize(parsed.constData());
    }
    state.counters["lines"] = static_cast<double>(input.lines);
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_ParseMessages)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
