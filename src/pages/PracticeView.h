#pragma once

#include "core/CommandQueue.h"
#include "core/ViewMode.h"
#include "pages/ChapterPageBuilder.h"
#include "pages/ChapterTree.h"
#include "pages/PreviewBuilder.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class Bank;
class BrowserPage;
class PictureButton;
class Prompts;
class QLabel;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;
class WrongQuestionList;

// The practice view of the main window: the caption panel and chapter tree on the left, the
// page toolbar and the practice page on the right. It keeps the state the practice commands
// share (node map, current chapter, view mode, page flags, text size) and runs
// the tree, the view switches, the display controls and the page's link commands.
class PracticeView : public QWidget {
    Q_OBJECT
public:
    // Designed widths of the tree panel and of the whole client area.
    static constexpr int kTreeWidth = 257;

    PracticeView(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);

    // The main window's show and activation steps, as far as they concern the view.
    void prepareShow();
    void activationStep();
    // The start of the main window's creation step.
    void resetFlags();

    // Tree.
    void buildTree();
    void treeClick();
    void selectPosition(int position);
    // Shows the chapter's page (built anew unless it is the one on display) with the
    // question scrolled into view, and outlined when `mark` (questionShown tells when).
    // False when the chapter is not in the tree.
    bool showQuestion(int chapterId, int questionId, bool mark = true);
    // Shows the chapter's page (built anew unless it is the one on display); false when the
    // chapter is not in the tree.
    bool showChapter(int chapterId);
    // What a chapter's tooltip in the tree adds to its name (its study figures).
    void setChapterTip(std::function<QString(int chapterId)> tip) { m_chapterTip = std::move(tip); }

    // 今日复习: enters the review view and shows one page of the given questions (due today,
    // most urgent first). Called as one of the view's commands.
    void showReview(const QList<int>& questionIds, std::function<void()> done);
    // The questions of the review page on display; empty when no review page is.
    const QList<int>& reviewQuestions() const { return m_reviewQuestions; }
    // A chapter page or a review page is on display: there is something to grade.
    bool hasPage() const { return m_currentChapterId > 0 || !m_reviewQuestions.isEmpty(); }

    // View switches: beginViewSwitch() before the main window's show step (false: nothing
    // to switch to, the candidate was told), finishViewSwitch() after it.
    bool beginViewSwitch(ViewMode mode);
    void finishViewSwitch();
    // The wrong-question list, shown before the wrong-question view is entered.
    void setWrongQuestionList(WrongQuestionList* list) { m_wrongList = list; }

    // Display controls.
    void showAllAnswers(bool show);
    void changeTextSize(int step);
    // Full screen hides the tree panel and swaps 全屏 for 退出.
    void setFullScreenLayout(bool on);
    // Where the hidden grading button lies; the main window moves it with its size.
    void setAnchorX(int x) { m_anchorX = x; }
    void reanswer();

    // Page link commands.
    void pageLink(const QUrl& url);
    void favouriteToggle(int questionId);
    void errorReport(int questionId);
    // Receives the preview of a reported question; without one, error reports do nothing.
    void setErrorReporter(std::function<void(const PreviewBuilder::Preview&)> reporter) {
        m_reporter = std::move(reporter);
    }

    ViewMode viewMode() const { return m_viewMode; }
    QString viewCaption() const;
    const QList<int>& nodeMap() const { return m_nodeMap; }
    // The chapter whose page is on display; 0 when none is.
    int currentChapterId() const { return m_currentChapterId; }
    bool pageReady() const { return m_pageReady; }
    void setPageReady(bool ready) { m_pageReady = ready; }
    bool linkHandled() const { return m_linkHandled; }
    void setLinkHandled(bool handled) { m_linkHandled = handled; }
    // A command is under way or waiting.
    bool busy() const { return m_commands->busy(); }
    // The candidate's inputs to this view, one at a time in the order they were made.
    CommandQueue& commands() const { return *m_commands; }
    int pagesBuilt() const { return m_pagesBuilt; }
    int textSizeCounter() const { return m_textSizeCounter; }
    QTreeWidget* tree() const { return m_tree; }
    BrowserPage* page() const { return m_page; }
    PictureButton* button(const QString& objectName) const { return m_buttons.value(objectName); }

signals:
    // A chapter page has been built and is on screen (tests and benchmarks wait for it).
    void pageBuilt();
    // The candidate reads this chapter, in this view, with this question at the top of the
    // page (0: the top of the chapter); told once a page is built and when scrolling stops.
    void placeRead(int chapterId, ViewMode mode, int questionId, const QString& chapterName);
    // showQuestion's question is on display and outlined (found), or not on the page.
    void questionShown(int questionId, bool found);
    void submitRequested();
    void fullScreenRequested(bool on);
    // Unmarking a favourite in the favourites view shows that view anew.
    void viewSwitchRequested(ViewMode mode);
    void pictureMissing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftPanel();
    QWidget* buildPageArea();
    void showAnswerButtons();
    void prepareViewSwitch(ViewMode mode);
    // A tree click as it was made: which node, in which view.
    struct Click {
        int position = -1;
        int level = 0;
        bool leaf = false;
        int chapterId = 0;
        ViewMode mode = ViewMode::ExerciseSet;
        bool automatic = false;  // the start's or a view switch's first chapter
    };
    void openClick(const Click& click, CommandQueue::Done done);
    void buildChapterPage(int chapterId, ViewMode mode, std::function<void()> done);
    // The review page of m_reviewQuestions, unanswered; ready for links once on screen.
    void buildReviewPage(std::function<void()> done);
    // Loads the host page, fills it with what `build` makes (telling the candidate,
    // after `failureLead`, why a part is missing) and calls `done` once it is on screen.
    void buildPage(const std::function<void(ChapterPageBuilder::Page&)>& build,
                   const QString& failureLead, std::function<void()> done);
    void pageUnresponsive();
    void readPlace();
    void reanswerNow();
    QTreeWidgetItem* itemAt(int position) const;
    int positionOf(QTreeWidgetItem* item) const;

    Bank& m_bank;
    Prompts& m_prompts;
    CommandQueue* m_commands;

    ChapterTree m_chapterTree;
    ViewMode m_viewMode = ViewMode::ExerciseSet;  // named by the caption panel
    QList<int> m_nodeMap;
    QList<QTreeWidgetItem*> m_items;  // tree items by position
    int m_currentChapterId = 0;
    QList<int> m_reviewQuestions;  // the review page's questions, while it is on display
    bool m_pageReady = false;
    bool m_linkHandled = false;
    int m_anchorX = -80;  // where the hidden grading button lies; the view switches compare it
    int m_savedAnchorX = -80;
    int m_textSizeCounter = 0;
    bool m_enteringCollection = false;
    int m_shownPosition = -1;  // the tree position of the chapter whose page is on display
    int m_pagesBuilt = 0;
    int m_pagesBeforeSwitch = 0;
    QTimer* m_placePause;  // scrolling has stopped for a moment: the place is read
    bool m_clickIsAutomatic = false;
    bool m_shownAutomatically = false;  // the page on display was not the candidate's choice

    QWidget* m_leftPanel = nullptr;
    QLabel* m_panel6 = nullptr;
    QLabel* m_label3 = nullptr;
    QTreeWidget* m_tree = nullptr;
    BrowserPage* m_page = nullptr;
    QHash<QString, PictureButton*> m_buttons;
    WrongQuestionList* m_wrongList = nullptr;
    std::function<void(const PreviewBuilder::Preview&)> m_reporter;
    std::function<QString(int)> m_chapterTip;
};
