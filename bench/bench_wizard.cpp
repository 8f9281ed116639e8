// Code wizards and rich text: filling a 1 MB template with 10,000 tags, reading a 1 MB RTF
// wizard or template, and writing the RTF of a 1 MB coloured script from the text control
// (what "Save Wizard" writes as the template).
//
//   bench_wizard [benchmark options...]
#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "document/rtfreader.h"
#include "document/rtfwriter.h"
#include "wizard/wizardtext.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int Megabyte = 1 << 20;

// About a megabyte of Perl with `tags` answer tags spread evenly, plus a sprinkling of
// non-ASCII text as real scripts have.
QString perlTemplate(int tags)
{
    const QString line = QStringLiteral("my $value = 'text of the template, some of it accented: caf\u00e9';\r\n");
    QString text;
    text.reserve(Megabyte + 1024);
    const int linesPerTag = qMax(1, Megabyte / tags / int(line.size()));
    for (int k = 0, placed = 0; text.size() < Megabyte; ++k) {
        text += line;
        if (k % linesPerTag == 0 && placed < tags) {
            text += wizardtext::AnswerTag + QStringLiteral("\r\n");
            ++placed;
        }
    }
    return text;
}

void BM_FillTemplate(benchmark::State &state)
{
    QString text;
    QStringList answers;
    for (int k = 0; k < 10000; ++k) {
        text += QStringLiteral("my $value%1 = 'some text of the template'; # padding out the line...........\r\n").arg(k);
        text += wizardtext::AnswerTag;
        answers << QStringLiteral("answer %1").arg(k);
    }
    while (text.size() < Megabyte)
        text += QStringLiteral("# tail\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(wizardtext::fill(text, answers));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_FillTemplate)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State &state)
{
    const QString text = perlTemplate(100);
    RtfContent content{text, {}, {}, 0};
    for (int at = 0; at + 20 < text.size(); at += 40)
        content.colours.append({at, 10, qRgb(0, 0, 200)});
    const QByteArray rtf = rtf::write(content);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(rtf));
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtfOfColouredScript(benchmark::State &state)
{
    RichTextControl control;
    const QString text = perlTemplate(100);
    control.setText(text);
    QVector<RichTextControl::ColourRun> runs;
    const QColor colours[] = {QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 128, 0)};
    for (int at = 0, k = 0; at + 20 < text.size(); at += 30, ++k)
        runs.append({at, 8, colours[k % 3]});
    control.applyColourRuns(runs);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(richContent(control)));
    state.counters["colour runs"] = double(runs.size());
}
BENCHMARK(BM_WriteRtfOfColouredScript)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
