#pragma once

#include "search/QuestionSearch.h"
#include "search/SearchDatabase.h"

#include <QDialog>

class Bank;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QRadioButton;
class QTimer;
class SearchIndexWorker;

// 搜索试题: searches the whole bank as the candidate types and opens a hit in its chapter.
// Non-modal and owned by the main window, so it stays above it while the candidate reads
// the page it opened.
//
// The index is checked once a session, when the window first comes up, and built when it
// does not answer for the bank: both on a worker thread, while the window shows
// "正在建立索引…" with the progress and goes on taking the candidate's typing. The search
// answers as soon as the index is ready.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    // How long typing must pause before the search runs.
    static constexpr int kPauseMs = 250;
    // How many hits the list shows.
    static constexpr int kShownHits = 200;

    SearchWindow(const Bank& bank, const QString& indexPath, QWidget* owner);

    // Shows the window above its owner with the query field ready; the first time, or after
    // a failed build, the index is checked (and built) meanwhile.
    void present();
    // The bank was replaced: the index is checked again (and rebuilt), a build under way for
    // the old bank abandoned.
    void bankReplaced();
    // Runs the search for the field's text now, or as soon as the index is ready.
    void search();
    // Opens the hit in row `row` of the list.
    void openHit(int row);

    QLineEdit* queryField() const { return m_query; }
    QListWidget* hitList() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QRadioButton* stemsOnly() const { return m_stemsOnly; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }
    const QuestionSearch::Result& result() const { return m_result; }
    int indexBuilds() const { return m_builds; }
    bool isIndexReady() const { return m_state == IndexState::Ready; }

signals:
    // The candidate chose a hit: show that chapter of the exercise set at that question.
    void openRequested(int chapterId, int questionId);
    void searched();

private:
    // The main window's page, right of the chapter tree, on the screen.
    QRect ownerPage() const;
    void placeBesideOwner();
    enum class IndexState { Unchecked, Preparing, Ready, Failed };

    void prepareIndex(bool rebuild = false);
    void onIndexBuilding(int job);
    void onIndexProgress(int job, int done, int total);
    void onIndexReady(int job, bool built);
    void onIndexFailed(int job, const QString& reason);
    void showStatus(const QString& text, bool progress);
    // Why the search cannot go on when the index, just checked or built, cannot be read.
    QString unreadable() const;
    void showResult();
    void openFirstHit();

    const Bank& m_bank;
    QString m_indexPath;
    SearchIndexWorker* m_worker = nullptr;
    SearchDatabase m_database;  // the index as the queries read it, on this thread
    QuestionSearch m_engine;
    IndexState m_state = IndexState::Unchecked;
    int m_job = 0;  // the worker's job the window waits for
    bool m_rebuiltAfterFault = false;
    bool m_openWhenReady = false;  // Enter was pressed before the index was ready
    QuestionSearch::Result m_result;
    QString m_needle;  // the text the list shows hits for
    int m_builds = 0;
    bool m_placed = false;

    QLineEdit* m_query = nullptr;
    QRadioButton* m_stemsOnly = nullptr;
    QRadioButton* m_everything = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QListWidget* m_list = nullptr;
    QTimer* m_pause = nullptr;
};
