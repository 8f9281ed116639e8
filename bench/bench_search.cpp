// The search commands as the user sees them: through the real main window and the Find window
// with its default options (Match Case off, unless a case says otherwise), each timed until the
// text has been repainted. On generated scripts (genperl.pl): pure ASCII, and mixed (a few
// characters outside ASCII, among them 'ß', whose upper case is longer).
//
//   Find Next from the start to a phrase at the end of the script;
//   Replace All of 10,000 occurrences spread over the script;
//   Highlight Sub over a block as long as the script.
//
// Beside them, yardsticks: the position-by-position versions on the control (three control calls
// per position) on 64 KB, and perl's s///gi on the same 10,000 occurrences.
//
//   bench_search [--script-mb N] [benchmark options...]
//
// --script-mb N   size of the generated scripts in megabytes (default 10, fractions allowed)
#include "benchsupport.h"
#include "benchwindow.h"
#include "document/richtextcontrol.h"
#include "editing/findwindow.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

BenchScripts g_scripts;

const QString OldName = QStringLiteral("$oldname");
const QString NewName = QStringLiteral("$a_longer_new_name");
constexpr int Occurrences = 10000;

// The script with `count` lines "    print $oldname;" spread evenly over it, at line starts.
QString withOccurrences(const QString &script, int count)
{
    const QString line = QStringLiteral("    print ") + OldName + QStringLiteral(";\n");
    QString out;
    out.reserve(script.size() + count * line.size());
    qsizetype from = 0;
    for (int i = 1; i <= count; ++i) {
        qsizetype at = script.indexOf(QLatin1Char('\n'), script.size() * i / (count + 1));
        at = at < 0 ? script.size() : at + 1;
        out += QStringView(script).mid(from, at - from);
        out += line;
        from = at;
    }
    out += QStringView(script).mid(from);
    return out;
}

// The main window with the Find window opened by Edit > Replace and its fields filled in.
struct SearchWindow {
    PaintedWindow painted;
    FindWindow *find = nullptr;

    SearchWindow(const QString &phrase, const QString &replacement, bool matchCase)
    {
        painted.window().action(QStringLiteral("mnuRplc"))->trigger();
        find = painted.window().findChild<FindWindow *>(QStringLiteral("Find"));
        find->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(phrase);
        find->findChild<QLineEdit *>(QStringLiteral("Rewith"))->setText(replacement);
        find->findChild<QCheckBox *>(QStringLiteral("case"))->setChecked(matchCase);
        painted.text().activateWindow();
    }
    void click(const char *button) { find->findChild<QPushButton *>(QLatin1String(button))->click(); }
    void fromTheStart()
    {
        painted.text().setSelStart(0);
        painted.window().state.txtStart = 0;
        processUntilIdle();
    }
};

// ---- position-by-position references on the control ----

bool naiveFind(RichTextControl &text, const QString &phrase, bool matchCase)
{
    const int end = text.textLength();
    for (int p = 0; p <= end; ++p) {
        text.setSelStart(p);
        text.setSelLength(int(phrase.size()));
        const QString window = text.selText();
        if (matchCase ? window == phrase : QLocale().toUpper(window) == QLocale().toUpper(phrase))
            return true;
    }
    return false;
}

int naiveReplaceAll(RichTextControl &text, const QString &phrase, const QString &replacement)
{
    int end = text.textLength();
    int replaced = 0;
    for (int p = 0; p <= end;) {
        text.setSelStart(p);
        text.setSelLength(int(phrase.size()));
        if (QLocale().toUpper(text.selText()) == QLocale().toUpper(phrase)) {
            text.setSelText(replacement);
            end += int(replacement.size() - phrase.size());
            p += int(replacement.size());
            ++replaced;
        } else {
            ++p;
        }
    }
    return replaced;
}

bool naiveBraceWalk(RichTextControl &text)
{
    const int end = text.textLength();
    const int start = text.selStart();
    int depth = 0;
    for (int p = start + 1; p < end; ++p) {
        text.setSelStart(p);
        text.setSelLength(1);
        const QString c = text.selText();
        if (c == QLatin1String("{")) {
            ++depth;
        } else if (c == QLatin1String("}")) {
            if (depth == 0)
                return true;
            --depth;
        }
    }
    return false;
}

// ---- Find Next ----

void findNextToTheEnd(benchmark::State &state)
{
    const bool ascii = state.range(0);
    const bool matchCase = state.range(1);
    const QString phrase = matchCase ? QStringLiteral("NeedleAtTheEnd") : QStringLiteral("needleATTHEend");
    SearchWindow search(phrase, QString(), matchCase);
    search.painted.text().setText(g_scripts.script(ascii) + QStringLiteral("NeedleAtTheEnd;"));
    const int expected = search.painted.text().textLength() - 15;
    for (auto _ : state) {
        state.PauseTiming();
        search.fromTheStart();
        state.ResumeTiming();
        if (!search.painted.repaintAfter([&] { search.click("Command1"); })) {
            state.SkipWithError("no repaint");
            break;
        }
    }
    if (search.painted.text().selStart() != expected || search.painted.text().selLength() != 14)
        state.SkipWithError("wrong result");
}
BENCHMARK(findNextToTheEnd)->ArgNames({"ascii", "matchCase"})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void naiveFindNext64KB(benchmark::State &state)
{
    RichTextControl text;
    text.setText(g_scripts.ascii.left(64 << 10) + QStringLiteral("NeedleAtTheEnd;"));
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveFind(text, QStringLiteral("needleATTHEend"), false));
}
BENCHMARK(naiveFindNext64KB)->Unit(benchmark::kMillisecond);

// ---- Replace All ----

void replaceAll(benchmark::State &state)
{
    const bool ascii = state.range(0);
    const bool matchCase = state.range(1);
    const QString script = withOccurrences(g_scripts.script(ascii), Occurrences);
    SearchWindow search(OldName, NewName, matchCase);
    for (auto _ : state) {
        state.PauseTiming();
        search.painted.text().setText(script);
        search.fromTheStart();
        state.ResumeTiming();
        if (!search.painted.repaintAfter([&] { search.click("Command4"); })) {
            state.SkipWithError("no repaint");
            break;
        }
    }
    if (search.painted.text().text().count(NewName) != Occurrences)
        state.SkipWithError("wrong result");
}
BENCHMARK(replaceAll)->ArgNames({"ascii", "matchCase"})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void naiveReplaceAll640In64KB(benchmark::State &state)
{
    RichTextControl text;
    const QString script = withOccurrences(g_scripts.ascii.left(64 << 10), 640);
    for (auto _ : state) {
        state.PauseTiming();
        text.setText(script);
        state.ResumeTiming();
        if (naiveReplaceAll(text, OldName, NewName) != 640)
            state.SkipWithError("wrong result");
    }
}
BENCHMARK(naiveReplaceAll640In64KB)->Unit(benchmark::kMillisecond);

// perl reading the script from a file, replacing without case and writing to /dev/null.
void perlReplaceAll(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("script.pl")));
    if (!file.open(QIODevice::WriteOnly) || file.write(withOccurrences(g_scripts.ascii, Occurrences).toUtf8()) < 0
        || !file.flush()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess perl;
        perl.setStandardOutputFile(QProcess::nullDevice());
        perl.start(QStringLiteral("perl"), {QStringLiteral("-0777"), QStringLiteral("-pe"),
                                            QStringLiteral("s/\\$oldname/\\$a_longer_new_name/gi"), file.fileName()});
        if (!perl.waitForFinished(60000) || perl.exitCode() != 0) {
            state.SkipWithError("perl failed");
            break;
        }
    }
}
BENCHMARK(perlReplaceAll)->Unit(benchmark::kMillisecond);

// ---- Highlight Sub ----

void highlightSub(benchmark::State &state)
{
    const bool ascii = state.range(0);
    PaintedWindow painted;
    // The script's own braces balance; one block around all of it.
    const QString block = QStringLiteral("sub big {\n") + g_scripts.script(ascii) + QStringLiteral("}\n");
    painted.text().setText(block);
    for (auto _ : state) {
        state.PauseTiming();
        painted.text().setSelStart(8);
        processUntilIdle();
        state.ResumeTiming();
        if (!painted.repaintAfter([&] { painted.window().action(QStringLiteral("mnuFindSub"))->trigger(); })) {
            state.SkipWithError("no repaint");
            break;
        }
    }
    if (painted.text().selStart() != 8 || painted.text().selLength() != painted.text().textLength() - 10)
        state.SkipWithError("wrong result");
}
BENCHMARK(highlightSub)->ArgName("ascii")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void naiveHighlightSub64KB(benchmark::State &state)
{
    RichTextControl text;
    text.setText(QStringLiteral("sub big {\n") + g_scripts.ascii.left(64 << 10) + QStringLiteral("}\n"));
    for (auto _ : state) {
        text.setSelStart(8);
        benchmark::DoNotOptimize(naiveBraceWalk(text));
    }
}
BENCHMARK(naiveHighlightSub64KB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, &g_scripts);
}
