// The CGI workbench through its real window: a "Hello" script run until the Headers and Body
// views are filled and painted, beside perl's own start and end for the same script; and a
// 5 MB page, timed from the end of perl to the views filled and painted.
#include "app/cgiworkbench.h"
#include "app/documentcontroller.h"
#include "app/editorwindow.h"
#include "benchsupport.h"
#include "editorfixture.h"
#include "perltools/toolprocess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray Hello = "#!/usr/bin/perl\n"
                         "print \"Content-Type: text/html\\n\\n<html><head><title>Hello</title></head>"
                         "<body><p>Hello</p></body></html>\\n\";\n";
const QByteArray BigPage = "#!/usr/bin/perl\n"
                           "print \"Content-Type: text/html\\n\\n<html><head><title>Big</title></head><body>\\n\";\n"
                           "print \"<p>line $_ of a long page, with some text to fill it up to five megabytes</p>\\n\" "
                           "for 1 .. 65000;\n"
                           "print \"</body></html>\\n\";\n";

struct Bench {
    QTemporaryDir scripts;
    EditorFixture fixture;
    std::unique_ptr<EditorWindow> window;
    CgiWorkbench *workbench = nullptr;
    QString path;

    explicit Bench(const QByteArray &script)
    {
        path = QDir(scripts.path()).filePath(QStringLiteral("bench.pl"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            qFatal("cannot write the script");
        file.close();
        fixture.skipFirstRunTipsAndWelcome();
        window = std::make_unique<EditorWindow>(fixture.context);
        window->show();
        window->document().loadEditorFile(path);
        window->action(QStringLiteral("mnuCgiWorkbench"))->trigger();
        workbench = window->findChild<CgiWorkbench *>(QStringLiteral("CgiWorkbench"));
        processUntilIdle();
    }

    // Runs the request; the time perl took as the run measured it.
    qint64 run()
    {
        QSignalSpy ended(workbench, &CgiWorkbench::ranToEnd);
        QSignalSpy finished(workbench->findChild<CgiRun *>(), &CgiRun::finished);
        workbench->run();
        if (!ended.wait(60000))
            qFatal("the run did not end");
        processUntilIdle();
        return finished.first().first().value<CgiResult>().elapsedMs;
    }
};

// perl alone on the same script, started and read to its end as the workbench starts it.
void perlAlone(benchmark::State &state)
{
    ToolProcess tool;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("hello.pl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Hello) != Hello.size())
        qFatal("cannot write the script");
    file.close();
    ToolRequest request;
    request.program = QStringLiteral("perl");
    request.arguments = {path};
    for (auto _ : state) {
        QSignalSpy finished(&tool, &ToolProcess::finished);
        tool.start(request);
        if (!finished.wait(60000))
            state.SkipWithError("perl did not end");
    }
}

// Run pressed until the views are filled and painted, the window made before.
void helloViewsFilled(benchmark::State &state)
{
    Bench bench(Hello);
    for (auto _ : state)
        bench.run();
    if (!bench.workbench->windowTitle().endsWith(QLatin1String(" - Hello")))
        state.SkipWithError("the page's title is not in the caption");
}

// perl's end to the views filled and painted, for a 5 MB page.
void bigPageAfterPerl(benchmark::State &state)
{
    Bench bench(BigPage);
    qint64 afterPerl = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const qint64 perl = bench.run();
        const qint64 after = clock.elapsed() - perl;
        afterPerl += after;
        state.SetIterationTime(double(after) / 1000.0);
    }
    state.counters["after_perl_ms"] = benchmark::Counter(double(afterPerl) / double(state.iterations()));
}

} // namespace

BENCHMARK(perlAlone)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->Iterations(1);
BENCHMARK(helloViewsFilled)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->Iterations(1);
BENCHMARK(bigPageAfterPerl)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietPlatformNotes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
