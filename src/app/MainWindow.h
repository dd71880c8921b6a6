#pragma once

#include "pages/ChapterTree.h"
#include "core/ViewMode.h"
#include "pages/PageNumbering.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class Bank;
class BrowserPage;
class BankCopyWindow;
class FeedbackWindow;
class LoginScreen;
class ParameterWindow;
class ServiceCommands;
class ExamEntry;
class WrongQuestionList;
class PictureButton;
class Prompts;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

// The main window: its own title bar, the command toolbar, the chapter tree on the left and
// the practice page on the right. It keeps the state the commands share (node map, current
// chapter, view mode, page flags) and runs the four steps of its life: creation, show,
// activation and close.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Bank& bank, Prompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lifecycle steps; the view switches call showStep() and activationStep() directly.
    void showStep();
    void activationStep();

    // Tree commands.
    void buildTree();
    void treeClick();
    void exerciseSetSwitch();
    // Enters the favourites or the wrong-question view.
    void enterCollectionView(ViewMode mode);

    // Page display controls.
    void showAllAnswers(bool show);
    void changeTextSize(int step);
    void setFullScreen(bool on);
    int textSizeCounter() const { return m_textSizeCounter; }
    bool fullScreenFlag() const { return m_fullScreen; }
    // Chrome.
    void toggleMaximized();
    void confirmExit();

    // Page test.
    void submit();
    // Grades the page and stores the test; false when it failed (the candidate was told).
    bool gradePage(QList<int>* newlyWrong = nullptr);
    void reanswer();
    void setResultFillDelay(int ms) { m_resultFillDelay = ms; }

    // Services.
    void setBackupWindows(BankCopyWindow* backup, BankCopyWindow* restore);
    // Reads the bank again after it was replaced and shows the exercise set.
    void bankReplaced();
    void manualUpdateCheck();
    void openHelp();
    QWebEngineView* helpWindow() const;
    void startupUpdateCheck();
    // Tells whether this machine is on a network; replaceable for tests.
    void setConnectivityTest(std::function<bool()> test);

    // Exam room.
    void setExamEntry(ParameterWindow* parameters, LoginScreen* login);
    void examEntry();
    bool examEntryFlag() const;

    // Page link commands.
    void pageLink(const QUrl& url);
    void favouriteToggle(int questionId);
    void errorReport(int questionId);

    void setFeedbackWindow(FeedbackWindow* window) { m_feedback = window; }
    // The wrong-question list, shown before the wrong-question view is entered.
    void setWrongQuestionList(WrongQuestionList* list) { m_wrongList = list; }

    ViewMode viewMode() const;
    bool inFullScreen() const { return m_inFullScreen; }
    QString viewCaption() const;
    const QList<int>& nodeMap() const { return m_nodeMap; }
    QString currentChapterId() const { return m_currentChapterId; }
    bool pageReady() const { return m_pageReady; }
    bool linkHandled() const { return m_linkHandled; }
    bool busy() const { return m_busy; }
    int pagesBuilt() const { return m_pagesBuilt; }
    QString subjectKey() const { return m_subjectKey; }
    QTreeWidget* tree() const { return m_tree; }
    BrowserPage* page() const { return m_page; }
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

private:
    void creationStep();
    void readSubject();
    void buildLayout();
    QWidget* buildTitleBar();
    QWidget* buildCommandBar();
    QWidget* buildLeftPanel();
    QWidget* buildPageArea();
    QWidget* buildStatusBar();
    PictureButton* addButton(QWidget* parent, const QString& objectName, const QString& caption,
                             const QString& pictureBase, const QString& extension, QSize size,
                             bool pressedIsNormal = false);
    void placeTitleButtons();
    void placeLogo();
    void startMove();
    void showAnswerButtons();
    void prepareViewSwitch(ViewMode mode);
    // Shows the new view: tree, first chapter, or an empty page when it has none there.
    void showNewView();
    void selectPosition(int position);
    void buildChapterPage(int chapterId);
    void reportMissingPictures();
    QTreeWidgetItem* itemAt(int position) const;
    int positionOf(QTreeWidgetItem* item) const;

    Bank& m_bank;
    Prompts& m_prompts;
    ServiceCommands* m_services;
    ExamEntry* m_examEntry;

    // State shared by the commands.
    ChapterTree m_chapterTree;
    ViewMode m_viewMode = ViewMode::ExerciseSet;  // named by the caption panel
    QList<int> m_nodeMap;
    QList<QTreeWidgetItem*> m_items;  // tree items by position
    QString m_currentChapterId;
    bool m_pageReady = false;
    bool m_linkHandled = false;
    int m_anchorX = -80;  // where the hidden grading button lies; the view switches compare it
    int m_savedAnchorX = -80;
    PageNumbering m_numbering;
    int m_textSizeCounter = 0;
    bool m_fullScreen = false;
    bool m_busy = false;              // a page is being built: further commands are ignored
    bool m_shownOnce = false;
    bool m_maximizedLayout = false;
    int m_widthBeforeMaximize = 0;
    bool m_inFullScreen = false;
    int m_resultFillDelay = 100;
    int m_shownPosition = -1;  // the tree position of the chapter whose page is on display  // the
                               // title buttons stand where the maximised design has them
    int m_pagesBuilt = 0;
    QString m_subjectKey;

    // Widgets.
    QWidget* m_titleBar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_commandBar = nullptr;
    QWidget* m_commandFiller = nullptr;
    QWidget* m_leftPanel = nullptr;
    QLabel* m_panel6 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_logo = nullptr;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_pageBar = nullptr;
    QWebEngineView* m_view = nullptr;
    BrowserPage* m_page = nullptr;
    QLabel* m_statusPanels[3] = {};
    QHash<QString, PictureButton*> m_buttons;
    QLabel* m_label2 = nullptr;
    FeedbackWindow* m_feedback = nullptr;
    WrongQuestionList* m_wrongList = nullptr;
};
