#include "app/MainWindow.h"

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
constexpr int kTitleHeight = 25;
constexpr int kCommandHeight = 64;
constexpr int kStatusHeight = 19;
const QColor kFrameColour(0, 134, 143);

// Where the candidate stopped reading, in the data folder.
const QString kPlaceFile = QStringLiteral("place.ini");
constexpr int kPlaceNameLength = 10;

const QString kServiceLine =
    QStringLiteral("客服热线：400-600-1717　　服务邮箱：kefu@mingtu-tiyuan.cn");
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
    m_tabStops = tabStops();
    // The window opens with the focus in the tree, as it always has: not on a title button,
    // which Enter or the space bar would press.
    tree()->setFocus(Qt::OtherFocusReason);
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
    outer->addWidget(buildTitleBar());
    outer->addWidget(buildCommandBar());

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
    clientLayout->addWidget(buildStatusBar());
    outer->addWidget(client, 1);

    connect(m_practice, &PracticeView::pageBuilt, this, &MainWindow::pageBuilt);
    connect(m_practice, &PracticeView::pictureMissing, this, &MainWindow::reportMissingPictures);
    connect(m_practice, &PracticeView::submitRequested, m_pageTest, &PageTestCommand::submit);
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
        m_feedback->load(m_label2->text(), preview.questionId, preview.questionText,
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

QList<QWidget*> MainWindow::tabStops() const {
    // Tab goes in reading order: the title bar's buttons, the command toolbar from 考试题库
    // to 使用帮助, the chapter tree, the page toolbar, the page, the status bar's links.
    QList<QWidget*> stops;
    for (const PictureCatalogue::Button& row : PictureCatalogue::kTitleBar)
        stops << button(QLatin1String(row.objectName));
    for (const PictureCatalogue::Button& row : PictureCatalogue::kCommandBar)
        stops << button(QLatin1String(row.objectName));
    stops << tree();
    for (const PictureCatalogue::Button& row : PictureCatalogue::kPageBar)
        stops << button(QLatin1String(row.objectName));
    stops << page()->view();
    for (const char* name : {"searchLink", "statisticsLink", "resumeLink"})
        stops << findChild<QPushButton*>(QLatin1String(name));
    return stops;
}

bool MainWindow::focusNextPrevChild(bool next) {
    // The order is kept here rather than in Qt's focus chain: the browser makes the widget
    // it draws the page into anew as pages load, and each new one would join the chain at
    // its end. Tab at the page's last control comes here too.
    const QWidget* focus = QApplication::focusWidget();
    const qsizetype count = m_tabStops.size();
    qsizetype at = -1;
    for (qsizetype i = 0; i < count && at < 0; ++i) {
        const QWidget* stop = m_tabStops.at(i);
        if (focus && (stop == focus || stop->isAncestorOf(focus)))
            at = i;
    }
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    for (qsizetype step = 1; step < count; ++step) {
        QWidget* stop = m_tabStops.at((at + (next ? step : count - step)) % count);
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

PictureButton* MainWindow::addButton(QWidget* parent, const PictureCatalogue::Button& row) {
    auto* button = new PictureButton(row, parent);
    connect(button, &PictureButton::pictureMissing, this, &MainWindow::reportMissingPictures);
    m_buttons.insert(button->objectName(), button);
    return button;
}

QWidget* MainWindow::buildTitleBar() {
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(kTitleHeight);
    m_titleBar->installEventFilter(this);
    Backdrop::fillParent(Backdrop::picture(m_titleBar, QStringLiteral("/tp/titleband.jpg")));

    m_titleLabel = new QLabel(QStringLiteral("明途题苑 中级职称"), m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("Label4"));
    QFont titleFont(QStringLiteral("AR PL UKai CN"));
    titleFont.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"),
                           QStringLiteral("AR PL UKai TW"), QStringLiteral("Noto Serif CJK SC")});
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_titleLabel->move(15, 5);
    m_titleLabel->setFixedHeight(kTitleHeight - 5);
    m_titleLabel->setMinimumWidth(400);
    // The title is part of the bar: pressing on it moves the window, a double click on it
    // maximises, as anywhere else on the bar.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Error reports name this subject; nothing shows or changes it.
    m_label2 = new QLabel(QStringLiteral("职业病"), m_titleBar);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->hide();

    for (const PictureCatalogue::Button& row : PictureCatalogue::kTitleBar)
        addButton(m_titleBar, row);
    button(QStringLiteral("NewImage19"))->hide();  // 还原 stands in for 最大化 when maximised
    connect(button(QStringLiteral("NewImage9")), &QAbstractButton::clicked, this,
            &QWidget::showMinimized);
    connect(button(QStringLiteral("NewImage8")), &QAbstractButton::clicked, this,
            &MainWindow::toggleMaximized);
    connect(button(QStringLiteral("NewImage19")), &QAbstractButton::clicked, this,
            &MainWindow::toggleMaximized);
    connect(button(QStringLiteral("NewImage7")), &QAbstractButton::clicked, this,
            &MainWindow::confirmExit);
    placeTitleButtons();
    return m_titleBar;
}

void MainWindow::placeTitleButtons() {
    // The design's places: 911, 940, 969 in the normal window; maximised, they follow the
    // screen width W at W - 110, W - 75 and W - 47.
    if (m_maximizedLayout) {
        const int w = screen()->geometry().width();
        button(QStringLiteral("NewImage9"))->move(w - 110, -2);
        button(QStringLiteral("NewImage19"))->move(w - 75, -2);
        button(QStringLiteral("NewImage7"))->move(w - 47, -2);
    } else {
        button(QStringLiteral("NewImage9"))->move(911, -2);
        button(QStringLiteral("NewImage8"))->move(940, -2);
        button(QStringLiteral("NewImage7"))->move(969, -2);
    }
}

QWidget* MainWindow::buildCommandBar() {
    m_commandBar = new QWidget(this);
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setFixedHeight(kCommandHeight);
    auto* layout = new QHBoxLayout(m_commandBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    for (const PictureCatalogue::Button& row : PictureCatalogue::kCommandBar)
        layout->addWidget(addButton(m_commandBar, row));
    connect(button(QStringLiteral("gjst")), &QAbstractButton::clicked, this,
            &MainWindow::exerciseSetSwitch);
    connect(button(QStringLiteral("NewImage1")), &QAbstractButton::clicked, this,
            [this] { enterCollectionView(ViewMode::Favourites); });
    connect(button(QStringLiteral("NewImage20")), &QAbstractButton::clicked, this,
            [this] { enterCollectionView(ViewMode::WrongQuestions); });
    connect(button(QStringLiteral("rjsj")), &QAbstractButton::clicked, this,
            &MainWindow::manualUpdateCheck);
    connect(button(QStringLiteral("sybz")), &QAbstractButton::clicked, this, &MainWindow::openHelp);
    connect(button(QStringLiteral("zxkf")), &QAbstractButton::clicked, m_services,
            &ServiceCommands::openMakerHome);
    connect(button(QStringLiteral("zxsc")), &QAbstractButton::clicked, m_services,
            &ServiceCommands::openShop);

    // The filler: a band with the product logo at its right end, and the logo picture at
    // its left edge.
    auto* filler = new QWidget(m_commandBar);
    filler->setObjectName(QStringLiteral("commandFiller"));
    filler->installEventFilter(this);
    m_commandFiller = filler;
    // The band keeps its scale and shows its right end, where the product logo is.
    QLabel* band = Backdrop::picture(filler, QStringLiteral("/tp/banner.jpg"));
    band->setScaledContents(false);
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Backdrop::fillParent(band);
    m_logo = new QLabel(filler);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(PictureCache::get(QStringLiteral("/tp/logo.png")));
    m_logo->setGeometry(-10, (kCommandHeight - 56) / 2, 206, 56);
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(filler, 1);
    return m_commandBar;
}

QWidget* MainWindow::buildStatusBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(kStatusHeight);
    bar->setStyleSheet(
        QStringLiteral("QWidget#StatusBar1 { background: #eef3f6; border-top: 1px solid #c7d3da; }"
                       "QLabel { color: #27414d; font-size: 12px; border-right: 1px solid #c7d3da;"
                       " padding: 0 4px; }"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel 0 keeps its 255 pixels; the service line takes what the date leaves of its 800.
    const QString texts[] = {QStringLiteral("试题量：XXX"), kServiceLine, QString()};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(texts[i], bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        m_statusPanels[i]->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_statusPanels[i], i == 1 ? 1 : 0);
    }
    m_statusPanels[0]->setFixedWidth(255);
    m_statusPanels[1]->setMinimumWidth(0);
    m_statusPanels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusPanels[2]->setMinimumWidth(50);
    // The entry points of the search and the statistics stand after the designed panels,
    // moving none of them.
    const auto link = [&](const QString& text, const char* name, const QString& tip,
                          void (MainWindow::*open)()) {
        auto* button = new QPushButton(text, bar);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // Reached by Tab, never taken from the page by a click.
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolTip(tip);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: #00686f; font-size: 12px;"
                           " border: none; padding: 0 6px; }"
                           "QPushButton:hover { text-decoration: underline; }"
                           "QPushButton:focus { border: 1px solid #00686f; }"));
        connect(button, &QPushButton::clicked, this, open);
        layout->addWidget(button);
        return button;
    };
    link(QStringLiteral("搜索试题"), "searchLink", QStringLiteral("Ctrl+F"),
         &MainWindow::openSearch);
    link(QStringLiteral("学习统计"), "statisticsLink",
         QStringLiteral("练习与考试的记录、各章正确率和成绩曲线"), &MainWindow::openStatistics);
    m_resumeLink = link(QString(), "resumeLink", QStringLiteral("回到上次退出时阅读的章节和试题"),
                        &MainWindow::openLastPlace);
    m_resumeLink->hide();
    return bar;
}

PictureButton* MainWindow::button(const QString& objectName) const {
    if (PictureButton* own = m_buttons.value(objectName))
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
    m_lastPlace = ReadingPlace::load(DataFolder::path(kPlaceFile));
    showLastPlace();
    // The update address is built once, from the subject key read above.
    m_services->prepareUpdateCheck(m_subjectKey);
    // The automatic check runs once, as soon as the event loop is idle after start.
    QTimer::singleShot(1, m_services, &ServiceCommands::startupUpdateCheck);
}

void MainWindow::readSubject() {
    const BankSubject subject = BankSubject::read(m_bank);
    m_subjectKey = subject.key;
    m_titleLabel->setText(QStringLiteral("明途题苑 中级职称") + QStringLiteral("  ") +
                          subject.name);
    if (subject.questionCount)
        m_statusPanels[0]->setText(QStringLiteral("试题量：") + *subject.questionCount);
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
    m_statusPanels[2]->setText(QStringLiteral("现在的日期和时间是： ") +
                               Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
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

void MainWindow::exerciseSetSwitch() {
    enterCollectionView(ViewMode::ExerciseSet);
}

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

void MainWindow::buildTree() {
    m_practice->buildTree();
}

void MainWindow::treeClick() {
    m_practice->treeClick();
}

void MainWindow::submit() {
    m_pageTest->submit();
}

void MainWindow::gradePage(std::function<void(bool, const QList<int>&)> done) {
    m_pageTest->gradePage(std::move(done));
}

void MainWindow::setResultFillDelay(int ms) {
    m_pageTest->setResultFillDelay(ms);
}

ViewMode MainWindow::viewMode() const {
    return m_practice->viewMode();
}

QString MainWindow::viewCaption() const {
    return m_practice->viewCaption();
}

const QList<int>& MainWindow::nodeMap() const {
    return m_practice->nodeMap();
}

int MainWindow::currentChapterId() const {
    return m_practice->currentChapterId();
}

bool MainWindow::pageReady() const {
    return m_practice->pageReady();
}

bool MainWindow::linkHandled() const {
    return m_practice->linkHandled();
}

bool MainWindow::busy() const {
    return m_practice->busy();
}

int MainWindow::pagesBuilt() const {
    return m_practice->pagesBuilt();
}

int MainWindow::textSizeCounter() const {
    return m_practice->textSizeCounter();
}

QTreeWidget* MainWindow::tree() const {
    return m_practice->tree();
}

BrowserPage* MainWindow::page() const {
    return m_practice->page();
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
    exerciseSetSwitch();  // queued: the statistics below read the new bank at once
    m_search->bankReplaced();
    showLastPlace();
    // The restored bank brings its own record.
    if (m_statistics->isVisible())
        m_statistics->present();
}

void MainWindow::openStatistics() {
    m_statistics->present();
}

void MainWindow::openStatisticsChapter(int chapterId) {
    m_practice->commands().postNow([this, chapterId] {
        if (viewMode() != ViewMode::ExerciseSet)
            switchView(ViewMode::ExerciseSet);
        if (!m_practice->showChapter(chapterId))
            return;
        // The candidate goes to practise: the page comes to the front, the statistics wait.
        m_statistics->hide();
        activateWindow();
    });
}

void MainWindow::showLastPlace() {
    // Hidden when that chapter is gone, or the bank was replaced by one without it.
    const bool there = m_lastPlace.existsIn(m_bank);
    if (there) {
        // A long name is shortened: the designed panels keep their room.
        const QString name = m_lastPlace.chapterName;
        m_resumeLink->setText(QStringLiteral("上次学到：") +
                              (name.size() > kPlaceNameLength
                                   ? name.left(kPlaceNameLength - 1) + QChar(0x2026)
                                   : name));
        m_resumeLink->setToolTip(QStringLiteral("回到上次退出时阅读的章节和试题：") + name);
    }
    m_resumeLink->setVisible(there);
}

void MainWindow::openLastPlace() {
    m_practice->commands().postNow([this] {
        const ReadingPlace place = m_lastPlace;
        if (!place.existsIn(m_bank)) {
            m_resumeLink->hide();
            return;
        }
        // In the view it was read in, while that view still holds the chapter; otherwise in
        // the exercise set, which holds every chapter.
        ViewMode mode = place.view;
        if (mode != ViewMode::ExerciseSet && !CollectionMarks::hasMembers(m_bank, mode))
            mode = ViewMode::ExerciseSet;
        if (viewMode() != mode)
            switchView(mode);
        if (!m_practice->showQuestion(place.chapterId, place.questionId, false)) {
            switchView(ViewMode::ExerciseSet);
            m_practice->showQuestion(place.chapterId, place.questionId, false);
        }
    });
}

void MainWindow::openSearch() {
    m_search->present();
}

void MainWindow::openSearchHit(int chapterId, int questionId) {
    m_practice->commands().postNow([this, chapterId, questionId] {
        if (viewMode() != ViewMode::ExerciseSet)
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
    if (isMaximized()) {
        button(QStringLiteral("NewImage8"))->show();
        button(QStringLiteral("NewImage19"))->hide();
        showNormal();
        m_maximizedLayout = false;
        m_practice->setAnchorX(488);
        m_logo->move(-10, m_logo->y());
    } else {
        m_widthBeforeMaximize = width();
        button(QStringLiteral("NewImage8"))->hide();
        button(QStringLiteral("NewImage19"))->show();
        m_maximizedLayout = true;
        showMaximized();
        m_practice->setAnchorX(screen()->geometry().width() - 560);
        placeLogo();
    }
    placeTitleButtons();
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
    if (m_maximizedLayout)
        m_logo->move(width() - m_widthBeforeMaximize - 10, m_logo->y());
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched && (watched == m_titleBar || watched == m_commandFiller)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            startMove();
        if (watched == m_titleBar && event->type() == QEvent::MouseButtonDblClick) {
            toggleMaximized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
