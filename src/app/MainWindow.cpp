#include "app/MainWindow.h"

#include "core/Clock.h"
#include "ui/DesktopLauncher.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"
#include "core/ProgramFolder.h"
#include "ui/Prompts.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSubject.h"
#include "examroom/ExamEntry.h"
#include "ui/BrowserPage.h"
#include "pages/ChapterPageBuilder.h"
#include "pages/CollectionMarks.h"
#include "pages/FavouriteToggle.h"
#include "pages/PageLink.h"
#include "pages/PreviewBuilder.h"
#include "pages/WrongQuestionBank.h"
#include "pages/WrongQuestionList.h"
#include "pagetest/PageGrader.h"
#include "pagetest/ResultWindow.h"
#include "services/BankCopyWindow.h"
#include "services/FeedbackWindow.h"
#include "services/ServiceCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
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
constexpr int kTreeWidth = 257;
constexpr int kCaptionHeight = 30;
constexpr int kPageBarHeight = 31;
constexpr int kStatusHeight = 19;
const QColor kFrameColour(0, 134, 143);

const QString kServiceLine =
    QStringLiteral("客服热线：400-600-1717　　服务邮箱：kefu@mingtu-tiyuan.cn");

// A picture stretched over the whole widget, letting the mouse through to its parent.
QLabel* backgroundPicture(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setPixmap(PictureCache::get(name));
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->lower();
    return label;
}

// Keeps a background picture the size of its parent.
class FillParent : public QObject {
public:
    FillParent(QWidget* child) : QObject(child), m_child(child) {
        child->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_child->setGeometry(m_child->parentWidget()->rect());
        return false;
    }

private:
    QWidget* m_child;
};

void fill(QWidget* child) {
    new FillParent(child);
}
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
    auto* body = new QSplitter(Qt::Horizontal, client);
    body->setHandleWidth(1);
    body->setChildrenCollapsible(false);
    body->addWidget(buildLeftPanel());
    body->addWidget(buildPageArea());
    body->setStretchFactor(1, 1);
    body->setSizes({kTreeWidth, kClientWidth - kTreeWidth - 1});
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(body, 1);
    clientLayout->addWidget(buildStatusBar());
    outer->addWidget(client, 1);

    reportMissingPictures();

    // Esc leaves full screen wherever the focus is, the page included.
    auto* leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen->setContext(Qt::WindowShortcut);
    connect(leaveFullScreen, &QShortcut::activated, this, [this] {
        if (m_inFullScreen)
            setFullScreen(false);
    });
}

PictureButton* MainWindow::addButton(QWidget* parent, const QString& objectName,
                                     const QString& caption, const QString& pictureBase,
                                     const QString& extension, QSize size, bool pressedIsNormal) {
    // The design names some siblings in another letter case (kstk-1 beside KSTK-2).
    const QString base = QStringLiteral("/tp/") + pictureBase;
    const QString normal =
        (pictureBase == QLatin1String("KSTK") ? QStringLiteral("/tp/kstk") : base) +
        QStringLiteral("-1.") + extension;
    const PictureButton::Pictures pictures{
        normal, base + QStringLiteral("-2.") + extension,
        pressedIsNormal ? normal : base + QStringLiteral("-3.") + extension};
    auto* button = new PictureButton(objectName, caption, pictures, size, parent);
    connect(button, &PictureButton::pictureMissing, this, &MainWindow::reportMissingPictures);
    m_buttons.insert(objectName, button);
    return button;
}

QWidget* MainWindow::buildTitleBar() {
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(kTitleHeight);
    m_titleBar->installEventFilter(this);
    fill(backgroundPicture(m_titleBar, QStringLiteral("/tp/titleband.jpg")));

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

    addButton(m_titleBar, QStringLiteral("NewImage9"), QStringLiteral("最小化"),
              QStringLiteral("MinBtn"), QStringLiteral("bmp"), {31, 33});
    addButton(m_titleBar, QStringLiteral("NewImage8"), QStringLiteral("最大化"),
              QStringLiteral("MaxBtn"), QStringLiteral("bmp"), {31, 33});
    addButton(m_titleBar, QStringLiteral("NewImage19"), QStringLiteral("还原"),
              QStringLiteral("resBtn"), QStringLiteral("bmp"), {31, 33})
        ->hide();
    addButton(m_titleBar, QStringLiteral("NewImage7"), QStringLiteral("关闭"),
              QStringLiteral("CloseBtn"), QStringLiteral("bmp"), {45, 33});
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

    struct Command {
        const char* name;
        const char* caption;
        const char* picture;
    };
    static const Command commands[] = {
        {"gjst", "考试题库", "KSTK"},       {"NewImage1", "我的收藏", "wdsc"},
        {"rjdh", "人机对话", "rjdh"},       {"NewImage6", "模拟考场", "mnkc"},
        {"NewImage20", "错题题库", "cttk"}, {"NewImage4", "数据备份", "sjbf"},
        {"NewImage2", "数据还原", "sjhy"},  {"rjsj", "软件升级", "rjsj"},
        {"zxkf", "在线客服", "zxkf"},       {"zxsc", "在线商城", "zxsc"},
        {"sybz", "使用帮助", "sybz"},
    };
    for (const Command& c : commands) {
        const QString name = QString::fromLatin1(c.name);
        PictureButton* b = addButton(m_commandBar, name, QString::fromUtf8(c.caption),
                                     QString::fromLatin1(c.picture), QStringLiteral("jpg"),
                                     {name == QLatin1String("gjst") ? 63 : 58, kCommandHeight},
                                     name == QLatin1String("NewImage2"));
        layout->addWidget(b);
    }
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
    QLabel* band = backgroundPicture(filler, QStringLiteral("/tp/banner.jpg"));
    band->setScaledContents(false);
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fill(band);
    m_logo = new QLabel(filler);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(PictureCache::get(QStringLiteral("/tp/logo.png")));
    m_logo->setGeometry(-10, (kCommandHeight - 56) / 2, 206, 56);
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(filler, 1);
    return m_commandBar;
}

QWidget* MainWindow::buildLeftPanel() {
    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("leftPanel"));
    m_leftPanel->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(m_leftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* caption = new QWidget(m_leftPanel);
    caption->setFixedHeight(kCaptionHeight);
    // Panel6's caption is the view mode; the picture and Label3 cover it.
    m_panel6 = new QLabel(kStartCaption, caption);
    m_panel6->setObjectName(QStringLiteral("Panel6"));
    m_panel6->setGeometry(0, 0, kTreeWidth, kCaptionHeight);
    m_panel6->hide();
    fill(backgroundPicture(caption, QStringLiteral("/tp/caption.jpg")));
    m_label3 = new QLabel(kExerciseSetCaption, caption);
    m_label3->setObjectName(QStringLiteral("Label3"));
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("仿宋_GB2312"), QStringLiteral("AR PL UKai CN"),
                           QStringLiteral("Noto Serif CJK SC")});
    labelFont.setPixelSize(19);
    labelFont.setBold(true);
    m_label3->setFont(labelFont);
    m_label3->setStyleSheet(QStringLiteral("color: #1646b4; background: transparent;"));
    m_label3->setAlignment(Qt::AlignCenter);
    fill(m_label3);
    layout->addWidget(caption);

    m_tree = new QTreeWidget(m_leftPanel);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIndentation(23);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(true);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    QFont treeFont;
    treeFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                          QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    treeFont.setPixelSize(14);
    m_tree->setFont(treeFont);
    // The selection keeps its colour when the tree loses the focus.
    m_tree->setStyleSheet(
        QStringLiteral("QTreeWidget { background: rgb(232,239,249); border: none; }"
                       "QTreeWidget::item { padding: 2px 0; color: #10233d; }"
                       "QTreeWidget::item:selected, QTreeWidget::item:selected:!active"
                       " { background: #00868f; color: white; }"
                       "QTreeWidget::branch { image: none; border-image: none; }"));
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);  // Return opens a chapter as a click does
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { treeClick(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // Single expand: the branch left behind closes, the one selected opens.
                if (previous) {
                    bool ancestor = false;
                    for (QTreeWidgetItem* p = current ? current->parent() : nullptr; p;
                         p = p->parent())
                        ancestor = ancestor || p == previous;
                    if (!ancestor && previous != current)
                        previous->setExpanded(false);
                }
                if (current)
                    current->setExpanded(true);
            });
    layout->addWidget(m_tree, 1);
    return m_leftPanel;
}

QWidget* MainWindow::buildPageArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pageBar = new QWidget(area);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setFixedHeight(kPageBarHeight);
    fill(backgroundPicture(m_pageBar, QStringLiteral("/tp/pagebar.jpg")));
    struct Command {
        const char* name;
        const char* caption;
        const char* picture;
        int left;
        int width;
        bool visible;
    };
    static const Command commands[] = {
        {"NewImage10", "显示答案", "xsda", 30, 95, true},
        {"NewImage16", "隐藏答案", "ycda", 29, 95, false},
        {"NewImage11", "重新答题", "cxdt", 150, 95, true},
        {"NewImage12", "提交试卷", "tjsj", 270, 95, true},
        {"NewImage14", "放大", "da", 466, 76, true},
        {"NewImage15", "缩小", "xiao", 561, 76, true},
        {"NewImage17", "全屏", "qpxs", 648, 76, true},
        {"NewImage18", "退出", "ckxs", 649, 76, false},
    };
    for (const Command& c : commands) {
        PictureButton* b =
            addButton(m_pageBar, QString::fromLatin1(c.name), QString::fromUtf8(c.caption),
                      QString::fromLatin1(c.picture), QStringLiteral("bmp"), {c.width, 25});
        b->move(c.left, 3);
        b->setVisible(c.visible);
    }
    layout->addWidget(m_pageBar);
    connect(button(QStringLiteral("NewImage10")), &QAbstractButton::clicked, this,
            [this] { showAllAnswers(true); });
    connect(button(QStringLiteral("NewImage16")), &QAbstractButton::clicked, this,
            [this] { showAllAnswers(false); });
    connect(button(QStringLiteral("NewImage14")), &QAbstractButton::clicked, this,
            [this] { changeTextSize(+1); });
    connect(button(QStringLiteral("NewImage15")), &QAbstractButton::clicked, this,
            [this] { changeTextSize(-1); });
    connect(button(QStringLiteral("NewImage17")), &QAbstractButton::clicked, this,
            [this] { setFullScreen(true); });
    connect(button(QStringLiteral("NewImage12")), &QAbstractButton::clicked, this,
            &MainWindow::submit);
    connect(button(QStringLiteral("NewImage11")), &QAbstractButton::clicked, this,
            &MainWindow::reanswer);
    connect(button(QStringLiteral("NewImage18")), &QAbstractButton::clicked, this,
            [this] { setFullScreen(false); });

    m_page = BrowserPage::createView(area);
    m_view = m_page->view();
    connect(m_page, &BrowserPage::linkRequested, this, &MainWindow::pageLink);
    layout->addWidget(m_view, 1);
    return area;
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
    return bar;
}

PictureButton* MainWindow::button(const QString& objectName) const {
    return m_buttons.value(objectName);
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
    m_linkHandled = false;
    m_pageReady = false;
    // A bank that cannot be opened leaves the designed texts; the show step then reports
    // the reason when it builds the tree.
    try {
        m_bank.openQuestionBank(ProgramFolder::path(QStringLiteral("Data/med.mdb")));
        readSubject();
    } catch (const BankError&) {
    }
    // The update address is built once, from the subject key read above.
    m_services->prepareUpdateCheck(m_subjectKey);
    // The automatic check runs once, as soon as the event loop is idle after start.
    QTimer::singleShot(1, this, &MainWindow::startupUpdateCheck);
}

void MainWindow::readSubject() {
    const BankSubject subject = BankSubject::read(m_bank);
    m_subjectKey = subject.key;
    m_titleLabel->setText(QStringLiteral("明途题苑 中级职称") + QStringLiteral("  ") + subject.name);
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
    m_savedAnchorX = m_anchorX;
    m_statusPanels[2]->setText(QStringLiteral("现在的日期和时间是： ") +
                               Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    buildTree();
}

void MainWindow::activationStep() {
    if (m_linkHandled) {
        m_linkHandled = false;
        return;
    }
    if (m_anchorX != m_savedAnchorX)
        return;
    m_tree->expandAll();
    selectPosition(2);
    m_textSizeCounter = 2;
    m_linkHandled = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_bank.close();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Tree

ViewMode MainWindow::viewMode() const {
    return m_viewMode;
}

QString MainWindow::viewCaption() const {
    return m_label3->text();
}

void MainWindow::buildTree() {
    m_tree->clear();
    m_items.clear();
    m_shownPosition = -1;
    QString failure;
    try {
        m_chapterTree.build(m_bank, viewMode());
    } catch (const BankError& e) {
        failure = e.message();  // the nodes read so far stay in the tree
    }
    const QList<ChapterTree::Node>& nodes = m_chapterTree.nodes();
    m_items.reserve(nodes.size());
    for (int position = 0; position < nodes.size(); ++position) {
        const ChapterTree::Node& node = nodes.at(position);
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(m_tree)
                                                : new QTreeWidgetItem(m_items.at(node.parent));
        item->setText(0, node.name);
        item->setData(0, Qt::UserRole, position);
        m_items.append(item);
    }
    m_nodeMap = m_chapterTree.nodeMap();
    if (!failure.isEmpty())
        m_prompts.error(failure);
}

QTreeWidgetItem* MainWindow::itemAt(int position) const {
    return position >= 0 && position < m_items.size() ? m_items.at(position) : nullptr;
}

int MainWindow::positionOf(QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void MainWindow::selectPosition(int position) {
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return;  // a tree of fewer nodes: no page, no message
    m_tree->setCurrentItem(item);
    treeClick();
}

void MainWindow::treeClick() {
    if (m_busy)
        return;
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    int level = 0;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++level;
    const bool leaf = item->childCount() == 0;
    if (leaf && level == 1) {
        m_prompts.notice(QStringLiteral("本章节无试题!"));
        return;
    }
    m_pageReady = false;
    showAnswerButtons();
    m_numbering.reset();
    if (leaf && level == 2) {
        m_shownPosition = positionOf(item);
        buildChapterPage(m_nodeMap.value(m_shownPosition));
    }
    m_pageReady = true;
}

void MainWindow::showAnswerButtons() {
    button(QStringLiteral("NewImage16"))->hide();
    button(QStringLiteral("NewImage10"))->show();
}

void MainWindow::buildChapterPage(int chapterId) {
    m_busy = true;
    // The host page loads while the bank is read.
    m_page->startHostPage();
    ChapterPageBuilder::Page page;
    try {
        ChapterPageBuilder(m_bank).build(chapterId, viewMode(), m_numbering, page);
    } catch (const BankError&) {
        // The page keeps what was built before the error.
    }
    if (!page.chapterId.isEmpty())
        m_currentChapterId = page.chapterId;
    if (m_page->waitForLoad()) {
        // The page ends at text size level 1. Setting it while the body is still empty
        // spares the browser a second layout of the whole chapter.
        m_page->setTextSizeLevel(1);
        m_page->appendFragments(page.fragments);
    }
    m_busy = false;
    ++m_pagesBuilt;
    emit pageBuilt();
}

// What every view switch does before the tree is built anew: the page toolbar and the left
// panel back in place, the hidden grading button's anchor, and the view's name.
void MainWindow::prepareViewSwitch(ViewMode mode) {
    const QString caption = mode == ViewMode::Favourites       ? kFavouritesCaption
                            : mode == ViewMode::WrongQuestions ? kWrongQuestionsCaption
                                                               : kExerciseSetCaption;
    m_viewMode = mode;
    // Until the new view shows a chapter there is none: nothing of the previous view stays
    // on screen to be graded under the new view's name.
    m_currentChapterId.clear();
    showAnswerButtons();
    if (m_anchorX != m_savedAnchorX)
        m_anchorX -= kTreeWidth;
    for (const char* name : {"NewImage10", "NewImage11", "NewImage12"})
        button(QString::fromLatin1(name))->show();
    m_leftPanel->show();
    m_panel6->setText(caption);
    m_label3->setText(caption);
}

void MainWindow::exerciseSetSwitch() {
    if (m_busy)
        return;
    m_linkHandled = false;
    prepareViewSwitch(ViewMode::ExerciseSet);
    showNewView();
}

void MainWindow::showNewView() {
    const int built = m_pagesBuilt;
    showStep();
    activationStep();
    if (m_pagesBuilt == built && !m_busy)
        m_page->loadHostPage();
    m_tree->expandAll();
}

void MainWindow::enterCollectionView(ViewMode mode) {
    if (m_busy)
        return;
    const bool favourites = mode == ViewMode::Favourites;
    if (!favourites && m_wrongList)
        m_wrongList->exec();
    m_linkHandled = false;
    if (!CollectionMarks::hasMembers(m_bank, mode)) {
        m_prompts.notice(favourites ? QStringLiteral("您没有收藏试题！")
                                    : QStringLiteral("您没有错题！"));
        return;
    }
    m_pageReady = false;
    prepareViewSwitch(mode);
    CollectionMarks::mark(m_bank, mode);
    showNewView();
    m_pageReady = true;
}

// ---------------------------------------------------------------------------------------
// Page test

bool MainWindow::gradePage(QList<int>* newlyWrong) {
    m_linkHandled = true;
    m_pageReady = false;
    try {
        const PageGrader::Plan plan = PageGrader::plan(m_bank, m_currentChapterId, viewMode());
        const PageGrader::Result result =
            PageGrader::grade(plan, m_page->readInputs(plan.elementIds()));
        const QList<int> added = PageGrader::store(m_bank, result);
        QStringList stems;
        for (int id : result.wrong)
            stems << QStringLiteral("fan%1").arg(id);
        m_page->setColors(stems, QStringLiteral("red"));
        if (newlyWrong)
            *newlyWrong = added;
        return true;
    } catch (const BankError& e) {
        // Nothing of the test is stored; the page stays as the candidate left it.
        m_pageReady = true;
        m_prompts.error(e.message());
        return false;
    }
}

void MainWindow::submit() {
    if (m_busy || m_currentChapterId.isEmpty())
        return;
    QList<int> newlyWrong;
    if (!gradePage(&newlyWrong))
        return;
    {
        ResultWindow result(m_bank, m_prompts, m_resultFillDelay, this);
        result.setOnFilled([this] { showAllAnswers(true); });
        result.exec();
    }
    m_pageReady = true;
    if (viewMode() == ViewMode::WrongQuestions)
        return;
    if (!m_prompts.ask(QStringLiteral("提示"), QStringLiteral("您是否把这次的错题放到错题题库中？"),
                       Prompts::Buttons::YesNo, Prompts::Icon::Question))
        WrongQuestionBank::remove(m_bank, newlyWrong);  // earlier members stay
}

void MainWindow::reanswer() {
    if (m_busy)
        return;
    if (!m_prompts.ask(QStringLiteral("提示"),
                       QStringLiteral("重新答题会清除当前所选的答案，是否继续？"),
                       Prompts::Buttons::OkCancel))
        return;
    showAnswerButtons();
    // The chapter on display is built again, whatever node was clicked since.
    if (QTreeWidgetItem* shown = itemAt(m_shownPosition))
        m_tree->setCurrentItem(shown);
    treeClick();
}

// ---------------------------------------------------------------------------------------
// Services

void MainWindow::setBackupWindows(BankCopyWindow* backup, BankCopyWindow* restore) {
    connect(button(QStringLiteral("NewImage4")), &QAbstractButton::clicked, backup, &QDialog::exec);
    connect(button(QStringLiteral("NewImage2")), &QAbstractButton::clicked, restore,
            &QDialog::exec);
    connect(restore, &BankCopyWindow::bankRestored, this, &MainWindow::bankReplaced);
}

void MainWindow::bankReplaced() {
    // The restored bank may hold another subject, other counts and another history.
    readSubject();
    exerciseSetSwitch();
}

void MainWindow::startupUpdateCheck() {
    m_services->startupUpdateCheck();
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

// ---------------------------------------------------------------------------------------
// Exam room

void MainWindow::setExamEntry(ParameterWindow* parameters, LoginScreen* login) {
    m_examEntry->setWindows(parameters, login);
    connect(button(QStringLiteral("rjdh")), &QAbstractButton::clicked, this,
            &MainWindow::examEntry);
    connect(button(QStringLiteral("NewImage6")), &QAbstractButton::clicked, this,
            &MainWindow::examEntry);
}

void MainWindow::examEntry() {
    if (!m_busy)
        m_examEntry->run();
}

bool MainWindow::examEntryFlag() const {
    return m_examEntry->flag();
}

// ---------------------------------------------------------------------------------------
// Page link commands

void MainWindow::pageLink(const QUrl& url) {
    // Every navigation the program did not start has been cancelled already; only the two
    // commands of a completely built page do anything.
    m_linkHandled = true;
    if (!m_pageReady || m_busy)
        return;
    const std::optional<PageLink> link = PageLink::parse(url.toString());
    if (!link)
        return;
    if (link->kind == PageLink::Kind::ErrorReport)
        errorReport(link->questionId);
    else
        favouriteToggle(link->questionId);
}

void MainWindow::favouriteToggle(int questionId) {
    const std::optional<bool> favourite = FavouriteToggle::toggle(m_bank, questionId);
    if (!favourite)
        return;
    m_prompts.notice(*favourite ? QStringLiteral("收藏成功！") : QStringLiteral("取消收藏！"));
    if (viewMode() == ViewMode::Favourites)
        enterCollectionView(ViewMode::Favourites);
}

void MainWindow::errorReport(int questionId) {
    if (!m_feedback)
        return;
    const PreviewBuilder::Preview preview = PreviewBuilder::build(m_bank, questionId);
    if (!preview.found)
        return;
    m_numbering.reset();
    // Filled before it is shown: the candidate never sees the previous report.
    m_feedback->load(m_label2->text(), preview.questionId, preview.questionText, preview.fragments);
    m_feedback->present();
    m_page->setTextSizeLevel(1);
}

// ---------------------------------------------------------------------------------------
// Chrome

void MainWindow::toggleMaximized() {
    if (isMaximized()) {
        button(QStringLiteral("NewImage8"))->show();
        button(QStringLiteral("NewImage19"))->hide();
        showNormal();
        m_maximizedLayout = false;
        m_anchorX = 488;
        m_logo->move(-10, m_logo->y());
    } else {
        m_widthBeforeMaximize = width();
        button(QStringLiteral("NewImage8"))->hide();
        button(QStringLiteral("NewImage19"))->show();
        m_maximizedLayout = true;
        showMaximized();
        m_anchorX = screen()->geometry().width() - 560;
        placeLogo();
    }
    placeTitleButtons();
}

// ---------------------------------------------------------------------------------------
// Page display controls

void MainWindow::showAllAnswers(bool show) {
    button(QStringLiteral("NewImage10"))->setVisible(!show);
    button(QStringLiteral("NewImage16"))->setVisible(show);
    m_pageReady = false;
    // The page's own button handler runs for every answer button the script clicks. Ids
    // from 10001 on are beyond the script's reach.
    const QString caption = show ? QStringLiteral("显示答案") : QStringLiteral("隐藏答案");
    m_page->runScript(
        QStringLiteral("function showallans(){var tmpd;  var allnum =10000; var i;  for "
                       "(i=1;i<=allnum;i++) { tmpd=document.getElementById(\"xs\"+i);if "
                       "((tmpd!=null)&&(tmpd.value=='%1')) tmpd.click(); }\t} showallans();")
            .arg(caption));
    m_pageReady = true;
}

void MainWindow::changeTextSize(int step) {
    m_pageReady = false;
    m_textSizeCounter += step;
    if (step > 0) {
        if (m_textSizeCounter < 12)
            m_page->setBodyFontSize(m_textSizeCounter + 14);
        else
            m_prompts.notice(QStringLiteral("不能将字体设置过大！"));
    } else {
        if (m_textSizeCounter > 0) {
            m_page->setBodyFontSize(m_textSizeCounter + 12);
        } else {
            m_textSizeCounter = 0;
            m_prompts.notice(QStringLiteral("不能将字体设置过小！"));
        }
    }
    m_pageReady = true;
}

void MainWindow::setFullScreen(bool on) {
    m_inFullScreen = on;
    button(QStringLiteral("NewImage17"))->setVisible(!on);
    button(QStringLiteral("NewImage18"))->setVisible(on);
    m_commandBar->setVisible(!on);
    m_leftPanel->setVisible(!on);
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
    if (m_tree && watched == m_tree->viewport() && m_busy) {
        // While a page is being built, clicks in the tree are ignored rather than queued.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                break;
        }
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            treeClick();
            return true;
        }
    }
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
