// Tree build for a bank of 1,000 chapters: reading the three levels (the logic alone) and
// the whole tree build of the main window, which also fills the tree control.

#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "core/ProgramFolder.h"
#include "pages/ChapterTree.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Points at the temporary directory that main creates and keeps alive until the benchmarks finish;
// readTree reads the bank that main wrote inside it.
QTemporaryDir* folder = nullptr;

// Opens the bank once, outside the timed loop, so that each iteration times only the three-level
// read in the exercise-set view; DoNotOptimize keeps the node count from being discarded.
void readTree(benchmark::State& state) {
    Bank bank(QStringLiteral("bench"));
    bank.open(folder->filePath(QStringLiteral("Data/med.mdb")));
    ChapterTree tree;
    for (auto _ : state) {
        tree.build(bank, ViewMode::ExerciseSet);
        benchmark::DoNotOptimize(tree.size());
    }
    // Reports the node count of the last build, which every iteration rebuilds from the same bank.
    state.counters["nodes"] = tree.size();
}
BENCHMARK(readTree)->Unit(benchmark::kMillisecond);

// The bank is not opened here: the window's creation opens it from the data folder, and main
// points the program folder at the temporary directory before any benchmark runs.
void mainWindowTreeBuild(benchmark::State& state) {
    Bank bank(QStringLiteral("window"));
    ScriptedPrompts prompts;
    MainWindow window(bank, prompts);
    for (auto _ : state)
        window.practice()->buildTree();
    state.counters["nodes"] = window.practice()->nodeMap().size();
}
BENCHMARK(mainWindowTreeBuild)->Unit(benchmark::kMillisecond);
}  // namespace

// Sets the platform, prepares the browser environment before the application object exists, and
// writes the synthetic bank, all before the benchmarks run.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application::prepareEnvironment();
    Application app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    BankWriter::write(SyntheticBank::make(1000, 3), dir.filePath(QStringLiteral("Data/med.mdb")));
    // Set after the bank file is written, so a window built later finds Data/med.mdb under this
    // root.
    ProgramFolder::setRoot(dir.path());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
