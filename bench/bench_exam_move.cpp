// The exam room on a paper of 120 entries: 下一题 from the press to the next entry complete on
// the page, and the hand-in to the result table. Beside the move, the way of an earlier
// version: a fresh host page loaded for every entry and the entry appended to it.

#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "core/ProgramFolder.h"
#include "examroom/ExamPaper.h"
#include "examroom/ExamRoomWindow.h"
#include "ui/BrowserPage.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {
// kEntries is both the first section's count set in main and the turning point in nextStep, so the
// walk bounces between entry 1 and entry 120.
constexpr int kEntries = 120;
Bank* bank = nullptr;
ScriptedPrompts* prompts = nullptr;

// A fixed seed and no drawing pause make every room draw the same paper without waiting; the room
// is returned only once paperReady holds, with up to 60000 ms allowed.
std::unique_ptr<ExamRoomWindow> openRoom() {
    ExamRoomWindow::Settings settings;
    settings.seed = 7;
    settings.drawingPauseMs = 0;
    auto room = std::make_unique<ExamRoomWindow>(*bank, *prompts, settings);
    room->show();
    PageWait::until([&] { return room->paperReady(); }, 60000);
    return room;
}

// Returns the upper median and leaves the caller's vector untouched; for times 3, 1, 4, 2, sorting
// gives 1, 2, 3, 4, and index 4 / 2 = 2 picks 3; an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Walks the paper forth and back, one 下一题 or 上一题 at a time.
ExamRoomWindow::Target nextStep(ExamRoomWindow& room, ExamRoomWindow::Target last) {
    // The current tid is compared as text: on "120" the walk turns back, on "1" it turns forward,
    // anywhere else it keeps the last direction.
    const QString tid = room.currentTid();
    if (tid == QString::number(kEntries))
        return ExamRoomWindow::Target::Previous;
    if (tid == QStringLiteral("1"))
        return ExamRoomWindow::Target::Next;
    return last;
}

void moveToTheNextEntry(benchmark::State& state) {
    auto room = openRoom();
    std::vector<double> times;
    ExamRoomWindow::Target step = ExamRoomWindow::Target::Next;
    for (auto _ : state) {
        step = nextStep(*room, step);
        QElapsedTimer clock;
        clock.start();
        room->move(step);
        // The lap ends only when the room is no longer busy, so it covers the move up to the next
        // entry complete on the page; nanoseconds are stored as milliseconds.
        PageWait::until([&] { return !room->busy(); });
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    // The median is reported, so one slow lap does not move the figure.
    state.counters["median_ms"] = median(times);
}
BENCHMARK(moveToTheNextEntry)->Unit(benchmark::kMillisecond)->Iterations(40);

// The earlier way of showing an entry: load the host page anew, append, tick.
void navigatePerMove(benchmark::State& state) {
    auto room = openRoom();
    ExamPaper paper(*bank);
    const QList<ExamPaper::Entry> entries = paper.entries();
    BrowserPage* page = room->page();
    std::vector<double> times;
    int index = 0;
    for (auto _ : state) {
        // The pre-increment starts at entry index 1, and the modulo wraps past the last entry;
        // with 120 entries and 40 iterations, indexes 1 to 40 are shown.
        const ExamPaper::Entry entry = entries.at(++index % entries.size());
        QElapsedTimer clock;
        clock.start();
        const ExamPaper::Page shown = paper.page(entry, true);
        // Each lap reloads the host page before appending and ticking, so the whole load counts in
        // the time.
        page->loadHostPage();
        page->appendFragments(shown.fragments);
        for (const QString& id : shown.checkIds)
            page->setChecked(id, true);
        PageWait::settled(page);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(navigatePerMove)->Unit(benchmark::kMillisecond)->Iterations(40);

void handInToTheResult(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        // Opening the room, paper drawing included, is kept out of the measured time; only the
        // hand-in until the room is idle is timed.
        state.PauseTiming();
        auto room = openRoom();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        room->handIn();
        PageWait::until([&] { return !room->busy(); });
        times.push_back(clock.nsecsElapsed() / 1e6);
        // The handed-in check and the room's destruction are also paused, so tearing down the
        // window does not count.
        state.PauseTiming();
        if (!room->handedIn())
            state.SkipWithError("the paper was not handed in");
        room.reset();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(handInToTheResult)->Unit(benchmark::kMillisecond)->Iterations(8);
}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so a platform chosen in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application::prepareEnvironment();
    Application app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    BankContent content = SyntheticBank::make(100, 40);
    content.counts = {kEntries, 0, 0, 0};  // one section: no guard stops the walk
    BankWriter::write(content, dir.filePath(QStringLiteral("Data/med.mdb")));
    QFile::copy(QStringLiteral(MINGTU_SOURCE_DIR "/assets/ty.html"),
                dir.filePath(QStringLiteral("ty.html")));
    // The temporary folder becomes the program root, with the bank under Data and ty.html beside
    // it.
    ProgramFolder::setRoot(dir.path());

    // The bank and the prompts live on main's stack; the globals point at them until Shutdown
    // returns.
    Bank opened;
    opened.open(dir.filePath(QStringLiteral("Data/med.mdb")));
    bank = &opened;
    ScriptedPrompts scripted;
    prompts = &scripted;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
