#include "GuiTestMain.h"
#include "MainWindowRig.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "core/Clock.h"
#include "pages/PracticeView.h"
#include "pagetest/ResultWindow.h"
#include "record/ReviewRecord.h"
#include "record/StatisticsWindow.h"
#include "record/StudyRecord.h"
#include "record/StudyStatistics.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDateEdit>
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
    // A page test of the chapter on display with question 1 right (option 1; option 2 is
    // wrong) and question 2 left blank; the result window closes once filled, after
    // `inResult` ran on it.
    void submit(const std::function<void(ResultWindow*)>& inResult = {}, int option = 1) {
        js(QStringLiteral("document.getElementById('%1').click()").arg(option));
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
    // An exam handed in at `moment` with these answers, through the real record.
    void exam(const char* moment, const QList<StudyRecord::Answer>& answers) {
        Clock::set(
            QDateTime::fromString(QLatin1String(moment), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        int right = 0;
        for (const StudyRecord::Answer& a : answers)
            right += a.answered && a.right ? 1 : 0;
        StudyRecord::addExam(
            m_rig->bank,
            {{int(answers.size()), 0, 0, 0}, 10, {{"a1", int(answers.size()), right}}, answers});
    }
    // A question's place in the review: "due|left_schedule".
    QString reviewState(int questionId) {
        QSqlQuery row = m_rig->bank.exec(
            QStringLiteral("select due, left_schedule from study_review where question_id=?"),
            {questionId});
        return row.next() ? row.value(0).toString() + "|" + row.value(1).toString() : QString();
    }
    QString storedExamDate() {
        QSqlQuery row = m_rig->bank.exec(
            QStringLiteral("select value from study_setting where name='exam_date'"));
        return row.next() ? row.value(0).toString() : QString();
    }
    QDateEdit* examDateEdit(StatisticsWindow* statistics) {
        return statistics->findChild<QDateEdit*>(QStringLiteral("examDateEdit"));
    }
    QPushButton* examDateClear(StatisticsWindow* statistics) {
        return statistics->findChild<QPushButton*>(QStringLiteral("examDateClear"));
    }
    // The bars of chart `index` as (category, value), and the labels drawn over them.
    static QStringList bars(StatisticsWindow* statistics, int index) {
        QChart* chart = statistics->chart(index)->chart();
        QStringList shown;
        for (QAbstractSeries* series : chart->series()) {
            auto* barSeries = qobject_cast<QBarSeries*>(series);
            if (!barSeries)
                continue;
            auto* axis = qobject_cast<QBarCategoryAxis*>(barSeries->attachedAxes().value(0));
            QBarSet* set = barSeries->barSets().value(0);
            for (int i = 0; axis && set && i < set->count(); ++i)
                shown << axis->at(i) + "=" + QString::number(set->at(i));
        }
        return shown;
    }
    static QStringList barLabels(StatisticsWindow* statistics, int index) {
        QStringList texts;
        for (QGraphicsItem* child : statistics->chart(index)->chart()->childItems())
            if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(child))
                texts << label->text();
        return texts;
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
        Clock::set({});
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

        // The review comes after the earlier tabs, and says how questions get into it.
        QCOMPARE(statistics->tabs()->count(), 5);
        QCOMPARE(statistics->tabs()->tabText(3), QStringLiteral("题型正确率"));
        QCOMPARE(statistics->tabs()->tabText(4), QStringLiteral("复习"));
        QCOMPARE(emptyText(statistics, 3),
                 QStringLiteral("还没有需要复习的试题：页面测试或模拟考试中答错的试题会自动加入今日"
                                "复习。"));
        QCOMPARE(statistics->overviewText(QStringLiteral("examDaysLeft")),
                 QStringLiteral("未设置考试日期"));
        QCOMPARE(examDateEdit(statistics)->text(), QStringLiteral("未设置"));
        QVERIFY(!examDateClear(statistics)->isEnabled());
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewDue")), QStringLiteral("0 题"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewInReview")),
                 QStringLiteral("0 题"));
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

    // A question answered wrong in a page test enters the review: the window left open
    // shows it when the candidate comes back (due tomorrow, nothing reviewed yet); an exam
    // date that leaves no review before it empties the tab with its own text.
    void reviewFollowsThePageTests() {
        Clock::set(QDateTime(QDate(2026, 11, 18), QTime(9, 0)));
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        QCOMPARE(emptyText(statistics, 3), StatisticsWindow::kNoReviews);
        submit({}, 2);
        QTRY_VERIFY(window().practice()->pageReady());
        QCOMPARE(reviewState(1), QStringLiteral("2026-11-19|0"));
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(statistics, &activate);
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewDue")), QStringLiteral("0 题"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewInReview")),
                 QStringLiteral("1 题"));
        QVERIFY(!qobject_cast<QLabel*>(statistics->chartPage(3)));
        QCOMPARE(bars(statistics, 3).mid(0, 3), (QStringList{"今天=0", "11-19=1", "11-20=0"}));
        QCOMPARE(emptyText(statistics, 4),
                 QStringLiteral("完成今日复习后，这里显示每周复习的正确率。"));

        // The exam today: question 1 comes back only after it.
        ReviewRecord::setExamDate(m_rig->bank, QDate(2026, 11, 18));
        QApplication::sendEvent(statistics, &activate);
        QCOMPARE(reviewState(1), QStringLiteral("2026-11-18|1"));
        QCOMPARE(statistics->overviewText(QStringLiteral("examDaysLeft")),
                 QStringLiteral("今天考试"));
        QCOMPARE(examDateEdit(statistics)->text(), QStringLiteral("2026-11-18"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewInReview")),
                 QStringLiteral("0 题"));
        QCOMPARE(emptyText(statistics, 3), StatisticsWindow::kReviewsDone);
    }

    // The forecast of the next 30 days (the first bar with the overdue question) and the
    // share of reviews answered right per week from Monday, each bar telling its figures.
    void reviewCharts() {
        exam("2026-11-16 09:00:00", {{1, false}, {2, false}, {3, true}});  // 1, 2 enter
        exam("2026-11-17 09:00:00", {{1, true}, {2, false}});              // reviews: 1 of 2
        exam("2026-11-22 09:00:00", {{3, false}});  // 3 enters: due 11-23, left overdue
        exam("2026-11-24 09:00:00", {{2, false}, {1, true}, {3, false, false}});
        exam("2026-11-25 09:00:00", {{1, false}});  // this week's reviews: 1 of 3
        const QDate today(2026, 11, 25);
        Clock::set(QDateTime(today, QTime(10, 0)));
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewDue")), QStringLiteral("2 题"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewInReview")),
                 QStringLiteral("3 题"));

        // Questions 2 and 3 today, 3 overdue; question 1 on the day the model set after its
        // wrong answer today (it had been answered right before, so not always tomorrow).
        const QDate next = QDate::fromString(reviewState(1).section('|', 0, 0), Qt::ISODate);
        const qint64 nextDay = today.daysTo(next);
        QVERIFY2(nextDay >= 1 && nextDay < 30, qPrintable(reviewState(1)));
        QStringList forecast{"今天=2"};
        for (int day = 1; day < 30; ++day)
            forecast << today.addDays(day).toString("M-d") + (day == nextDay ? "=1" : "=0");
        QCOMPARE(bars(statistics, 3), forecast);
        QCOMPARE(forecast.value(1).section('=', 0, 0), QStringLiteral("11-26"));
        QCOMPARE(forecast.last().section('=', 0, 0), QStringLiteral("12-24"));
        QCOMPARE(barLabels(statistics, 3), (QStringList{"2", "1"}));
        QCOMPARE(statistics->forecastTip(0),
                 QStringLiteral("今天：要复习 2 题，其中 1 题是以前到期没有复习的"));
        QCOMPARE(statistics->forecastTip(int(nextDay)),
                 next.toString(Qt::ISODate) + QStringLiteral("：要复习 1 题"));
        QCOMPARE(statistics->forecastTip(30), QString());

        QCOMPARE(bars(statistics, 4), (QStringList{"11-16起=50", "11-23起=33"}));
        QCOMPARE(barLabels(statistics, 4), (QStringList{"50%", "33%"}));
        QCOMPARE(statistics->retentionTip(0),
                 QStringLiteral("2026-11-16起的一周：复习 2 次，答对 1 次（50%）"));
        QCOMPARE(statistics->retentionTip(1),
                 QStringLiteral("2026-11-23起的一周：复习 3 次，答对 1 次（33%）"));
        QCOMPARE(statistics->retentionTip(2), QString());

        statistics->tabs()->setCurrentIndex(4);
        for (int chart : {3, 4}) {
            auto* series =
                qobject_cast<QBarSeries*>(statistics->chart(chart)->chart()->series().value(0));
            QVERIFY(series);
            const int bar = chart == 3 ? int(nextDay) : 1;
            emit series->hovered(true, bar, series->barSets().value(0));
            const QString tip =
                chart == 3 ? statistics->forecastTip(bar) : statistics->retentionTip(bar);
            QTRY_COMPARE(QToolTip::text(), tip);
        }
        // The labels stand over their bars, inside the plot.
        QChart* retention = statistics->chart(4)->chart();
        for (QGraphicsItem* child : retention->childItems())
            if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(child))
                QTRY_VERIFY2(retention->plotArea().contains(
                                 label->mapToParent(label->boundingRect().center())),
                             qPrintable(label->text()));
    }

    // The exam date chosen in the overview is stored at once and caps the schedule: a
    // question whose next review falls after it leaves the schedule (the one already due
    // stays); clearing it puts the question back; the days left follow.
    void examDate_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("examIn");  // days from today; -1 for none
        QTest::addColumn<QString>("daysLeft");
        QTest::newRow("today") << "date" << 0 << "今天考试";
        QTest::newRow("in 3 days") << "date" << 3 << "还有 3 天";
        QTest::newRow("in 60 days") << "date" << 60 << "还有 60 天";
        QTest::newRow("cleared") << "clear" << -1 << "未设置考试日期";
        QTest::newRow("stepped below today") << "yesterday" << -1 << "未设置考试日期";
    }
    void examDate() {
        QFETCH(QString, action);
        QFETCH(int, examIn);
        QFETCH(QString, daysLeft);
        exam("2026-11-16 09:00:00", {{1, false}, {2, false}});
        exam("2026-11-17 09:00:00", {{1, true}});
        const QDate today(2026, 11, 18);
        Clock::set(QDateTime(today, QTime(10, 0)));
        // Question 1 was answered right: its next review lies some days ahead; question 2 is
        // overdue since 11-17.
        const QString planned = reviewState(1);
        const QDate next = QDate::fromString(planned.section('|', 0, 0), Qt::ISODate);
        QVERIFY2(next > today && next < today.addDays(60), qPrintable(planned));
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        QDateEdit* edit = examDateEdit(statistics);
        QVERIFY(edit->calendarPopup());

        if (action == QLatin1String("date")) {
            edit->setDate(today.addDays(examIn));
        } else {
            // A date set before, shown when the window reads the record again.
            ReviewRecord::setExamDate(m_rig->bank, today.addDays(5));
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(statistics, &activate);
            QCOMPARE(edit->text(), QStringLiteral("2026-11-23"));
            QCOMPARE(statistics->overviewText(QStringLiteral("examDaysLeft")),
                     QStringLiteral("还有 5 天"));
            if (action == QLatin1String("clear"))
                examDateClear(statistics)->click();
            else
                edit->setDate(today.addDays(-1));
        }
        const std::optional<QDate> date =
            examIn >= 0 ? std::optional<QDate>(today.addDays(examIn)) : std::nullopt;
        QCOMPARE(storedExamDate(), date ? date->toString(Qt::ISODate) : QString());
        QCOMPARE(statistics->overviewText(QStringLiteral("examDaysLeft")), daysLeft);
        QCOMPARE(edit->text(), date ? date->toString("yyyy-MM-dd") : QStringLiteral("未设置"));
        QCOMPARE(examDateClear(statistics)->isEnabled(), bool(date));
        const bool capped = date && *date < next;
        QCOMPARE(reviewState(1), capped ? date->toString(Qt::ISODate) + "|1" : planned);
        QCOMPARE(reviewState(2), QStringLiteral("2026-11-17|0"));
        QCOMPARE(statistics->overviewText(QStringLiteral("overviewInReview")),
                 capped ? QStringLiteral("1 题") : QStringLiteral("2 题"));
        QCOMPARE(bars(statistics, 3).value(0), QStringLiteral("今天=1"));
        QCOMPARE(m_rig->prompts.errors(), QStringList());
    }

    // A date the bank cannot store: the candidate is told why, in Chinese and naming the
    // bank; nothing is stored and the control shows the stored date again.
    void examDateNotStored() {
        exam("2026-11-16 09:00:00", {{1, false}});
        Clock::set(QDateTime(QDate(2026, 11, 18), QTime(10, 0)));
        window().openStatistics();
        StatisticsWindow* statistics = window().statisticsWindow();
        // A bank another tool changed underneath: the schedule lacks a column it needs.
        m_rig->bank.exec(
            QStringLiteral("alter table study_review rename column stability to strength"));
        const QString before = reviewState(1);
        examDateEdit(statistics)->setDate(QDate(2026, 11, 20));
        QCOMPARE(m_rig->prompts.errors().size(), 1);
        const QString message = m_rig->prompts.errors().first();
        QVERIFY2(message.startsWith(QStringLiteral("考试日期没有保存：")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("med.mdb")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("缺少字段 stability")), qPrintable(message));
        QCOMPARE(examDateEdit(statistics)->text(), QStringLiteral("未设置"));
        QCOMPARE(statistics->overviewText(QStringLiteral("examDaysLeft")),
                 QStringLiteral("未设置考试日期"));
        QCOMPARE(storedExamDate(), QString());
        QCOMPARE(reviewState(1), before);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowRig> m_rig;
};

MINGTU_GUI_TEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
