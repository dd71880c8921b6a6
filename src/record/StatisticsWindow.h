#pragma once

#include "record/StudyStatistics.h"

#include <QDialog>
#include <QModelIndex>
#include <functional>

class Bank;
class Prompts;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// 学习统计: where the candidate stands. The overview, the chapter table (sortable, a double
// click opens the chapter where the window was opened from the main window, saved as CSV
// on request) and three charts: page-test accuracy per day, exam scores, accuracy per
// question type. A chart without data says how to get some instead.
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
    // The chart pages in tab order: the chart, or the label saying how to get data.
    QWidget* chartPage(int index) const;
    QChartView* chart(int index) const { return m_charts[index]; }
    QString overviewText(const QString& objectName) const;
    // The tooltips of a day's point on the page-test chart and of the exam chart's points
    // (exams numbered from 0 in the order handed in; empty for no such exam).
    static QString dayTip(const StudyStatistics::Day& day);
    QString examTip(int index) const;

    static const QString kNoPageTests;
    static const QString kNoExams;
    static const QString kNoAnswers;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildOverview();
    QWidget* buildChapterPage();
    QWidget* buildChartPage(int index, const QString& emptyText);
    void setChart(int index, QChart* chart);
    void fillOverview();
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

    QList<QLabel*> m_overviewValues;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* m_openHint = nullptr;
    QPushButton* m_export = nullptr;
    QStackedWidget* m_chartStacks[3] = {};
    QChartView* m_charts[3] = {};
};
