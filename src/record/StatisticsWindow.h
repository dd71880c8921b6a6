#pragma once

#include "record/ReviewRecord.h"
#include "record/StudyStatistics.h"

#include <QDate>
#include <QDialog>
#include <QModelIndex>
#include <functional>
#include <optional>

class Bank;
class Prompts;
class QChart;
class QChartView;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// 学习统计: where the candidate stands. The overview (with the exam date the candidate sets
// here, the days left and the daily review's figures), the chapter table (sortable, a double
// click opens the chapter where the window was opened from the main window, saved as CSV
// on request), three charts: page-test accuracy per day, exam scores, accuracy per question
// type, and the review page: the reviews due over the next 30 days and the share answered
// right per week. A chart without data says how to get some instead.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    StatisticsWindow(Bank& bank, Prompts& prompts, QWidget* owner);

    // A window of its own over `owner` (a result window, the exam room), gone with it or
    // when closed. Its chapter table opens nothing: the practice page lies underneath.
    static StatisticsWindow* openOver(Bank& bank, Prompts& prompts, QWidget* owner);

    // Opens the chapter (its tree id) in the exercise set; without one, double clicks do
    // nothing and the table says nothing about them.
    void setChapterOpener(std::function<void(int)> opener);
    // Shows the window above its owner with the figures read anew.
    void present();
    // Reads every figure anew.
    void refresh();
    // Asks for a file name and writes the chapter table there; false when nothing was written.
    bool exportChapters();

    const StudyStatistics::Overview& overview() const { return m_overview; }
    const QList<StudyStatistics::ChapterRow>& chapterRows() const { return m_chapters; }
    QTableView* chapterTable() const { return m_table; }
    QTabWidget* tabs() const { return m_tabs; }
    // The chart pages in tab order: the chart, or the label saying how to get data. Page 3 is
    // the review tab (its two charts, or its label), 4 the retention part inside it.
    QWidget* chartPage(int index) const;
    QChartView* chart(int index) const { return m_charts[index]; }
    QString overviewText(const QString& objectName) const;
    // The tooltips of a day's point on the page-test chart and of the exam chart's points
    // (exams numbered from 0 in the order handed in; empty for no such exam).
    static QString dayTip(const StudyStatistics::Day& day);
    QString examTip(int index) const;
    // The tooltips of the review forecast's bar for the `index`th day from today and of the
    // retention chart's `index`th week shown; empty for no such bar.
    QString forecastTip(int index) const;
    QString retentionTip(int index) const;
    // The days left until the exam, as the overview shows them.
    static QString daysLeftText(std::optional<QDate> examDate, QDate today);

    static const QString kNoPageTests;
    static const QString kNoExams;
    static const QString kNoAnswers;
    static const QString kNoReviews;
    static const QString kReviewsDone;
    static const QString kNoReviewsYet;
    // Days of the review forecast; weeks of retention shown at most.
    static constexpr int kForecastDays = 30;
    static constexpr int kRetentionWeeks = 12;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildOverview();
    QLabel* addTile(QGridLayout* grid, int row, int column, int span, const QString& name,
                    const QString& caption, QFrame** frame = nullptr);
    QWidget* buildChapterPage();
    QWidget* buildChartPage(int index, const QString& emptyText);
    QWidget* buildReviewPage();
    void newChartView(int index, QWidget* parent);
    void setChart(int index, QChart* chart);
    void fillOverview();
    void fillExamDate();
    void showExamDate();
    void saveExamDate(std::optional<QDate> date);
    void fillReview();
    void fillForecastChart();
    void fillRetentionChart();
    void fillChapters();
    void fillPageTestChart(const QList<StudyStatistics::Day>& days);
    void fillExamChart(const QList<StudyStatistics::Exam>& exams);
    void fillTypeChart(const QList<StudyStatistics::TypeRow>& types);
    void openChapterAt(const QModelIndex& index);
    void placeOverOwner();

    Bank& m_bank;
    Prompts& m_prompts;
    std::function<void(int)> m_opener;
    bool m_placed = false;
    // The connection's count of changed rows when the figures were read: a candidate who
    // comes back to the open window after a test finds them read anew.
    int m_changesRead = -1;

    StudyStatistics::Overview m_overview;
    QList<StudyStatistics::ChapterRow> m_chapters;
    QList<StudyStatistics::Exam> m_exams;
    // The exam date as stored when last read or saved: what the control shows.
    std::optional<QDate> m_examDate;
    // The review as last read: the first day of the forecast, its counts, the overdue part of
    // the first, and the weeks of retention shown.
    QDate m_reviewDay;
    QList<int> m_forecast;
    int m_overdue = 0;
    QList<ReviewRecord::Week> m_weeks;

    QList<QLabel*> m_overviewValues;
    // Every tile's value label, the review's too: overviewText() looks them up.
    QList<QLabel*> m_tileValues;
    QLabel* m_examDaysLeft = nullptr;
    QLabel* m_dueValue = nullptr;
    QLabel* m_inReviewValue = nullptr;
    QDateEdit* m_examDateEdit = nullptr;
    QPushButton* m_examDateClear = nullptr;
    QLabel* m_noReviews = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* m_openHint = nullptr;
    QPushButton* m_export = nullptr;
    QStackedWidget* m_chartStacks[5] = {};
    QChartView* m_charts[5] = {};
};
