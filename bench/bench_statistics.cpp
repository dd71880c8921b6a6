// The study record on a large bank: opening 学习统计 on a bank of 100,000 questions whose
// record holds 2,000 page tests and 100 exams over 200 days with 20,000 questions answered,
// the figures it reads, and what recording a 300-question page test adds to grading.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_statistics

#include "ScriptedPrompts.h"
#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "core/Clock.h"
#include "pagetest/PageGrader.h"
#include "record/StatisticsWindow.h"
#include "record/StudyRecord.h"
#include "record/StudyStatistics.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
Bank* large = nullptr;  // 100,000 questions with a long history
Bank* paged = nullptr;  // chapters of 300 questions

// 2,000 page tests of 10 questions each, ten a day, walking through the first 20,000
// questions; 100 exams of 120 questions among those, one every other day, answer 12,000 of
// them a second time. About one question in ten is left blank, in tests and exams alike.
void writeHistory(Bank& bank) {
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    BankTransaction transaction(bank);
    for (int t = 0; t < 2000; ++t) {
        Clock::set(start.addDays(t / 10).addSecs(600 * (t % 10)));
        const int first = 1 + 10 * t;
        StudyRecord::PageTest test;
        test.chapterId =
            bank.integer(QStringLiteral("select r.treeid from question q join readtext r on"
                                        " r.id = q.readtextid where q.id = ?"),
                         {first});
        for (int q = first; q < first + 10; ++q) {
            const bool right = (q * 7 + t) % 10 < 7;
            test.answers.append({q, right, (q * 7 + t) % 10 != 9});
            test.types.append({QStringLiteral("A1型题"), 1, right ? 1 : 0});
        }
        StudyRecord::addPageTest(bank, test);
    }
    for (int e = 0; e < 100; ++e) {
        Clock::set(start.addDays(2 * e).addSecs(3600 * 12));
        StudyRecord::Exam exam{{50, 30, 20, 20}, 60 + e % 30, {}, {}};
        exam.sections = {{"a1", 50, 35}, {"a2", 30, 18}, {"a3", 20, 14}, {"a4", 20, 12}};
        for (int q = 0; q < 120; ++q)
            exam.answers.append({1 + (e * 120 + q) % 20000, q % 3 != 0, q % 10 != 9});
        StudyRecord::addExam(bank, exam);
    }
    transaction.commit();
    Clock::set({});
}

void openWindow(benchmark::State& state) {
    ScriptedPrompts prompts;
    int rows = 0;
    for (auto _ : state) {
        StatisticsWindow window(*large, prompts, nullptr);
        window.present();
        // A complete window: laid out and painted, the first tab and the overview drawn.
        benchmark::DoNotOptimize(window.grab());
        rows = window.chapterRows().size();
    }
    state.counters["chapters"] = rows;
    state.counters["tried"] = StudyStatistics::overview(*large).tried;
    state.counters["unanswered"] = StudyStatistics::overview(*large).unanswered;
}
BENCHMARK(openWindow)->Unit(benchmark::kMillisecond);

void figures(benchmark::State& state, int which) {
    for (auto _ : state) {
        switch (which) {
            case 0:
                benchmark::DoNotOptimize(StudyStatistics::overview(*large));
                break;
            case 1:
                benchmark::DoNotOptimize(StudyStatistics::chapters(*large));
                break;
            case 2:
                benchmark::DoNotOptimize(StudyStatistics::pageTestDays(*large));
                break;
            case 3:
                benchmark::DoNotOptimize(StudyStatistics::exams(*large));
                break;
            case 4:
                benchmark::DoNotOptimize(StudyStatistics::types(*large));
                break;
            default:
                benchmark::DoNotOptimize(StudyStatistics::chapterTip(*large, 5));
        }
    }
}
BENCHMARK_CAPTURE(figures, overview, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures, chapterTable, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures, pageTestsPerDay, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures, exams, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures, types, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures, chapterTooltip, 5)->Unit(benchmark::kMillisecond);

// A graded 300-question page, half of it wrong.
PageGrader::Result gradedPage() {
    const int chapter =
        paged->integer(QStringLiteral("select treeid from readtext order by rowid limit 1"));
    const PageGrader::Plan plan = PageGrader::plan(*paged, chapter, ViewMode::ExerciseSet);
    PageInputs inputs;
    int n = 0;
    for (const QString& id : plan.elementIds())
        inputs.insert(id, {++n % 2 == 0, QStringLiteral("A")});
    return PageGrader::grade(plan, inputs);
}

// The whole store of a page test (marks, score rows, record) and commit.
void storePageTest(benchmark::State& state) {
    const PageGrader::Result result = gradedPage();
    for (auto _ : state)
        PageGrader::store(*paged, result);
    state.counters["questions"] = result.right.size() + result.wrong.size();
}
BENCHMARK(storePageTest)->Unit(benchmark::kMillisecond);

// What the record adds to it: its rows, inside the store's transaction (rolled back here,
// so that the bank stays the same from run to run).
void recordPageTest(benchmark::State& state) {
    const PageGrader::Result result = gradedPage();
    StudyRecord::PageTest test{result.chapterId, result.mode, {}, {}};
    for (const PageGrader::GroupScore& score : result.scores)
        test.types.append({score.title, score.count, score.right});
    for (int id : result.right)
        test.answers.append({id, true});
    for (int id : result.wrong)
        test.answers.append({id, false, !result.unanswered.contains(id)});
    for (auto _ : state) {
        BankTransaction transaction(*paged);
        StudyRecord::addPageTest(*paged, test);
    }
    state.counters["questions"] = test.answers.size();
}
BENCHMARK(recordPageTest)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-statistics-XXXXXX"));
    const QString largePath = dir.filePath(QStringLiteral("large.mdb"));
    BankWriter::write(SyntheticBank::make(1000, 100), largePath);
    Bank largeBank(QStringLiteral("large"));
    BankSchema::openQuestionBank(largeBank, largePath);
    writeHistory(largeBank);
    large = &largeBank;

    const QString pagedPath = dir.filePath(QStringLiteral("paged.mdb"));
    BankWriter::write(SyntheticBank::make(10, 300), pagedPath);
    Bank pagedBank(QStringLiteral("paged"));
    BankSchema::openQuestionBank(pagedBank, pagedPath);
    paged = &pagedBank;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
