// F1 on "substr" in the real main window (shown, handlers connected): the time runs from the
// command until the documentation window's page, holding substr's entry, has been painted.
// cold: a new editor and an empty cache (perl renders substr's entry alone, and perlfunc whole
// in the background); warm: a new editor with the page in the cache folder (the next start of
// the editor); again: the same editor a second time, once the page is kept.
// perldoc_f_substr times `perldoc -f substr` printing the same entry, for comparison.
#include "app/editorwindow.h"
#include "benchsupport.h"
#include "document/richtextcontrol.h"
#include "editorfixture.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

namespace {

enum Kind { Cold, Warm, Again };

// Runs the event loop until the browser's viewport paints while its page holds the text
// awaited, or 30 s pass.
class PaintWatch : public QObject {
public:
    PaintWatch(QTextBrowser *browser, QString awaited) : m_browser(browser), m_awaited(std::move(awaited))
    {
        browser->viewport()->installEventFilter(this);
    }
    bool wait()
    {
        QTimer::singleShot(30000, &m_loop, &QEventLoop::quit);
        if (!m_painted)
            m_loop.exec();
        return m_painted;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_browser->toPlainText().contains(m_awaited)) {
            m_painted = true;
            // After this paint has been done.
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QTextBrowser *m_browser;
    QString m_awaited;
    QEventLoop m_loop;
    bool m_painted = false;
};

struct Editor {
    EditorFixture fixture;
    std::unique_ptr<EditorWindow> window;

    explicit Editor(const QString &keptCache)
    {
        fixture.skipFirstRunTipsAndWelcome();
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/dist/perldoc-html.pl"),
                    QDir(fixture.programFolder.path()).filePath(QStringLiteral("perldoc-html.pl")));
        if (!keptCache.isEmpty()) {
            const QString cache = fixture.userHome.filePath(QStringLiteral(".cache/velmora/perldoc"));
            QDir().mkpath(cache);
            for (const QString &name : QDir(keptCache).entryList(QDir::Files))
                QFile::copy(QDir(keptCache).filePath(name), QDir(cache).filePath(name));
        }
        window = std::make_unique<EditorWindow>(fixture.context);
        window->show();
        window->textControl().setText(QStringLiteral("my $s = substr($x, 1);\n"));
        window->textControl().setCursorPosition(0, 10);
        processUntilIdle();
    }
    QString cacheFolder() const { return fixture.userHome.filePath(QStringLiteral(".cache/velmora/perldoc")); }
    // The entry shows before its document has been rendered whole; this waits for the page kept.
    bool waitForCache() const
    {
        return QTest::qWaitFor([this] { return !QDir(cacheFolder()).isEmpty(QDir::Files); }, 60000);
    }

    // F1, then the event loop until the entry is painted; false after 30 s.
    bool pressF1()
    {
        window->action(QStringLiteral("mnuPerlDoc"))->trigger();
        auto *docs = window->findChild<QWidget *>(QStringLiteral("PerlDocWindow"));
        auto *browser = docs ? docs->findChild<QTextBrowser *>(QStringLiteral("perlDocText")) : nullptr;
        if (!browser)
            return false;
        return PaintWatch(browser, QStringLiteral("substr EXPR,OFFSET,LENGTH")).wait();
    }
    void closeDocs()
    {
        if (auto *docs = window->findChild<QWidget *>(QStringLiteral("PerlDocWindow")))
            docs->close();
        processUntilIdle();
    }
};

void f1OnSubstr(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    // A cache made once, outside the timing, for the warm runs.
    QString kept;
    std::unique_ptr<Editor> first;
    if (kind == Warm) {
        first = std::make_unique<Editor>(QString());
        if (!first->pressF1() || !first->waitForCache())
            state.SkipWithError("no page for the cache");
        kept = first->cacheFolder();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(kept);
        if (kind == Again) {
            editor->pressF1();
            editor->waitForCache();
            editor->closeDocs();
        }
        state.ResumeTiming();
        if (!editor->pressF1())
            state.SkipWithError("the entry was not painted within 30 s");
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void perldocFSubstr(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess perldoc;
        perldoc.start(QStringLiteral("perldoc"), {QStringLiteral("-T"), QStringLiteral("-f"), QStringLiteral("substr")});
        if (!perldoc.waitForFinished(30000) || !perldoc.readAllStandardOutput().contains("substr EXPR"))
            state.SkipWithError("perldoc -f substr failed");
    }
}

} // namespace

BENCHMARK(f1OnSubstr)->ArgName("cold0_warm1_again2")->Arg(Cold)->Arg(Warm)->Arg(Again)->Iterations(1)->Repetitions(15)
    ->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(perldocFSubstr)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
