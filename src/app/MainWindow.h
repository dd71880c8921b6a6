#pragma once

#include "core/ViewMode.h"
#include "pages/ReadingPlace.h"
#include "ui/PictureCatalogue.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class Bank;
class BankCopyWindow;
class BrowserPage;
class ExamEntry;
class FeedbackWindow;
class LoginScreen;
class PageTestCommand;
class ParameterWindow;
class PictureButton;
class PracticeView;
class Prompts;
class QLabel;
class QPushButton;
class SearchWindow;
class StatisticsWindow;
class QTreeWidget;
class QWebEngineView;
class ServiceCommands;
class WrongQuestionList;

// The main window: a frame of its own (title bar, command toolbar, status bar) around the
// practice view. It runs the four steps of its life (creation, show, activation, close) and
// wires the toolbar to the commands of the practice view, the page test, the exam entry and
// the services, which do the work.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lifecycle steps; the view switches call showStep() and activationStep() directly.
    void showStep();
    void activationStep();

    // View switches.
    void exerciseSetSwitch();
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
    QPushButton* resumeLink() const { return m_resumeLink; }
    SearchWindow* searchWindow() const { return m_search; }

    // The commands behind the toolbars, reached directly by tests and benchmarks.
    void buildTree();
    void treeClick();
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

    // The practice view's state.
    PracticeView* practice() const { return m_practice; }
    ViewMode viewMode() const;
    QString viewCaption() const;
    const QList<int>& nodeMap() const;
    int currentChapterId() const;
    bool pageReady() const;
    bool linkHandled() const;
    bool busy() const;
    int pagesBuilt() const;
    int textSizeCounter() const;
    QTreeWidget* tree() const;
    BrowserPage* page() const;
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void switchView(ViewMode mode);
    void creationStep();
    void readSubject();
    void buildLayout();
    QWidget* buildTitleBar();
    QWidget* buildCommandBar();
    QWidget* buildStatusBar();
    QList<QWidget*> tabStops() const;
    PictureButton* addButton(QWidget* parent, const PictureCatalogue::Button& row);
    void placeTitleButtons();
    void placeLogo();
    void startMove();
    void reportMissingPictures();
    void showLastPlace();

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

    QWidget* m_titleBar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_label2 = nullptr;  // the subject named in error reports
    QWidget* m_commandBar = nullptr;
    QWidget* m_commandFiller = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_statusPanels[3] = {};
    QHash<QString, PictureButton*> m_buttons;
    QPushButton* m_resumeLink = nullptr;
    QList<QWidget*> m_tabStops;  // in reading order
    ReadingPlace m_lastPlace;    // as it was at start: the way back the link offers
};
