// Colouring the six colour words through the painted main window: the "Whole script" command until
// the text is repainted, the same with every colour read afterwards, the first Space after ctrl+End
// (a pass from the start of the script); the match finder alone on UTF-16 and on UTF-8; and, for
// comparison, the pass done position by position on the control (on a small script; its time per
// megabyte is reported). The scripts are generated in memory from typical Perl lines; the colour
// table is the factory one.
//
//   bench_colouring [benchmark options...]
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"
#include "editing/colourcoding.h"
#include "editing/colourmatcher.h"
#include "editing/colourtable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// A script of about `bytes` characters made of everyday Perl: variables, prints, subs, opens,
// comments, here-documents and the odd exit.
QString perlScript(int bytes)
{
    static const char *const lines[] = {
        "#!/usr/bin/perl -w",
        "use strict;",
        "# read the records and print a summary of each %1",
        "my $count%1 = 0;",
        "my @names%1 = qw(alpha beta gamma delta);",
        "my %seen%1 = ();",
        "sub handle_%1 {",
        "    my ($self, $record) = @_;",
        "    return unless defined $record->{name};",
        "    $seen%1{$record->{name}}++;",
        "    printf(\"%-20s %5d\\n\", $record->{name}, $record->{size});",
        "}",
        "open(my $in%1, '<', $file) or die \"cannot open $file: $!\";",
        "while (my $line = <$in%1>) {",
        "    chomp $line;",
        "    next if $line =~ /^\\s*#/;",
        "    my @fields = split /\\t/, $line;",
        "    print \"Field: $fields[0] of \" . scalar(@fields) . \"\\n\";",
        "    $count%1 += @fields;",
        "}",
        "close($in%1);",
        "opendir(my $dir, $path) || die;",
        "foreach my $entry (sort readdir $dir) { print STDERR \"$entry\\n\" if -f \"$path/$entry\"; }",
        "print <<\"END\";",
        "Total: $count%1 records, subroutine handle_%1 done",
        "END",
        "exit;",
        "",
    };
    constexpr int lineCount = int(sizeof lines / sizeof *lines);
    QString script;
    script.reserve(bytes + 200);
    for (int n = 0; script.size() < bytes; ++n) {
        const QString line = QString::fromLatin1(lines[n % lineCount]);
        script += line.contains(QLatin1String("%1")) ? line.arg(n / lineCount) : line;
        script += QLatin1String("\r\n");
    }
    return script;
}

const QString &scriptOf(int bytes)
{
    static std::map<int, QString> scripts;
    auto found = scripts.find(bytes);
    if (found == scripts.end())
        found = scripts.emplace(bytes, perlScript(bytes)).first;
    return found->second;
}

// The painted main window on a script, caret at its end, start mark at 0: as after opening the
// script and ctrl+End.
struct Editor {
    PaintedWindow painted;
    RichTextControl &text = painted.text();

    explicit Editor(const QString &script) { load(script); }
    void load(const QString &script)
    {
        text.setText(script);
        painted.window().state.txtStart = 0;
        text.setSelStart(text.textLength());
        processUntilIdle();
    }
    ColourCoding &coding() { return *painted.window().findChild<ColourCoding *>(); }
};

// "Whole script" until the text is repainted.
void BM_WholeScript(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    Editor editor(scriptOf(bytes));
    for (auto _ : state) {
        if (!editor.painted.repaintAfter([&] { editor.coding().colourWholeScript(); }))
            state.SkipWithError("no repaint");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// "Whole script", then every colour of the text read (as saving it as rich text does), on a
// black script each time.
void BM_WholeScriptAllColoursRead(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    Editor editor(scriptOf(bytes));
    for (auto _ : state) {
        editor.coding().colourWholeScript();
        benchmark::DoNotOptimize(editor.text.colourRuns(0, editor.text.textLength()).size());
        state.PauseTiming();
        editor.load(scriptOf(bytes));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// The first Space after opening the script and ctrl+End: the colouring pass runs from the start
// mark 0 to the end; until the text is repainted. The script is loaded again, untimed, each time.
void BM_FirstSpaceAfterJump(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    Editor editor(scriptOf(bytes));
    for (auto _ : state) {
        if (!editor.painted.repaintAfter([&] { QTest::keyClick(&editor.text, Qt::Key_Space); }))
            state.SkipWithError("no repaint");
        state.PauseTiming();
        editor.load(scriptOf(bytes));
        state.ResumeTiming();
    }
}

void BM_Matcher(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    const QString &script = scriptOf(bytes);
    const ColourTable table = ColourTable::factory();
    qsizetype runs = 0;
    for (auto _ : state) {
        const QVector<ColourMatcher::Run> found = ColourMatcher::runs(script, 0, int(script.size()), table);
        runs = found.size();
        benchmark::DoNotOptimize(found.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["runs"] = double(runs);
}

void BM_Utf8Matcher(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    const QByteArray script = scriptOf(bytes).toUtf8();
    const ColourTable table = ColourTable::factory();
    const ColourMatcher::Utf8Words words(table);
    qsizetype runs = 0;
    for (auto _ : state) {
        const QVector<ColourMatcher::Run> found = ColourMatcher::utf8Runs(script, 0, int(script.size()), table, words);
        runs = found.size();
        benchmark::DoNotOptimize(found.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["runs"] = double(runs);
}

// The naive pass: per position a caret move and six selections, read and compared,
// plus a colour change per match, all on the control.
void BM_NaivePassOnControl(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    Editor editor(scriptOf(bytes));
    RichTextControl &text = editor.text;
    const ColourTable table = ColourTable::factory();
    const int end = int(text.text().size());
    for (auto _ : state) {
        for (int i = 0; i <= end; ++i) {
            text.setSelStart(i);
            for (const ColourTable::Entry &entry : table.entries) {
                text.setSelLength(int(entry.word.size()));
                if (text.selText() == entry.word)
                    text.setSelColor(QColor::fromRgb(entry.colour));
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    // Seconds one megabyte would take at this speed.
    state.counters["s_per_MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
}

constexpr int OneMB = 1 << 20;

} // namespace

BENCHMARK(BM_WholeScript)->Arg(OneMB)->Arg(10 * OneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScriptAllColoursRead)->Arg(OneMB)->Arg(10 * OneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSpaceAfterJump)->Arg(OneMB)->Arg(10 * OneMB)->Arg(30 * OneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Matcher)->Arg(OneMB)->Arg(10 * OneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Matcher)->Arg(OneMB)->Arg(10 * OneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaivePassOnControl)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The offscreen platform warns each time the Working window is shown.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!message.contains(QLatin1String("does not support raise")))
        std::fprintf(stderr, "%d: %s\n", int(type), qPrintable(message));
}

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
