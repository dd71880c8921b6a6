#pragma once

#include "search/QuestionSearch.h"
#include "search/SearchIndex.h"

#include <QDialog>

class Bank;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTimer;

// 搜索试题: searches the whole bank as the candidate types and opens a hit in its chapter.
// Non-modal and owned by the main window, so it stays above it while the candidate reads
// the page it opened.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    // How long typing must pause before the search runs.
    static constexpr int kPauseMs = 250;
    // How many hits the list shows.
    static constexpr int kShownHits = 200;

    SearchWindow(const Bank& bank, const QString& indexPath, QWidget* owner);

    // Shows the window above its owner with the query field ready, building the index
    // first when it is missing or stale.
    void present();
    // The bank was replaced: the index is checked again (and rebuilt) before the next search.
    void bankReplaced();
    // Runs the search for the field's text now.
    void search();
    // Opens the hit in row `row` of the list.
    void openHit(int row);

    QLineEdit* queryField() const { return m_query; }
    QListWidget* hitList() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QRadioButton* stemsOnly() const { return m_stemsOnly; }
    const QuestionSearch::Result& result() const { return m_result; }
    int indexBuilds() const { return m_builds; }

signals:
    // The candidate chose a hit: show that chapter of the exercise set at that question.
    void openRequested(int chapterId, int questionId);
    void searched();

private:
    bool ensureIndex();
    void showResult();
    void openFirstHit();

    SearchIndex m_index;
    QuestionSearch m_engine;
    QuestionSearch::Result m_result;
    QString m_needle;  // the text the list shows hits for
    int m_builds = 0;
    bool m_placed = false;

    QLineEdit* m_query = nullptr;
    QRadioButton* m_stemsOnly = nullptr;
    QRadioButton* m_everything = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_list = nullptr;
    QTimer* m_pause = nullptr;
};
