#include "GuiTestMain.h"
#include "MainWindowRig.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "core/Clock.h"
#include "pages/PracticeView.h"
#include "pagetest/ResultWindow.h"
#include "record/StatisticsWindow.h"
#include "record/StudyRecord.h"
#include "record/StudyStatistics.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"

#include <QBarSet>
#include <QChartView>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {
// Chapters at tree positions 2 (questions 1-2, options 1-4) and 4 (question 3, options 5-6).
const char* const kBank = R"(
[part] 基础
[section] 第一单元
[chapter] 呼吸
[group 3]
q: 一
A: 甲
B: 乙
answer: A
q: 二
A: 甲
B: 乙
answer: B
[section] 第二单元
[chapter] 循环
[group 3]
q: 三
A: 甲
B: 乙
answer: A
)";
}  // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT
private:
    MainWindow& window() { return *m_rig->window; }
    QString js(const QString& script) {
        return PageWait::run(window().practice()->page(), script).toString();
    }
    // A page test of the chapter on display with question 1 right and question 2 left blank;
    // the result window closes once filled, after `inResult` ran on it.
    void submit(const std::function<void(ResultWindow*)>& inResult = {}) {
        js(QStringLiteral("document.getElementById('1').click()"));
        QTimer::singleShot(50, this, [this, inResult] { closeWhenFilled(inResult); });
        m_rig->prompts.planAnswer(true);
        window().button(QStringLiteral("NewImage12"))->click();
        QVERIFY(PageWait::idle(&window()));
    }
    void closeWhenFilled(const std::function<void(ResultWindow*)>& inResult) {
        auto* result = qobject_cast<ResultWindow*>(QApplication::activeModalWidget());
        if (!result || !result->filled()) {
            QTimer::singleShot(50, this, [this, inResult] { closeWhenFilled(inResult); });
            return;
        }
        if (inResult)
            inResult(result);
        result->closeButton()->click();
    }
    QString emptyText(StatisticsWindow* statistics, int chart) {
        auto* label = qobject_cast<QLabel*>(statistics->chartPage(chart));
        return label ? label->text() : QString();
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        m_rig.reset(
            new MainWindowRig(TestSupport::makeProgramFolder(*m_dir, QString::fromUtf8(kBank))));
        window().setResultFillDelay(10);
        window().show();
        QTRY_COMPARE(window().practice()->pagesBuilt(), 1);
    }
    void cleanup() {
        m_rig.reset();
        m_dir.reset();
    }

    // Before any test: the link in the status bar opens the window over the main window,
    // every chart says how to get data, the table lists the chapters untried.
    void emptyRecord() {
        auto* link = window().findChild<QPushButton*>(QStringLiteral("statisticsLink"));
        QVERIFY(link);
        link->click();
        StatisticsWindow* statistics = window().statisticsWindow();
        QTRY_VERIFY(statistics->isVisible());
        QCOMPARE(statistics->windowTitle(), QStringLiteral("学习统计"));
        QCOMPARE(statistics->parentWidget(), &window());
        QCOMPARE(emptyText(statistics, 0),
                 QStringLiteral("还没有测试记录，做完一页试题后点“提交试卷”即可记录。"));
        QCOMPARE(emptyText(statistics, 1), StatisticsWindow::kNoExams);
        QCOMPARE(emptyText(statistics, 2), StatisticsWindow::kNoAnswers);
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewQuestions")),
                 QStringLiteral("3"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewAccuracy")), QStringLiteral("—"));
        QCOMPARE(statistics->chapterTable()->model()->rowCount(), 2);
        QCOMPARE(statistics->chapterTable()->model()->index(1, 5).data().toString(),
                 QStringLiteral("0"));
        QCOMPARE(statistics->chapterTable()->model()->index(1, 6).data().toString(),
                 QStringLiteral("—"));
    }

    // After a page test from the result window: the window over the result window shows the
    // test; from the main window: charts, sorting, a double click opening the chapter.
    void afterAPageTest() {
        StatisticsWindow* overResult = nullptr;
        submit([&](ResultWindow* result) {
            result->statisticsButton()->click();
            overResult = result->findChild<StatisticsWindow*>();
            QVERIFY(overResult && overResult->isVisible());
            // The blank question is seen, not practised.
            QCOMPARE(overResult->overviewText(QStringLiteral("overviewTried")),
                     QStringLiteral("1（33%）"));
            QVERIFY(qobject_cast<QChartView*>(overResult->chartPage(0)));
            overResult->close();
        });
        QTRY_VERIFY(window().practice()->pageReady());

        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewAccuracy")),
                 QStringLiteral("100%"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewDays")), QStringLiteral("1 天"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewWrongBook")),
                 QStringLiteral("1 题"));
        for (int chart : {0, 2})
            QVERIFY2(qobject_cast<QChartView*>(statistics->chartPage(chart)),
                     qPrintable(QString::number(chart)));
        QCOMPARE(emptyText(statistics, 1), StatisticsWindow::kNoExams);

        // Sorted by accuracy, highest first: the untried chapter goes last.
        QTableView* table = statistics->chapterTable();
        QCOMPARE(table->model()->headerData(5, Qt::Horizontal).toString(),
                 QStringLiteral("未作答"));
        table->sortByColumn(6, Qt::DescendingOrder);
        QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("呼吸"));
        QCOMPARE(table->model()->index(0, 4).data().toString(), QStringLiteral("1"));
        QCOMPARE(table->model()->index(0, 5).data().toString(), QStringLiteral("1"));
        QCOMPARE(table->model()->index(0, 6).data().toString(), QStringLiteral("100%"));
        table->sortByColumn(6, Qt::AscendingOrder);
        QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("循环"));

        // A double click on 循环 from the favourites view: the exercise set, that chapter.
        m_rig->bank.exec(QStringLiteral("update question set scbt='1' where id=1"));
        const int built = window().practice()->pagesBuilt();
        window().enterCollectionView(ViewMode::Favourites);
        QTRY_COMPARE(window().practice()->pagesBuilt(), built + 1);
        QCOMPARE(window().practice()->viewMode(), ViewMode::Favourites);
        statistics->present();
        const QRect cell = table->visualRect(table->model()->index(0, 2));
        // As a mouse does it: a press, then the second press of the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        const int chapter =
            m_rig->bank.integer(QStringLiteral("select id from tree where nodename='循环'"));
        QTRY_COMPARE(window().practice()->currentChapterId(), chapter);
        QCOMPARE(window().practice()->viewMode(), ViewMode::ExerciseSet);
        QTRY_VERIFY(PageWait::run(window().practice()->page(),
                                  QStringLiteral("document.getElementById('fan3') != null"))
                        .toBool());
        QVERIFY(!statistics->isVisible());
    }

    // The window left open through a page test shows the test when the candidate comes back
    // to it; coming back without anything new reads nothing.
    void openWindowFollowsTheRecord() {
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewTried")),
                 QStringLiteral("0（0%）"));
        submit();
        QTRY_VERIFY(window().practice()->pageReady());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(statistics, &activate);
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewTried")),
                 QStringLiteral("1（33%）"));

        // Nothing changed since: the table is not read again (the marked cell stays).
        statistics->chapterTable()->model()->setData(
            statistics->chapterTable()->model()->index(0, 2), QStringLiteral("mark"));
        QApplication::sendEvent(statistics, &activate);
        QCOMPARE(statistics->chapterTable()->model()->index(0, 2).data().toString(),
                 QStringLiteral("mark"));
    }

    // The chapter table saved as CSV: the file holds the table; an existing file is replaced
    // only when the candidate says so.
    void exportsTheChapterTable() {
        submit();
        StatisticsWindow* statistics = window().statisticsWindow();
        statistics->present();
        const QString file = m_dir->filePath(QStringLiteral("章节"));
        m_rig->prompts.planFileName(file);
        QVERIFY(statistics->exportChapters());
        QFile written(file + QStringLiteral(".csv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray csv = written.readAll();
        written.close();
        QCOMPARE(csv, StudyStatistics::chaptersCsv(statistics->chapterRows()));
        QVERIFY(csv.contains("基础,第一单元,呼吸,2,1,1,100%,"));

        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("old");
        written.close();
        m_rig->prompts.planFileName(written.fileName());
        m_rig->prompts.planAnswer(false);
        QVERIFY(!statistics->exportChapters());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("old"));
        written.close();
        m_rig->prompts.planFileName(written.fileName());
        m_rig->prompts.planAnswer(true);
        QVERIFY(statistics->exportChapters());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), csv);
    }

    // Two exams on one day are two points, in the order handed in, each telling its date and
    // time; a question type answered only wrong keeps a stub of a bar labelled "0%".
    void chartsOfTheRecord() {
        Bank& bank = m_rig->bank;
        // Question 3 (循环) becomes the one question of a multiple-choice type.
        bank.exec(
            QStringLiteral("update readtext set qtypeid=(select id from qtype where title"
                           " like 'X型题%') where treeid=(select id from tree where"
                           " nodename='循环')"));
        const auto exam = [&](const char* moment, int minutes,
                              const QList<StudyRecord::Answer>& answers) {
            Clock::set(QDateTime::fromString(QLatin1String(moment),
                                             QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            int right = 0;
            for (const StudyRecord::Answer& a : answers)
                right += a.answered && a.right ? 1 : 0;
            StudyRecord::addExam(bank, {{int(answers.size()), 0, 0, 0},
                                        minutes,
                                        {{"a1", int(answers.size()), right}},
                                        answers});
        };
        // Recorded out of order: the chart goes by the time handed in.
        exam("2026-12-05 15:30:00", 35, {{1, true}, {2, true}, {3, false, false}});
        exam("2026-12-05 09:00:00", 40, {{1, true}, {2, false}, {3, false, false}});
        exam("2026-12-07 10:00:00", 20, {{1, false}, {2, false}, {3, false}});
        Clock::set({});
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();

        QLineSeries* total = nullptr;
        for (QAbstractSeries* series : statistics->chart(1)->chart()->series())
            if (series->name() == QStringLiteral("总成绩"))
                total = qobject_cast<QLineSeries*>(series);
        QVERIFY(total);
        QCOMPARE(total->points(), (QList<QPointF>{{1, 33}, {2, 67}, {3, 0}}));
        QCOMPARE(statistics->examTip(0),
                 QStringLiteral("第 1 次考试：2026-12-05 09:00:00 交卷，用时 40 分钟\n"
                                "答对 1/3 题（33%），作答 2 题"));
        QCOMPARE(statistics->examTip(1),
                 QStringLiteral("第 2 次考试：2026-12-05 15:30:00 交卷，用时 35 分钟\n"
                                "答对 2/3 题（67%），作答 2 题"));
        QCOMPARE(statistics->examTip(3), QString());
        statistics->tabs()->setCurrentIndex(2);
        emit total->hovered(QPointF(2.1, 60), true);
        QTRY_COMPARE(QToolTip::text(), statistics->examTip(1));

        // Types: A1 (questions 1, 2) 3 right of 6 answers; X (question 3) 0 of 1.
        statistics->tabs()->setCurrentIndex(3);
        QChart* chart = statistics->chart(2)->chart();
        auto* bars = qobject_cast<QHorizontalBarSeries*>(chart->series().value(0));
        QVERIFY(bars);
        QBarSet* set = bars->barSets().value(0);
        QVERIFY(set && set->count() == 2);
        QHash<QString, QGraphicsSimpleTextItem*> labels;
        for (QGraphicsItem* child : chart->childItems())
            if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(child))
                labels.insert(label->text(), label);
        QCOMPARE(QSet<QString>(labels.keyBegin(), labels.keyEnd()), (QSet<QString>{"50%", "0%"}));
        // Drawn bottom up: X, the later type, is bar 0. Its bar is a stub, its label just
        // past it, inside the plot and level with it.
        QVERIFY(set->at(0) > 0 && set->at(0) < 5);
        QCOMPARE(set->at(1), 50);
        QGraphicsSimpleTextItem* zero = labels.value(QStringLiteral("0%"));
        const auto centre = [](QGraphicsSimpleTextItem* label) {
            return label->mapToParent(label->boundingRect().center());
        };
        QTRY_VERIFY(chart->plotArea().contains(centre(zero)));
        const QPointF stubEnd = chart->mapToPosition(QPointF(set->at(0), 0), bars);
        QVERIFY(zero->pos().x() >= stubEnd.x());
        QVERIFY(qAbs(centre(zero).y() - stubEnd.y()) < 2);
        QVERIFY(zero->isVisible());
        // The long bar carries its label inside its end.
        QGraphicsSimpleTextItem* half = labels.value(QStringLiteral("50%"));
        const QPointF halfEnd = chart->mapToPosition(QPointF(50, 1), bars);
        QVERIFY(centre(half).x() < halfEnd.x());
        QVERIFY(centre(half).x() > chart->mapToPosition(QPointF(25, 1), bars).x());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowRig> m_rig;
};

MINGTU_GUI_TEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
