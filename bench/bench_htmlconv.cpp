// Converting a large HTML page to a Perl print string, side by side with the perl and sed
// one-liners that do the same escaping, on the same file:
//
//   perl -pe 's/([\@\$"])/\\$1/g' page.html > /dev/null
//   sed 's/\([@$"]\)/\\\1/g' page.html > /dev/null
//
// The page (10 MB unless --page-mb, about one escapable character in ten) is generated at start
// into a temporary folder. Benchmarks (all wall-clock; MB/s is of the source file):
//   escape/in_memory   convertHtmlText on the text already in a QString
//   escape/file        the file's bytes read, decoded, converted, encoded and written to /dev/null
//   perl, sed          the one-liners above, started through the shell (wall-clock time)
//   process_html       "Process HTML" in the import window: file read, converted, preview filled,
//                      then the event loop until it has nothing left to do (paints included)
//
//   bench_htmlconv [--page-mb N] [benchmark options...]
#include "document/richtextcontrol.h"
#include "document/textfilecodec.h"
#include "htmlconv/htmlconversion.h"
#include "htmlconv/importhtmlwindow.h"
#include "memoryclipboard.h"
#include "scriptedfetch.h"
#include "scriptedprompts.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QString g_pagePath;
QByteArray g_pageBytes;
qint64 g_escapable = 0;

// Rows of a product table with links, prices, addresses and attributes, numbered so no two
// are alike; about one character in ten is a double quote, "@" or "$".
QByteArray makePage(qint64 size)
{
    QByteArray page = "<html><head><title>Price list</title></head><body>\n<table class=\"prices\">\n";
    for (int i = 0; page.size() < size; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<tr class=\"r\"><td id=\"c" + n + "\"><a href=\"/i?id=" + n + "\" title=\"Item " + n + "\">Item " + n
            + "</a></td><td class=\"p\">$" + QByteArray::number(i % 997) + ".50</td><td>s" + QByteArray::number(i % 13)
            + "@shop.example</td><td class=\"m\">ok</td></tr>\n";
    }
    page.truncate(size);
    return page;
}

// Keeps the result and shows nothing.
struct ResultOnly : htmlconv::ConversionDisplay {
    QString result;
    void setProgressMaximum(int) override {}
    void showProgress(int, const QString &) override {}
    void showResult(const QString &text) override { result = text; }
};

void escapeInMemory(benchmark::State &state)
{
    const QString text = QString::fromUtf8(g_pageBytes);
    ResultOnly display;
    for (auto _ : state)
        htmlconv::convertHtmlText(text, {}, display);
    if (display.result.size() != text.size() + g_escapable)
        state.SkipWithError("the result has the wrong length");
    state.SetBytesProcessed(state.iterations() * g_pageBytes.size());
}

// What the one-liners do: file in, escaped text out to /dev/null.
void escapeFile(benchmark::State &state)
{
    ResultOnly display;
    for (auto _ : state) {
        QFile in(g_pagePath);
        QFile out(QStringLiteral("/dev/null"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot open the page or /dev/null");
            return;
        }
        htmlconv::convertHtmlText(TextFileCodec::decodeCharacters(in.readAll()), {}, display);
        const QByteArray bytes = display.result.toUtf8();
        if (out.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write /dev/null");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_pageBytes.size());
}

void runCommand(benchmark::State &state, const char *command)
{
    const QByteArray line = QByteArray(command) + " '" + g_pagePath.toUtf8() + "' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(line.constData()) != 0) {
            state.SkipWithError(("failed: " + line).constData());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * g_pageBytes.size());
}

void perlOneLiner(benchmark::State &state)
{
    runCommand(state, R"(perl -pe 's/([\@\$"])/\\$1/g')");
}

void sedOneLiner(benchmark::State &state)
{
    runCommand(state, R"(sed 's/\([@$"]\)/\\\1/g')");
}

void processUntilIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents));
}

void processHtml(benchmark::State &state)
{
    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
    ScriptedFetch http;
    for (auto _ : state) {
        state.PauseTiming();
        ImportHtmlWindow window({prompts, clipboard, http}, std::nullopt);
        window.show();
        window.findChild<QLineEdit *>(QStringLiteral("InFile"))->setText(g_pagePath);
        processUntilIdle();
        state.ResumeTiming();

        window.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
        processUntilIdle();

        // The preview holds every line break as CR LF.
        state.PauseTiming();
        const bool converted = window.findChild<RichTextControl *>(QStringLiteral("ImWin"))->text().size()
            == g_pageBytes.size() + g_escapable + g_pageBytes.count('\n');
        state.ResumeTiming();
        if (!converted) {
            state.SkipWithError("the preview does not hold the converted page");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_pageBytes.size());
}

} // namespace

BENCHMARK(escapeInMemory)->Name("escape/in_memory")->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(escapeFile)->Name("escape/file")->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(perlOneLiner)->Name("perl")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(sedOneLiner)->Name("sed")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(processHtml)->Name("process_html")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    double megabytes = 10;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--page-mb") && i + 1 < argc)
            megabytes = std::atof(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());

    QTemporaryDir folder;
    g_pagePath = folder.filePath(QStringLiteral("page.html"));
    g_pageBytes = makePage(qint64(megabytes * 1024 * 1024));
    QFile page(g_pagePath);
    if (!folder.isValid() || !page.open(QIODevice::WriteOnly) || page.write(g_pageBytes) != g_pageBytes.size()) {
        std::fprintf(stderr, "bench_htmlconv: cannot write %s\n", qPrintable(g_pagePath));
        return 1;
    }
    page.close();
    for (const char c : g_pageBytes)
        g_escapable += c == '"' || c == '@' || c == '$';
    std::printf("page: %lld bytes, %lld escapable characters\n", static_cast<long long>(g_pageBytes.size()),
                static_cast<long long>(g_escapable));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
