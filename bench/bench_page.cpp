// A chapter of 300 questions with 1,500 options built into the real page, from the tree click
// to the complete document; beside it, the same fragments appended with one script call each.

#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "core/ProgramFolder.h"
#include "pages/ChapterPageBuilder.h"
#include "ui/BrowserPage.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
MainWindow* window = nullptr;
QString hostPage;

// 300 questions of five options, single and multiple answers in groups of five.
BankContent bigChapter() {
    BankContent content;
    content.subjectName = QStringLiteral("基准");
    content.types = SyntheticBank::standardTypes();
    content.counts = {1, 1, 1, 1};
    BankContent::Node chapter{QStringLiteral("大章"), {}, {}};
    for (int g = 0; g < 60; ++g) {
        BankContent::Group group;
        group.typeId = g % 2 ? 6 : 3;
        for (int q = 0; q < 5; ++q) {
            BankContent::Question question;
            question.content =
                QStringLiteral("第%1组第%2题：患者，男，45岁，以下关于诊断和治疗的说法正确的是")
                    .arg(g + 1)
                    .arg(q + 1);
            question.answer = g % 2 ? QStringLiteral("ACD") : QStringLiteral("B");
            question.explain =
                QStringLiteral("解析文字，说明为什么这个答案是正确的，其余选项错在哪里。");
            for (int o = 0; o < 5; ++o)
                question.options.append({QString(QChar(u'A' + o)),
                                         QStringLiteral("备选答案的内容，长度接近真实题目的选项")});
            group.questions.append(question);
        }
        chapter.groups.append(group);
    }
    content.parts.append({QStringLiteral("篇"), {{QStringLiteral("单元"), {chapter}, {}}}, {}});
    return content;
}

void clickToCompletePage(benchmark::State& state) {
    QTreeWidget* tree = window->practice()->tree();
    for (auto _ : state) {
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
        const int before = window->practice()->pagesBuilt();
        window->practice()->treeClick();
        PageWait::until([&] { return window->practice()->pagesBuilt() > before; });
        // A candidate clicks again long after the page was laid out: let the browser finish
        // that outside the measured time, so the next load does not wait for it.
        state.PauseTiming();
        PageWait::run(window->practice()->page(), QStringLiteral("document.body.offsetHeight"));
        state.ResumeTiming();
    }
    state.counters["bodyNodes"] =
        PageWait::run(window->practice()->page(), QStringLiteral("document.body.childNodes.length"))
            .toInt();
}
BENCHMARK(clickToCompletePage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same, waiting further until the browser has laid the whole page out.
void clickToLaidOutPage(benchmark::State& state) {
    QTreeWidget* tree = window->practice()->tree();
    for (auto _ : state) {
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
        window->practice()->treeClick();
        PageWait::run(window->practice()->page(), QStringLiteral("document.body.offsetHeight"));
    }
}
BENCHMARK(clickToLaidOutPage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Grading the 300-question page as a test: reading every answer back from the page,
// comparing, storing marks and score rows, painting the wrong stems.
void gradeWholePage(benchmark::State& state) {
    QTreeWidget* tree = window->practice()->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    window->practice()->treeClick();
    PageWait::until([&] { return !window->practice()->busy(); });
    // Half the questions answered: option B of every other question.
    PageWait::run(
        window->practice()->page(),
        QStringLiteral(
            "document.querySelectorAll('input[value=B]').forEach((e,i)=>{if(i%2==0)e.click();})"));
    for (auto _ : state) {
        bool graded = false;
        bool through = false;
        window->gradePage([&](bool ok, const QList<int>&) {
            graded = ok;
            through = true;
        });
        PageWait::until([&] { return through; });
        if (!graded)
            state.SkipWithError("grading failed");
    }
}
BENCHMARK(gradeWholePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void oneScriptCallPerFragment(benchmark::State& state) {
    BrowserPage* page = window->practice()->page();
    Bank own(QStringLiteral("fragments"));
    own.open(ProgramFolder::path(QStringLiteral("Data/med.mdb")));
    ChapterPageBuilder::Page built;
    ChapterPageBuilder(own).build(3, ViewMode::ExerciseSet, built);
    QStringList calls;
    for (const QString& fragment : built.fragments) {
        const QByteArray json = QJsonDocument(QJsonArray{fragment}).toJson(QJsonDocument::Compact);
        calls << QStringLiteral("document.body.insertAdjacentHTML('beforeend',%1)")
                     .arg(QString::fromUtf8(json.mid(1, json.size() - 2)));
    }
    for (auto _ : state) {
        PageWait::load(page);
        page->setTextSizeLevel(1);
        for (const QString& call : calls)
            PageWait::run(page, call);
        state.PauseTiming();
        PageWait::run(page, QStringLiteral("document.body.offsetHeight"));
        state.ResumeTiming();
    }
    state.counters["fragments"] = calls.size();
}
BENCHMARK(oneScriptCallPerFragment)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application::prepareEnvironment();
    Application app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    BankWriter::write(bigChapter(), dir.filePath(QStringLiteral("Data/med.mdb")));
    hostPage = dir.filePath(QStringLiteral("ty.html"));
    QFile::copy(QStringLiteral(MINGTU_SOURCE_DIR "/assets/ty.html"), hostPage);
    ProgramFolder::setRoot(dir.path());

    Bank bank;
    ScriptedPrompts prompts;
    MainWindow main(bank, prompts);
    window = &main;
    main.show();
    while (main.practice()->pagesBuilt() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
