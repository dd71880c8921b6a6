// Searching a bank of 100,000 questions: building the index, and queries of one, two and
// three or more characters to the first 200 hits. The synthetic bank's texts repeat, so the
// common queries below hit every question: the worst case of ranking and counting.

#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "search/QuestionSearch.h"
#include "search/SearchIndex.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
Bank* bank = nullptr;
SearchIndex* searchIndex = nullptr;
QString folder;

void indexBuild(benchmark::State& state) {
    SearchIndex fresh(*bank, folder + QStringLiteral("/build.idx"));
    for (auto _ : state)
        fresh.rebuild();
    state.counters["questions"] =
        fresh.connection().integer(QStringLiteral("select count(*) from doc"));
    state.counters["indexMB"] = QFileInfo(fresh.filePath()).size() / 1e6;
    state.counters["bankMB"] = QFileInfo(bank->filePath()).size() / 1e6;
    fresh.close();
}
BENCHMARK(indexBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void fingerprint(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchIndex::fingerprint(*bank));
}
BENCHMARK(fingerprint)->Unit(benchmark::kMillisecond);

void query(benchmark::State& state, const char* text, QuestionSearch::Scope scope) {
    const QuestionSearch search(*searchIndex);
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
BENCHMARK_CAPTURE(query, twoChars, "解析", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharEveryQuestion, "病", all)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharStems, "病", stems)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, oneCharNone, "糖", all)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-search-XXXXXX"));
    folder = dir.path();
    const QString path = dir.filePath(QStringLiteral("med.mdb"));
    BankWriter::write(SyntheticBank::make(1000, 100), path);
    Bank opened(QStringLiteral("bench"));
    opened.open(path);
    bank = &opened;
    SearchIndex built(opened, dir.filePath(QStringLiteral("search.idx")));
    built.rebuild();
    searchIndex = &built;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
