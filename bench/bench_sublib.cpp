// The record editor on a library of 10,000 records (8 MB), through the real windows: opening it
// and showing record 1 (the first showing, and "Open Library" again), ">>>", deleting record 1 (every later record moves up, the file is
// replaced whole), and Build Library/Module of all records into the builder.
#include "app/editorwindow.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"
#include "sublib/libbuildwindow.h"
#include "sublib/routinerecord.h"
#include "sublib/sublibwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {
// This count also fixes the title the checks expect, "Record  1 of  10000".
constexpr int Records = 10000;

// Builds 10,000 fixed-size records back to back, so the result is Records * RoutineRecord::Size
// bytes. Record i is named routine_i, and its code is repeated CRLF lines until it has at least
// 560 characters, then a closing brace, all fitted to CodeWidth by fixedText.
QByteArray bigLibrary()
{
    QByteArray bytes;
    bytes.reserve(Records * RoutineRecord::Size);
    for (int i = 1; i <= Records; ++i) {
        RoutineRecord record;
        record.version = 1;
        record.lastRevised = 45426;
        record.routineName = RoutineRecord::fixedText(QStringLiteral("routine_%1").arg(i), RoutineRecord::TextWidth);
        record.authorName = RoutineRecord::fixedText(QStringLiteral("Bench"), RoutineRecord::TextWidth);
        QString code = QStringLiteral("sub routine_%1 {\r\n").arg(i);
        while (code.size() < 560)
            code += QStringLiteral("    my $value = shift; # keeps the record well filled\r\n");
        record.code = RoutineRecord::fixedText(code + QStringLiteral("}\r\n"), RoutineRecord::CodeWidth);
        bytes += record.toBytes();
    }
    return bytes;
}

// Each Bench has its own fixture and editor window, and window is built from fixture.context, so
// fixture must stay declared first. Construction builds the library and writes it.
struct Bench {
    EditorFixture fixture;
    EditorWindow window{fixture.context};
    QByteArray library = bigLibrary();

    Bench() { writeLibrary(); }
    // Replaces the file "Perl" in the fixture's program folder whole; it is called again to
    // restore the library after deletions. A failed write aborts the process.
    void writeLibrary()
    {
        QFile file(fixture.programFolder.filePath(QStringLiteral("Perl")));
        if (!file.open(QIODevice::WriteOnly) || file.write(library) != library.size())
            qFatal("cannot write the library");
    }
    // Opens the record editor through its menu action and returns the window found by the object
    // name "SubLib".
    SubLibWindow *open()
    {
        window.action(QStringLiteral("mnuSubLib"))->trigger();
        return window.findChild<SubLibWindow *>(QStringLiteral("SubLib"));
    }
    static void click(SubLibWindow *subLib, const char *name)
    {
        subLib->findChild<QPushButton *>(QLatin1String(name))->click();
    }
};

// The first showing: the record editor and the builder are made, the library opened, record 1 shown.
void firstShowing(benchmark::State &state)
{
    // A new Bench for each iteration makes every open a first showing. Building and destroying it,
    // including the library generation and write, are not timed.
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        state.ResumeTiming();
        SubLibWindow *subLib = bench->open();
        state.PauseTiming();
        if (subLib->windowTitle() != QStringLiteral("Perl: Record  1 of  10000"))
            state.SkipWithError("wrong record shown");
        bench.reset();
        state.ResumeTiming();
    }
}

void openAndShowRecordOne(benchmark::State &state)
{
    Bench bench;
    SubLibWindow *subLib = bench.open();
    for (auto _ : state)
        Bench::click(subLib, "OpenFile"); // the default library again: open, count, show record 1
    if (subLib->windowTitle() != QStringLiteral("Perl: Record  1 of  10000"))
        state.SkipWithError("wrong record shown");
}

void nextRecord(benchmark::State &state)
{
    Bench bench;
    SubLibWindow *subLib = bench.open();
    for (auto _ : state) {
        // When the last record is shown, the editor is moved back to record 1 without timing, so
        // every timed click moves on by one record.
        if (subLib->session().current() == subLib->session().count()) {
            state.PauseTiming();
            subLib->session().setCurrent(1);
            state.ResumeTiming();
        }
        Bench::click(subLib, "NextRecord");
    }
}

void deleteRecordOne(benchmark::State &state)
{
    Bench bench;
    SubLibWindow *subLib = bench.open();
    for (auto _ : state) {
        // Once more than 50 records are gone (a count below 9950), the library is rewritten and
        // reopened without timing, so every deletion works on a nearly full file.
        if (subLib->session().count() < Records - 50) {
            state.PauseTiming();
            bench.writeLibrary();
            Bench::click(subLib, "OpenFile");
            state.ResumeTiming();
        }
        Bench::click(subLib, "DeleteRecord");
    }
}

void buildAll(benchmark::State &state)
{
    Bench bench;
    SubLibWindow *subLib = bench.open();
    for (auto _ : state) {
        state.PauseTiming();
        // The builder left by the previous build, if there is one, is emptied, and the record
        // editor is shown again, so each timed build starts from the same state.
        if (LibBuildWindow *builder = bench.window.findChild<LibBuildWindow *>(QStringLiteral("LibBuild")))
            builder->text().setText(QString());
        subLib->showAgain();
        state.ResumeTiming();
        subLib->findChild<QAction *>(QStringLiteral("mnuBuild"))->trigger();
    }
}
} // namespace

// The slow cases run a fixed number of iterations instead of the library's automatic count.
BENCHMARK(firstShowing)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(openAndShowRecordOne)->Unit(benchmark::kMillisecond);
BENCHMARK(nextRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteRecordOne)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(buildAll)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // The offscreen platform is used only when QT_QPA_PLATFORM is unset or empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
