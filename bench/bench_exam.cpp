// Starting an exam on a bank of 20,000 questions: the tagging pass and the drawing, each in
// one transaction; beside it, the tagging pass written as one autocommitted update per
// question, as a naive port would do it.

#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "examroom/PaperDrawer.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
Bank* bank = nullptr;

void examStart(benchmark::State& state) {
    QRandomGenerator random(42);
    PaperDrawer drawer(*bank, random);
    int rows = 0;
    for (auto _ : state) {
        drawer.tag();
        rows = drawer.draw({50, 50, 10, 10});
    }
    state.counters["paperRows"] = rows;
}
BENCHMARK(examStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void taggingPass(benchmark::State& state) {
    QRandomGenerator random(42);
    PaperDrawer drawer(*bank, random);
    for (auto _ : state)
        drawer.tag();
}
BENCHMARK(taggingPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void taggingOneUpdatePerQuestion(benchmark::State& state) {
    QList<std::pair<int, QString>> questions;
    QSqlQuery all =
        bank->exec(QStringLiteral("select q.id, r.qtypeid from question q join readtext r on r.id "
                                  "= q.readtextid order by q.rowid"));
    while (all.next()) {
        const int type = all.value(1).toInt();
        const QString code = type <= 5 ? "a1" : type <= 9 ? "a2" : type == 10 ? "a3" : "a4";
        if (type >= 3 && type <= 11)
            questions.append({all.value(0).toInt(), code});
    }
    all.finish();
    // A connection of its own; and a code other than the one the tagging pass wrote, so that
    // every update changes its row (an update that leaves a row as it was commits without
    // writing anything, which would flatter the naive way).
    Bank naive(QStringLiteral("naive"));
    naive.open(bank->filePath());
    for (auto _ : state) {
        QSqlQuery update = naive.prepare(QStringLiteral("update question set lx=? where id=?"));
        for (const auto& [id, code] : questions)
            Bank::run(update, {code == QLatin1String("a1") ? QStringLiteral("x1") : code, id});
    }
    state.counters["questions"] = questions.size();
}
BENCHMARK(taggingOneUpdatePerQuestion)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // On the disk the program folder would be on (not a memory file system), so that every
    // commit costs what it costs on a candidate's machine.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-exam-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("exam.mdb"));
    BankWriter::write(SyntheticBank::make(400, 50), path);
    Bank opened(QStringLiteral("bench"));
    opened.open(path);
    bank = &opened;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
