// Opening and saving a large script, in process: loading it into the text control until the
// control has nothing left to do, writing it back to disk, and the byte conversions alone.
// The script is made at start by bench/genperl.pl (perl is needed); see bench/README.md.
//
//   bench_scriptfile [--script-mb N] [--keep-scripts] [benchmark options...]
//
// --script-mb N     size of the generated scripts in megabytes (default 10, fractions allowed)
// --keep-scripts    leave the temporary folder with the scripts in place and print its path
#include "document/richtextcontrol.h"
#include "document/richtextfile.h"
#include "document/scriptfile.h"
#include "document/textfilecodec.h"
#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef VELMORA_BENCH_DIR
#error "VELMORA_BENCH_DIR must name the folder holding genperl.pl"
#endif

namespace {

// One generated script, made once in main before any benchmark runs; bytes holds the file as read
// back from disk, and is used both as the byte count for throughput and as the reference the save
// benchmarks compare their output against.
struct Script {
    QString name;     // "lf" or "crlf"
    QString path;     // the generated file
    QByteArray bytes; // its content
};

// Folder holding both generated scripts and the files written by the save benchmarks; it is set in
// main before any benchmark is registered, so every benchmark can build its paths in it.
QString g_folder;
// Filled in main in the order lf, then crlf, and load/lf_wrapped relies on index 0 being the lf
// script. The registered lambdas hold references to its elements, so the vector must not grow
// after registration.
std::vector<Script> g_scripts;

// Runs genperl.pl with its standard output written straight to path, adding --crlf for the CRLF
// variant. The size is passed on as text, so fractions such as 2.5 reach the script unchanged. It
// prints perl's error and its standard error, then returns false, if perl runs longer than two
// minutes, crashes or exits non-zero.
bool generate(const QString &path, const QString &megabytes, bool crlf)
{
    QStringList arguments{QStringLiteral(VELMORA_BENCH_DIR "/genperl.pl")};
    if (crlf)
        arguments << QStringLiteral("--crlf");
    arguments << megabytes;
    QProcess perl;
    perl.setStandardOutputFile(path);
    perl.start(QStringLiteral("perl"), arguments);
    if (!perl.waitForFinished(120000) || perl.exitStatus() != QProcess::NormalExit || perl.exitCode() != 0) {
        std::fprintf(stderr, "bench_scriptfile: perl genperl.pl failed: %s %s\n", qPrintable(perl.errorString()),
                     perl.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Wrapping is set before show, and the event loop then runs until idle, so layout and the first
// paint are over before anything is timed.
std::unique_ptr<RichTextControl> shownControl(bool wrapping)
{
    auto control = std::make_unique<RichTextControl>();
    control->resize(1000, 700);
    control->setWrapping(wrapping);
    control->show();
    processUntilIdle();
    return control;
}

// Throughput is iterations times file size: a 10 MB script loaded 20 times reports 200 MB
// processed. The MB counter uses binary megabytes (bytes / 1048576).
void countBytes(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}

// loadTextFile into a fresh, shown control, then the event loop until idle. Making the control and
// throwing it away are not timed.
void loadScript(benchmark::State &state, const Script &script, bool wrapping)
{
    // Making the control is not timed. The load and the idle loop after it are timed, so any work
    // the control defers after loadTextFile returns is counted.
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RichTextControl> control = shownControl(wrapping);
        state.ResumeTiming();

        const TextLoadResult result = loadTextFile(*control, script.path);
        processUntilIdle();

        state.PauseTiming();
        if (!result.ok) {
            state.SkipWithError(qPrintable(QStringLiteral("loadTextFile failed: ") + result.error));
            break;
        }
        // Destroying the control and flushing the deletions it leaves behind stay outside timing,
        // so tearing down a large document never lands in the next iteration's time.
        control.reset();
        processUntilIdle();
        state.ResumeTiming();
    }
    countBytes(state, script.bytes.size());
}

// What saving does: the control's text, then writeScriptFile in the format the file came in.
void saveScript(benchmark::State &state, const Script &script)
{
    // The control is loaded only once. Every iteration writes the same text to the same target,
    // overwriting it.
    std::unique_ptr<RichTextControl> control = shownControl(false);
    if (!loadTextFile(*control, script.path).ok) {
        state.SkipWithError("loadTextFile failed");
        return;
    }
    processUntilIdle();
    const QString target = g_folder + QStringLiteral("/saved-") + script.name + QStringLiteral(".pl");
    for (auto _ : state) {
        // fileFormat is the format the loader found, so the crlf script is written back with CRLF
        // line ends and can match its original bytes.
        const ScriptWriteResult result = writeScriptFile(target, control->utf8Text(), control->fileFormat());
        if (!result.ok) {
            state.SkipWithError(qPrintable(QStringLiteral("writeScriptFile failed: ") + result.error));
            break;
        }
    }
    // After the loop, the last file written must equal the loaded script byte for byte.
    QFile saved(target);
    if (saved.open(QIODevice::ReadOnly) && saved.readAll() != script.bytes)
        state.SkipWithError("the saved file differs from the one loaded");
    countBytes(state, script.bytes.size());
}

void decodeScript(benchmark::State &state, const Script &script)
{
    for (auto _ : state) {
        // Only the codec on bytes already in memory is timed, with no disk and no control
        // involved; DoNotOptimize keeps the result from being discarded.
        TextFileCodec::Decoded decoded = TextFileCodec::decode(script.bytes);
        benchmark::DoNotOptimize(decoded.utf8.constData());
    }
    countBytes(state, script.bytes.size());
}

void encodeScript(benchmark::State &state, const Script &script)
{
    // Decoding is done once, outside the loop, so only the encoding back to the detected format is
    // timed.
    const TextFileCodec::Decoded decoded = TextFileCodec::decode(script.bytes);
    for (auto _ : state) {
        std::optional<QByteArray> encoded = TextFileCodec::encode(decoded.utf8, decoded.format);
        benchmark::DoNotOptimize(encoded->constData());
    }
    countBytes(state, script.bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is chosen only when the caller has not named one, so the benchmark
    // can run without a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Our own options come out of argv before the benchmark library sees it.
    QString megabytes = QStringLiteral("10");
    bool keep = false;
    // Keeps argv[0] and every argument that is not ours. --script-mb is accepted either with a
    // separate value or in the --script-mb=N form.
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script-mb") == 0 && i + 1 < argc)
            megabytes = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argv[i], "--script-mb=", 12) == 0)
            megabytes = QString::fromLocal8Bit(argv[i] + 12);
        else if (std::strcmp(argv[i], "--keep-scripts") == 0)
            keep = true;
        else
            rest.push_back(argv[i]);
    }
    // The count is taken before the terminating null is pushed, which keeps the argv convention
    // that argv[argc] is null.
    int restCount = int(rest.size());
    rest.push_back(nullptr);

    // Qt may take its own options out of the list. restCount is passed by reference, so
    // benchmark::Initialize sees only what is left, and rest stays alive until main returns, as
    // QApplication requires.
    QApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());
    // Any argument still left after both Qt and the benchmark library have taken theirs ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/velmora-bench-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "bench_scriptfile: no temporary folder: %s\n", qPrintable(folder.errorString()));
        return 1;
    }
    // With --keep-scripts, automatic removal is turned off, so the folder survives when
    // QTemporaryDir is destroyed at the end of main.
    folder.setAutoRemove(!keep);
    g_folder = folder.path();
    for (const bool crlf : {false, true}) {
        Script script;
        script.name = crlf ? QStringLiteral("crlf") : QStringLiteral("lf");
        script.path = g_folder + QStringLiteral("/big-") + script.name + QStringLiteral(".pl");
        // If generating or reading either script fails, the program exits with 1 before any
        // benchmark is registered.
        if (!generate(script.path, megabytes, crlf))
            return 1;
        QFile file(script.path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        script.bytes = file.readAll();
        g_scripts.push_back(std::move(script));
    }
    if (keep)
        std::fprintf(stderr, "bench_scriptfile: scripts kept in %s\n", qPrintable(g_folder));

    // This registers load/lf and load/crlf. Each lambda captures its element of g_scripts by
    // reference, and the vector is not changed after this point.
    for (const Script &script : g_scripts) {
        const std::string name = script.name.toStdString();
        benchmark::RegisterBenchmark(("load/" + name).c_str(), [&script](benchmark::State &state) {
            loadScript(state, script, false);
        })->Unit(benchmark::kMillisecond);
    }
    // The wrapped variant runs only on the lf script, which is index 0.
    benchmark::RegisterBenchmark("load/lf_wrapped", [](benchmark::State &state) {
        loadScript(state, g_scripts[0], true);
    })->Unit(benchmark::kMillisecond);
    for (const Script &script : g_scripts) {
        const std::string name = script.name.toStdString();
        benchmark::RegisterBenchmark(("save/" + name).c_str(), [&script](benchmark::State &state) {
            saveScript(state, script);
        })->Unit(benchmark::kMillisecond);
    }
    for (const Script &script : g_scripts) {
        const std::string name = script.name.toStdString();
        benchmark::RegisterBenchmark(("decode/" + name).c_str(), [&script](benchmark::State &state) {
            decodeScript(state, script);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("encode/" + name).c_str(), [&script](benchmark::State &state) {
            encodeScript(state, script);
        })->Unit(benchmark::kMillisecond);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
