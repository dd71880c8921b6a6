#pragma once

#include "core/ViewMode.h"
#include "pages/PracticeView.h"
#include "ui/TabCycle.h"

#include <QList>
#include <QWidget>
#include <functional>

class Bank;
class BankCopyWindow;
class ExamEntry;
class FeedbackWindow;
class LoginScreen;
class MainCommandBar;
class MainStatusBar;
class MainTitleBar;
class PageTestCommand;
class ParameterWindow;
class PictureButton;
class Prompts;
class SearchWindow;
class StatisticsWindow;
class QWebEngineView;
class ServiceCommands;
class WrongQuestionList;

// The main window: a frame of its own (title bar, command toolbar, status bar) around the
// practice view. It runs the four steps of its life (creation, show, activation, close) and
// wires the bars to the commands of the practice view, the page test, the exam entry and the
// services, which do the work.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lifecycle steps; the view switches call showStep() and activationStep() directly.
    void showStep();
    void activationStep();

    // View switches (the exercise set, or a collection), after the inputs before them.
    void enterCollectionView(ViewMode mode);

    // Chrome.
    void toggleMaximized();
    void setFullScreen(bool on);
    bool fullScreenFlag() const { return m_fullScreen; }
    bool inFullScreen() const { return m_inFullScreen; }
    void confirmExit();

    // Wiring of the windows made once at start.
    void setBackupWindows(BankCopyWindow* backup, BankCopyWindow* restore);
    void setExamEntry(ParameterWindow* parameters, LoginScreen* login);
    void setFeedbackWindow(FeedbackWindow* window) { m_feedback = window; }
    void setWrongQuestionList(WrongQuestionList* list);
    // Reads the bank again after it was replaced and shows the exercise set.
    void bankReplaced();

    // 搜索试题 (Ctrl+F): the search window, and a hit opened in the exercise set.
    void openSearch();
    void openSearchHit(int chapterId, int questionId);
    void openStatistics();
    // A double click in the statistics' chapter table: that chapter in the exercise set.
    void openStatisticsChapter(int chapterId);
    StatisticsWindow* statisticsWindow() const { return m_statistics; }
    // 上次学到: the chapter and question where the candidate stopped last time, in its view.
    void openLastPlace();
    // 今日复习: the review page of the questions due today, or why there is none.
    void openReview();
    // Reads the number of questions due today into the status bar.
    void refreshReviewCount();
    MainStatusBar* statusBar() const { return m_statusBar; }
    SearchWindow* searchWindow() const { return m_search; }

    // The commands behind the toolbars, reached directly by tests and benchmarks.
    void submit();
    void gradePage(std::function<void(bool graded, const QList<int>& newlyWrong)> done);
    void setResultFillDelay(int ms);
    void examEntry();
    bool examEntryFlag() const;
    void manualUpdateCheck();
    void openHelp();
    QWebEngineView* helpWindow() const;
    // Tells whether this machine is on a network; replaceable for tests.
    void setConnectivityTest(std::function<bool()> test);

    // The practice view: its state and commands, for tests and benchmarks too.
    PracticeView* practice() const { return m_practice; }
    QString subjectKey() const { return m_subjectKey; }
    // Any picture button of the window, by its design name.
    PictureButton* button(const QString& objectName) const;

signals:
    // A chapter page has been built and is on screen (tests and benchmarks wait for it).
    void pageBuilt();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void switchView(ViewMode mode);
    void creationStep();
    void readSubject();
    void buildLayout();
    QList<QWidget*> tabStops() const;
    void placeLogo();
    void wireBars();
    void startMove();
    void reportMissingPictures();

    Bank& m_bank;
    Prompts& m_prompts;
    PracticeView* m_practice = nullptr;
    PageTestCommand* m_pageTest = nullptr;
    ServiceCommands* m_services = nullptr;
    ExamEntry* m_examEntry = nullptr;
    FeedbackWindow* m_feedback = nullptr;
    SearchWindow* m_search = nullptr;
    StatisticsWindow* m_statistics = nullptr;

    bool m_fullScreen = false;  // the window was maximised when full screen began
    bool m_inFullScreen = false;
    bool m_shownOnce = false;
    bool m_maximizedLayout = false;  // the title buttons stand where the maximised design has them
    int m_widthBeforeMaximize = 0;
    QString m_subjectKey;

    MainTitleBar* m_titleBar = nullptr;
    MainCommandBar* m_commandBar = nullptr;
    MainStatusBar* m_statusBar = nullptr;
    TabCycle m_tabs;
};
