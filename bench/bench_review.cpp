// The daily review (今日复习) on a large record: a bank of 100,000 questions of which 20,000
// are in the review, their next reviews spread over a month before and two months after
// today. Measured: building today's review page (the count for the status bar, the due
// questions, most overdue first, and the page's fragments), and planning the next reviews of
// a graded 100-question review page inside grading's transaction.
//
// Run: build/bench/bench_review

#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "pages/ChapterPageBuilder.h"
#include "record/ReviewRecord.h"
#include "record/ReviewScheduler.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
Bank* large = nullptr;
const QDate kToday(2026, 12, 13);

// Every fifth question is in the review: due from 30 days ago to 59 days ahead, one in
// twenty already past the exam date; stabilities and difficulties as the model leaves them.
void writeSchedule(Bank& bank) {
    const ReviewScheduler scheduler;
    BankTransaction transaction(bank);
    QSqlQuery insert = bank.prepare(QStringLiteral(
        "insert into study_review (question_id, stability, difficulty, repetitions, lapses,"
        " last_review, due, left_schedule) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery ids = bank.exec(
        QStringLiteral("select id from question where id % 5 = 0 order by id limit 20000"));
    QList<int> chosen;
    while (ids.next())
        chosen << ids.value(0).toInt();
    for (int i = 0; i < chosen.size(); ++i) {
        const QDate due = kToday.addDays(i % 90 - 30);
        const double stability = 1 + i % 40;
        Bank::run(insert, {chosen.at(i), stability, 3 + i % 7, 1 + i % 6, i % 3,
                           due.addDays(-scheduler.interval(stability)).toString(Qt::ISODate),
                           due.toString(Qt::ISODate), i % 20 == 0 ? 1 : 0});
    }
    transaction.commit();
}

void buildTodaysReview(benchmark::State& state) {
    int due = 0;
    int fragments = 0;
    for (auto _ : state) {
        due = ReviewRecord::dueCount(*large, kToday);
        const QList<int> questions = ReviewRecord::dueQuestions(*large, kToday);
        ChapterPageBuilder::Page page;
        ChapterPageBuilder(*large).buildReview(questions, page);
        fragments = page.fragments.size();
    }
    state.counters["due"] = due;
    state.counters["fragments"] = fragments;
}
BENCHMARK(buildTodaysReview)->Unit(benchmark::kMillisecond);

void dueCountOnly(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReviewRecord::dueCount(*large, kToday));
}
BENCHMARK(dueCountOnly)->Unit(benchmark::kMillisecond);

// A graded review page of 100 questions: every third wrong, one in ten left blank. The
// transaction is rolled back, so every run plans the same reviews.
void planReviews(benchmark::State& state) {
    const QList<int> questions = ReviewRecord::dueQuestions(*large, kToday);
    QList<StudyRecord::Answer> answers;
    for (int i = 0; i < questions.size(); ++i)
        answers.append({questions.at(i), i % 3 != 0, i % 10 != 9});
    const QDateTime when(kToday, QTime(20, 0));
    for (auto _ : state) {
        BankTransaction transaction(*large);
        ReviewRecord::addAnswers(*large, answers, when);
    }
    state.counters["questions"] = answers.size();
}
BENCHMARK(planReviews)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-review-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    BankWriter::write(SyntheticBank::make(1000, 100), path);
    Bank bank(QStringLiteral("large"));
    BankSchema::openQuestionBank(bank, path);
    writeSchedule(bank);
    large = &bank;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
