#include "app/MainWindow.h"

#include "app/MainCommandBar.h"
#include "app/MainStatusBar.h"
#include "app/MainTitleBar.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"
#include "bank/BankSubject.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "examroom/ExamEntry.h"
#include "pages/CollectionMarks.h"
#include "pages/PracticeView.h"
#include "pages/PreviewBuilder.h"
#include "pagetest/PageTestCommand.h"
#include "record/ReviewRecord.h"
#include "record/StatisticsWindow.h"
#include "record/StudyStatistics.h"
#include "search/SearchWindow.h"
#include "services/BankCopyWindow.h"
#include "services/FeedbackWindow.h"
#include "services/ServiceCommands.h"
#include "ui/Backdrop.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"
#include "ui/Prompts.h"
#include "ui/TabCycle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

namespace {
// Sizes of the window design.
constexpr int kFrame = 3;
constexpr int kClientWidth = 1001;
constexpr int kClientHeight = 545;
const QColor kFrameColour(0, 134, 143);

// Where the candidate stopped reading, in the data folder.
const QString kPlaceFile = QStringLiteral("place.ini");

}  // namespace

MainWindow::MainWindow(Bank& bank, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_bank(bank),
      m_prompts(prompts),
      m_services(new ServiceCommands(prompts, this)),
      m_examEntry(new ExamEntry(this)) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(Prompts::applicationTitle());
    buildLayout();
    m_tabs.setStops(tabStops());
    // The window opens with the focus in the tree, as it always has: not on a title button,
    // which Enter or the space bar would press.
    m_practice->tree()->setFocus(Qt::OtherFocusReason);
    creationStep();
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------------------------------
// Layout

void MainWindow::buildLayout() {
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, kFrameColour);
    setPalette(frame);
    resize(kClientWidth + 2 * kFrame, kClientHeight + 2 * kFrame);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    outer->setSpacing(0);
    m_titleBar = new MainTitleBar(this);
    m_commandBar = new MainCommandBar(this);
    outer->addWidget(m_titleBar);
    outer->addWidget(m_commandBar);
    wireBars();

    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    m_practice = new PracticeView(m_bank, m_prompts, client);
    m_pageTest = new PageTestCommand(m_bank, m_prompts, *m_practice, this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(m_practice, 1);
    m_statusBar = new MainStatusBar(client);
    clientLayout->addWidget(m_statusBar);
    connect(m_statusBar, &MainStatusBar::searchRequested, this, &MainWindow::openSearch);
    connect(m_statusBar, &MainStatusBar::statisticsRequested, this, &MainWindow::openStatistics);
    connect(m_statusBar, &MainStatusBar::lastPlaceRequested, this, &MainWindow::openLastPlace);
    connect(m_statusBar, &MainStatusBar::reviewRequested, this, &MainWindow::openReview);
    outer->addWidget(client, 1);

    connect(m_practice, &PracticeView::pageBuilt, this, &MainWindow::pageBuilt);
    connect(m_practice, &PracticeView::pictureMissing, this, &MainWindow::reportMissingPictures);
    connect(m_practice, &PracticeView::submitRequested, m_pageTest, &PageTestCommand::submit);
    connect(m_pageTest, &PageTestCommand::stored, this, &MainWindow::refreshReviewCount);
    connect(m_practice, &PracticeView::fullScreenRequested, this, &MainWindow::setFullScreen);
    connect(m_practice, &PracticeView::viewSwitchRequested, this, &MainWindow::enterCollectionView);
    connect(m_practice, &PracticeView::placeRead, this,
            [](int chapterId, ViewMode mode, int questionId, const QString& name) {
                ReadingPlace{chapterId, mode, questionId, name}.save(DataFolder::path(kPlaceFile));
            });
    m_practice->setErrorReporter([this](const PreviewBuilder::Preview& preview) {
        if (!m_feedback)
            return;
        // Filled before it is shown: the candidate never sees the previous report.
        m_feedback->load(m_titleBar->reportSubject(), preview.questionId, preview.questionText,
                         preview.fragments);
        m_feedback->present();
    });
    reportMissingPictures();

    // Esc leaves full screen wherever the focus is, the page included.
    auto* leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen->setContext(Qt::WindowShortcut);
    connect(leaveFullScreen, &QShortcut::activated, this, [this] {
        if (m_inFullScreen)
            setFullScreen(false);
    });

    // Searching the bank: a window of its own, its index beside the bank.
    m_search = new SearchWindow(m_bank, DataFolder::path(QStringLiteral("Data/search.idx")), this);
    connect(m_search, &SearchWindow::openRequested, this, &MainWindow::openSearchHit);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &MainWindow::openSearch);

    // The study record: its statistics in a window of their own, a chapter's figures in its
    // tooltip in the tree.
    m_statistics = new StatisticsWindow(m_bank, m_prompts, this);
    m_statistics->setChapterOpener([this](int chapterId) { openStatisticsChapter(chapterId); });
    m_practice->setChapterTip(
        [this](int chapterId) { return StudyStatistics::chapterTip(m_bank, chapterId); });
}

void MainWindow::wireBars() {
    connect(m_titleBar, &MainTitleBar::minimizeRequested, this, &QWidget::showMinimized);
    connect(m_titleBar, &MainTitleBar::maximizeToggled, this, &MainWindow::toggleMaximized);
    connect(m_titleBar, &MainTitleBar::closeRequested, this, &MainWindow::confirmExit);
    connect(m_titleBar, &MainTitleBar::moveRequested, this, &MainWindow::startMove);
    connect(m_commandBar, &MainCommandBar::moveRequested, this, &MainWindow::startMove);
    connect(m_titleBar, &MainTitleBar::pictureMissing, this, &MainWindow::reportMissingPictures);
    connect(m_commandBar, &MainCommandBar::pictureMissing, this,
            &MainWindow::reportMissingPictures);
    const auto command = [this](const char* name, auto slot) {
        connect(button(QLatin1String(name)), &QAbstractButton::clicked, this, slot);
    };
    command("gjst", [this] { enterCollectionView(ViewMode::ExerciseSet); });
    command("NewImage1", [this] { enterCollectionView(ViewMode::Favourites); });
    command("NewImage20", [this] { enterCollectionView(ViewMode::WrongQuestions); });
    command("rjsj", [this] { manualUpdateCheck(); });
    command("sybz", [this] { openHelp(); });
    command("zxkf", [this] { m_services->openMakerHome(); });
    command("zxsc", [this] { m_services->openShop(); });
}

QList<QWidget*> MainWindow::tabStops() const {
    // Tab goes in reading order: the title bar's buttons, the command toolbar from 考试题库
    // to 使用帮助, the chapter tree, the page toolbar, the page, the status bar's links.
    QList<QWidget*> stops;
    for (const PictureCatalogue::Button& row : PictureCatalogue::kTitleBar)
        stops << button(QLatin1String(row.objectName));
    for (const PictureCatalogue::Button& row : PictureCatalogue::kCommandBar)
        stops << button(QLatin1String(row.objectName));
    stops << m_practice->tree();
    for (const PictureCatalogue::Button& row : PictureCatalogue::kPageBar)
        stops << button(QLatin1String(row.objectName));
    stops << m_practice->page()->view();
    stops << m_statusBar->searchLink() << m_statusBar->statisticsLink() << m_statusBar->reviewLink()
          << m_statusBar->resumeLink();
    return stops;
}

bool MainWindow::focusNextPrevChild(bool next) {
    return m_tabs.move(next) || QWidget::focusNextPrevChild(next);
}

PictureButton* MainWindow::button(const QString& objectName) const {
    if (PictureButton* own = m_titleBar->button(objectName))
        return own;
    if (PictureButton* own = m_commandBar->button(objectName))
        return own;
    return m_practice ? m_practice->button(objectName) : nullptr;
}

void MainWindow::reportMissingPictures() {
    const QStringList missing = PictureCache::takeNewlyMissing();
    if (missing.isEmpty())
        return;
    // Told once per picture; the button keeps the picture it had.
    QTimer::singleShot(0, this, [this, missing] {
        m_prompts.error(QStringLiteral("无法读取界面图片：\n") + missing.join(QLatin1Char('\n')));
    });
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void MainWindow::creationStep() {
    if (!isMaximized()) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(screen.width() / 2 - 512, screen.height() / 2 - 384);
    }
    m_practice->resetFlags();
    // A bank that cannot be opened leaves the designed texts; the show step then reports
    // the reason when it builds the tree.
    try {
        BankSchema::openQuestionBank(m_bank, DataFolder::path(QStringLiteral("Data/med.mdb")));
        readSubject();
    } catch (const BankError&) {
    }
    // Where the candidate stopped last time, offered beside the designed start.
    m_statusBar->setLastPlace(ReadingPlace::load(DataFolder::path(kPlaceFile)), m_bank);
    refreshReviewCount();
    // The update address is built once, from the subject key read above.
    m_services->prepareUpdateCheck(m_subjectKey);
    // The automatic check runs once, as soon as the event loop is idle after start.
    QTimer::singleShot(1, m_services, &ServiceCommands::startupUpdateCheck);
}

void MainWindow::readSubject() {
    const BankSubject subject = BankSubject::read(m_bank);
    m_subjectKey = subject.key;
    m_titleBar->setSubjectName(subject.name);
    if (subject.questionCount)
        m_statusBar->setQuestionCount(*subject.questionCount);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    showStep();
    // The first page comes once the window is on screen and the event loop runs.
    QTimer::singleShot(0, this, &MainWindow::activationStep);
}

void MainWindow::showStep() {
    m_examEntry->clearFlag();
    m_fullScreen = false;
    m_statusBar->setDateTime(Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    m_practice->prepareShow();
}

void MainWindow::activationStep() {
    m_practice->activationStep();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_bank.close();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// View switches

void MainWindow::enterCollectionView(ViewMode mode) {
    // After the commands before it: a page still being built belongs to the old view.
    m_practice->commands().postNow([this, mode] { switchView(mode); });
}

void MainWindow::switchView(ViewMode mode) {
    if (!m_practice->beginViewSwitch(mode))
        return;
    showStep();
    m_practice->finishViewSwitch();
}

void MainWindow::setWrongQuestionList(WrongQuestionList* list) {
    m_practice->setWrongQuestionList(list);
}

// ---------------------------------------------------------------------------------------
// Commands and the practice view's state

void MainWindow::submit() {
    m_pageTest->submit();
}

void MainWindow::gradePage(std::function<void(bool, const QList<int>&)> done) {
    m_pageTest->gradePage(std::move(done));
}

void MainWindow::setResultFillDelay(int ms) {
    m_pageTest->setResultFillDelay(ms);
}

// ---------------------------------------------------------------------------------------
// Services and the exam room

void MainWindow::setBackupWindows(BankCopyWindow* backup, BankCopyWindow* restore) {
    connect(button(QStringLiteral("NewImage4")), &QAbstractButton::clicked, backup, &QDialog::exec);
    connect(button(QStringLiteral("NewImage2")), &QAbstractButton::clicked, restore,
            &QDialog::exec);
    connect(restore, &BankCopyWindow::bankRestored, this, &MainWindow::bankReplaced);
}

void MainWindow::bankReplaced() {
    // The restored bank may hold another subject, other counts and another history.
    readSubject();
    enterCollectionView(
        ViewMode::ExerciseSet);  // queued: the statistics below read the new bank at once
    m_search->bankReplaced();
    m_statusBar->checkLastPlace(m_bank);
    refreshReviewCount();
    // The restored bank brings its own record.
    if (m_statistics->isVisible())
        m_statistics->present();
}

void MainWindow::openStatistics() {
    m_statistics->present();
}

void MainWindow::openStatisticsChapter(int chapterId) {
    m_practice->commands().postNow([this, chapterId] {
        if (m_practice->viewMode() != ViewMode::ExerciseSet)
            switchView(ViewMode::ExerciseSet);
        if (!m_practice->showChapter(chapterId))
            return;
        // The candidate goes to practise: the page comes to the front, the statistics wait.
        m_statistics->hide();
        activateWindow();
    });
}

void MainWindow::openLastPlace() {
    m_practice->commands().postNow([this] {
        if (!m_statusBar->checkLastPlace(m_bank))
            return;
        const ReadingPlace place = m_statusBar->lastPlace();
        // In the view it was read in, while that view still holds the chapter; otherwise in
        // the exercise set, which holds every chapter.
        ViewMode mode = place.view;
        if (mode != ViewMode::ExerciseSet && !CollectionMarks::hasMembers(m_bank, mode))
            mode = ViewMode::ExerciseSet;
        if (m_practice->viewMode() != mode)
            switchView(mode);
        if (!m_practice->showQuestion(place.chapterId, place.questionId, false)) {
            switchView(ViewMode::ExerciseSet);
            m_practice->showQuestion(place.chapterId, place.questionId, false);
        }
    });
}

void MainWindow::openReview() {
    m_practice->commands().post([this](CommandQueue::Done done) {
        const QDate today = Clock::today();
        const QList<int> due = ReviewRecord::dueQuestions(m_bank, today);
        refreshReviewCount();
        if (due.isEmpty()) {
            QString text = QStringLiteral("今天没有需要复习的试题。");
            if (const std::optional<QDate> next = ReviewRecord::nextReview(m_bank, today))
                text += QStringLiteral("\n下一次复习在 %1。")
                            .arg(next->toString(QStringLiteral("yyyy年M月d日")));
            else
                text += QStringLiteral(
                    "\n页面测试或模拟考试中答错的试题，会从第二天起"
                    "按记忆规律安排在这里复习。");
            m_prompts.notice(text);
            done();
            return;
        }
        m_practice->showReview(due, std::move(done));
    });
}

void MainWindow::refreshReviewCount() {
    int due = 0;
    try {
        if (m_bank.isOpen())
            due = ReviewRecord::dueCount(m_bank, Clock::today());
    } catch (const BankError&) {
        // A bank that cannot be read shows nothing due; opening the review tells why.
    }
    m_statusBar->setReviewCount(due);
}

void MainWindow::changeEvent(QEvent* event) {
    // Back from the exam room, or on another day: the count follows the record.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshReviewCount();
    QWidget::changeEvent(event);
}

void MainWindow::openSearch() {
    m_search->present();
}

void MainWindow::openSearchHit(int chapterId, int questionId) {
    m_practice->commands().postNow([this, chapterId, questionId] {
        if (m_practice->viewMode() != ViewMode::ExerciseSet)
            switchView(ViewMode::ExerciseSet);
        m_practice->showQuestion(chapterId, questionId);
    });
}

void MainWindow::manualUpdateCheck() {
    m_services->manualUpdateCheck();
}

void MainWindow::openHelp() {
    m_services->openHelp();
}

QWebEngineView* MainWindow::helpWindow() const {
    return m_services->helpWindow();
}

void MainWindow::setConnectivityTest(std::function<bool()> test) {
    m_services->setConnectivityTest(std::move(test));
}

void MainWindow::setExamEntry(ParameterWindow* parameters, LoginScreen* login) {
    m_examEntry->setWindows(parameters, login);
    connect(button(QStringLiteral("rjdh")), &QAbstractButton::clicked, this,
            &MainWindow::examEntry);
    connect(button(QStringLiteral("NewImage6")), &QAbstractButton::clicked, this,
            &MainWindow::examEntry);
}

void MainWindow::examEntry() {
    m_practice->commands().postNow([this] { m_examEntry->run(); });
}

bool MainWindow::examEntryFlag() const {
    return m_examEntry->flag();
}

// ---------------------------------------------------------------------------------------
// Chrome

void MainWindow::toggleMaximized() {
    const bool maximize = !isMaximized();
    if (maximize) {
        m_widthBeforeMaximize = width();
        showMaximized();
    } else {
        showNormal();
    }
    m_maximizedLayout = maximize;
    const int screenWidth = screen()->geometry().width();
    m_titleBar->setMaximized(maximize, screenWidth);
    m_practice->setAnchorX(maximize ? screenWidth - 560 : 488);
    placeLogo();
}

void MainWindow::setFullScreen(bool on) {
    m_inFullScreen = on;
    m_practice->setFullScreenLayout(on);
    m_commandBar->setVisible(!on);
    m_titleBar->setVisible(!on);
    if (on) {
        m_fullScreen = isMaximized();
        if (!m_fullScreen)
            toggleMaximized();
    } else if (!m_fullScreen) {
        toggleMaximized();
    }
}

void MainWindow::placeLogo() {
    // Maximised, the logo moves right by what the window grew. A window manager resizes
    // the window some time after the request, so this runs again when it has.
    m_commandBar->setLogoShift(m_maximizedLayout ? width() - m_widthBeforeMaximize : 0);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLogo();
}

void MainWindow::confirmExit() {
    if (m_prompts.ask(QStringLiteral("提示"), QStringLiteral("确定退出系统？"),
                      Prompts::Buttons::OkCancel)) {
        m_bank.close();
        QApplication::quit();
    }
}

void MainWindow::startMove() {
    // The window system moves the window itself, as with a title bar of its own.
    if (windowHandle() && !isMaximized())
        windowHandle()->startSystemMove();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // Any part of the window that no control covers (the frame) moves it too.
    if (event->button() == Qt::LeftButton)
        startMove();
    QWidget::mousePressEvent(event);
}
