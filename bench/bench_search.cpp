// Searching a bank of 100,000 questions: building and checking the index, the window's event
// loop while it does so on its worker thread, and queries of one, two and three or more
// characters to the first 200 hits. The synthetic bank's texts repeat, so the common queries
// below hit every question: the worst case of ranking and counting.
//
// Run offscreen from the build folder: (cd build && QT_QPA_PLATFORM=offscreen bench/bench_search)

#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "search/QuestionSearch.h"
#include "search/SearchDatabase.h"
#include "search/SearchIndex.h"
#include "search/SearchWindow.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {
Bank* bank = nullptr;
SearchIndex* searchIndex = nullptr;
SearchDatabase* searchDatabase = nullptr;
QString folder;

void indexBuild(benchmark::State& state) {
    SearchIndex fresh(bank->filePath(), folder + QStringLiteral("/build.idx"));
    for (auto _ : state)
        fresh.build();
    SearchDatabase built;
    built.open(fresh.realPath(), SearchDatabase::Access::Read);
    state.counters["questions"] = double(built.integer(QStringLiteral("select count(*) from doc")));
    state.counters["indexMB"] = QFileInfo(fresh.filePath()).size() / 1e6;
    state.counters["bankMB"] = QFileInfo(bank->filePath()).size() / 1e6;
}
BENCHMARK(indexBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void fingerprint(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchIndex::fingerprint(*bank));
}
BENCHMARK(fingerprint)->Unit(benchmark::kMillisecond);

// The once-per-session check of a current index: fingerprint, SQLite's quick check, the
// content hash, FTS5's integrity check.
void sessionCheck(benchmark::State& state) {
    for (auto _ : state) {
        if (searchIndex->check() != SearchIndex::State::Current)
            state.SkipWithError("the index should be current");
    }
}
BENCHMARK(sessionCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 搜索试题 window while its worker checks (`build` false) or builds the index: how long the
// event loop went without running (a timer asks every 5 ms) once the window is up, how long
// bringing it up took, and how often the progress bar was painted. The time is until the
// window answers.
void windowMeanwhile(benchmark::State& state, bool build) {
    constexpr int kTickMs = 5;
    const QString path = folder + QStringLiteral("/window.idx");
    double worstStall = 0;
    double worstPresent = 0;
    int paints = 0;
    int builds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (build)
            QFile::remove(path);
        else if (SearchIndex(bank->filePath(), path).check() != SearchIndex::State::Current)
            SearchIndex(bank->filePath(), path).build();
        SearchWindow window(*bank, path, nullptr);
        struct PaintCounter : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    ++count;
                return false;
            }
        } counter;
        window.progressBar()->installEventFilter(&counter);
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer tick;
        tick.setInterval(kTickMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.restart() - kTickMs);
            if (window.isIndexReady())
                QCoreApplication::quit();
        });
        state.ResumeTiming();
        QElapsedTimer presenting;
        presenting.start();
        window.present();
        worstPresent = std::max(worstPresent, double(presenting.elapsed()));
        sinceTick.start();
        tick.start();
        QCoreApplication::exec();  // the benchmark's own event loop, left when the index is ready
        state.PauseTiming();
        worstStall = std::max(worstStall, double(stall));
        paints += counter.count;
        builds += window.indexBuilds();
        state.ResumeTiming();
    }
    state.counters["maxStallMs"] = worstStall;
    state.counters["presentMs"] = worstPresent;
    state.counters["progressPaints"] =
        benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    state.counters["builds"] = builds;
}
BENCHMARK_CAPTURE(windowMeanwhile, build, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(windowMeanwhile, check, false)->Unit(benchmark::kMillisecond)->Iterations(2);

void query(benchmark::State& state, const char* text, QuestionSearch::Scope scope) {
    const QuestionSearch search(*searchDatabase);
    const QString needle = QString::fromUtf8(text);
    QuestionSearch::Result result;
    for (auto _ : state)
        result = search.find(needle, scope, 200);
    state.counters["total"] = result.total;
    state.counters["shown"] = result.hits.size();
}
const auto all = QuestionSearch::Scope::Everything;
const auto stems = QuestionSearch::Scope::Stems;
BENCHMARK_CAPTURE(query, threeCharsRare, "第54321题", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, threeCharsEveryQuestion, "临床表", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, threeCharsExplanations, "题的解析", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, threeCharsNone, "糖尿病", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, threeCharsAcrossOptions, "幅 备选", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, twoChars, "解析", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharEveryQuestion, "病", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharStems, "病", stems)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharNone, "糖", all)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-search-XXXXXX"));
    folder = dir.path();
    const QString path = dir.filePath(QStringLiteral("med.mdb"));
    BankWriter::write(SyntheticBank::make(1000, 100), path);
    Bank opened(QStringLiteral("bench"));
    opened.open(path);
    bank = &opened;
    SearchIndex built(path, dir.filePath(QStringLiteral("search.idx")));
    built.build();
    searchIndex = &built;
    SearchDatabase database;
    database.open(built.realPath(), SearchDatabase::Access::Read);
    searchDatabase = &database;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
