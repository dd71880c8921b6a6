#include "pages/PracticeView.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "core/CommandQueue.h"
#include "pages/CollectionMarks.h"
#include "pages/FavouriteToggle.h"
#include "pages/PageLink.h"
#include "pages/WrongQuestionList.h"
#include "ui/Backdrop.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"
#include "ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// Sizes of the window design.
constexpr int kClientWidth = 1001;
constexpr int kCaptionHeight = 30;
constexpr int kPageBarHeight = 31;

// The page toolbar's buttons.
const QString kShowAnswers = QStringLiteral("NewImage10");
const QString kHideAnswers = QStringLiteral("NewImage16");
const QString kReanswer = QStringLiteral("NewImage11");
const QString kSubmit = QStringLiteral("NewImage12");
const QString kLarger = QStringLiteral("NewImage14");
const QString kSmaller = QStringLiteral("NewImage15");
const QString kFullScreen = QStringLiteral("NewImage17");
const QString kLeaveFullScreen = QStringLiteral("NewImage18");
}  // namespace

PracticeView::PracticeView(Bank& bank, Prompts& prompts, QWidget* parent)
    : QWidget(parent),
      m_bank(bank),
      m_prompts(prompts),
      m_commands(new CommandQueue(this)),
      m_placePause(new QTimer(this)) {
    m_commands->setFailureHandler([this](const std::exception_ptr& failure) {
        m_prompts.error(BankError::reasonFor(failure));
    });
    m_placePause->setSingleShot(true);
    m_placePause->setInterval(600);
    connect(m_placePause, &QTimer::timeout, this, &PracticeView::readPlace);
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setHandleWidth(1);
    body->setChildrenCollapsible(false);
    body->addWidget(buildLeftPanel());
    body->addWidget(buildPageArea());
    body->setStretchFactor(1, 1);
    body->setSizes({kTreeWidth, kClientWidth - kTreeWidth - 1});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
}

// ---------------------------------------------------------------------------------------
// Layout

QWidget* PracticeView::buildLeftPanel() {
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
    Backdrop::fillParent(Backdrop::picture(caption, QStringLiteral("/tp/caption.jpg")));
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
    Backdrop::fillParent(m_label3);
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
            [](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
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

QWidget* PracticeView::buildPageArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(area);
    bar->setObjectName(QStringLiteral("pageBar"));
    bar->setFixedHeight(kPageBarHeight);
    Backdrop::fillParent(Backdrop::picture(bar, QStringLiteral("/tp/pagebar.jpg")));
    // Where each button stands; 隐藏答案 and 退出 take the places of 显示答案 and 全屏.
    const QHash<QString, int> lefts{{kShowAnswers, 30}, {kHideAnswers, 29},     {kReanswer, 150},
                                    {kSubmit, 270},     {kLarger, 466},         {kSmaller, 561},
                                    {kFullScreen, 648}, {kLeaveFullScreen, 649}};
    for (const PictureCatalogue::Button& row : PictureCatalogue::kPageBar) {
        auto* b = new PictureButton(row, bar);
        connect(b, &PictureButton::pictureMissing, this, &PracticeView::pictureMissing);
        m_buttons.insert(b->objectName(), b);
        b->move(lefts.value(b->objectName()), 3);
        b->setVisible(b->objectName() != kHideAnswers && b->objectName() != kLeaveFullScreen);
    }
    layout->addWidget(bar);
    // Every input that touches the page waits for the commands before it.
    connect(button(kShowAnswers), &QAbstractButton::clicked, this,
            [this] { m_commands->postNow([this] { showAllAnswers(true); }); });
    connect(button(kHideAnswers), &QAbstractButton::clicked, this,
            [this] { m_commands->postNow([this] { showAllAnswers(false); }); });
    connect(button(kLarger), &QAbstractButton::clicked, this,
            [this] { m_commands->postNow([this] { changeTextSize(+1); }); });
    connect(button(kSmaller), &QAbstractButton::clicked, this,
            [this] { m_commands->postNow([this] { changeTextSize(-1); }); });
    connect(button(kFullScreen), &QAbstractButton::clicked, this,
            [this] { emit fullScreenRequested(true); });
    connect(button(kLeaveFullScreen), &QAbstractButton::clicked, this,
            [this] { emit fullScreenRequested(false); });
    connect(button(kSubmit), &QAbstractButton::clicked, this, &PracticeView::submitRequested);
    connect(button(kReanswer), &QAbstractButton::clicked, this, &PracticeView::reanswer);

    m_page = BrowserPage::createView(area);
    connect(m_page, &BrowserPage::linkRequested, this,
            [this](const QUrl& url) { m_commands->postNow([this, url] { pageLink(url); }); });
    connect(m_page, &BrowserPage::unresponsive, this, &PracticeView::pageUnresponsive);
    connect(m_page, &QWebEnginePage::scrollPositionChanged, m_placePause,
            qOverload<>(&QTimer::start));
    layout->addWidget(m_page->view(), 1);
    return area;
}

// ---------------------------------------------------------------------------------------
// The main window's steps

void PracticeView::resetFlags() {
    m_linkHandled = false;
    m_pageReady = false;
}

void PracticeView::prepareShow() {
    m_savedAnchorX = m_anchorX;
    buildTree();
}

void PracticeView::activationStep() {
    if (m_linkHandled) {
        m_linkHandled = false;
        return;
    }
    if (m_anchorX != m_savedAnchorX)
        return;
    m_tree->expandAll();
    m_clickIsAutomatic = true;
    selectPosition(2);
    m_clickIsAutomatic = false;
    m_textSizeCounter = 2;
    m_linkHandled = false;
}

// ---------------------------------------------------------------------------------------
// Tree

QString PracticeView::viewCaption() const {
    return m_label3->text();
}

void PracticeView::buildTree() {
    m_tree->clear();
    m_items.clear();
    m_shownPosition = -1;
    if (m_viewMode == ViewMode::Review) {
        // The review is one page from every chapter: one entry, which shows it again.
        m_nodeMap.clear();
        auto* item = new QTreeWidgetItem(m_tree);
        item->setText(0, QStringLiteral("今日复习：%1 题").arg(m_reviewQuestions.size()));
        item->setData(0, Qt::UserRole, 0);
        item->setToolTip(0, QStringLiteral("今天到期的错题，最久未复习的在前"));
        m_items.append(item);
        return;
    }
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

QTreeWidgetItem* PracticeView::itemAt(int position) const {
    return position >= 0 && position < m_items.size() ? m_items.at(position) : nullptr;
}

int PracticeView::positionOf(QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void PracticeView::selectPosition(int position) {
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return;  // a tree of fewer nodes: no page, no message
    m_tree->setCurrentItem(item);
    treeClick();
}

bool PracticeView::showChapter(int chapterId) {
    if (chapterId <= 0)
        return false;
    const int position = m_nodeMap.indexOf(chapterId);
    if (!itemAt(position))
        return false;
    // The page on display keeps the candidate's ticks; only another chapter is built.
    if (position != m_shownPosition || m_pagesBuilt == 0)
        selectPosition(position);
    else
        m_tree->setCurrentItem(itemAt(position));
    return true;
}

bool PracticeView::showQuestion(int chapterId, int questionId, bool mark) {
    if (!showChapter(chapterId))
        return false;
    // Once the chapter is on display. A search hit is outlined, one outline at a time, and
    // brought to the middle; a place read before comes back to the top, as it was left.
    m_commands->postNow([this, questionId, mark] {
        m_page->run(
            QStringLiteral("(function(id,mark){var e=document.getElementById('fan'+id);"
                           "if(mark){var old=document.querySelectorAll('[data-found]');"
                           "for(var i=0;i<old.length;i++){old[i].style.outline='';"
                           "old[i].removeAttribute('data-found');}}"
                           "if(!e)return false;"
                           "if(mark){e.setAttribute('data-found','1');"
                           "e.style.outline='3px solid #f2b705';e.style.outlineOffset='2px';}"
                           "e.scrollIntoView({block:mark?'center':'start'});return true;})(%1,%2)")
                .arg(questionId)
                .arg(mark ? QStringLiteral("true") : QStringLiteral("false")),
            [this, questionId](const QVariant& found) {
                emit questionShown(questionId, found.toBool());
            });
    });
    return true;
}

void PracticeView::treeClick() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    if (m_viewMode == ViewMode::Review) {
        // The review page again, unanswered, with the questions it was opened with.
        m_commands->post([this](CommandQueue::Done done) {
            if (m_viewMode == ViewMode::Review && !m_reviewQuestions.isEmpty())
                buildReviewPage(std::move(done));
            else
                done();
        });
        return;
    }
    // What was clicked is taken now; the page follows once the commands before it are
    // through, even when the tree has been built anew meanwhile.
    Click click;
    click.position = positionOf(item);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++click.level;
    click.leaf = item->childCount() == 0;
    click.chapterId = m_nodeMap.value(click.position);
    click.mode = m_viewMode;
    click.automatic = m_clickIsAutomatic;
    m_commands->post([this, click](CommandQueue::Done done) { openClick(click, std::move(done)); });
}

void PracticeView::openClick(const Click& click, CommandQueue::Done done) {
    if (click.leaf && click.level == 1) {
        m_prompts.notice(QStringLiteral("本章节无试题!"));
        done();
        return;
    }
    m_pageReady = false;
    showAnswerButtons();
    if (click.leaf && click.level == 2) {
        m_shownPosition = click.position;
        m_shownAutomatically = click.automatic;
        buildChapterPage(click.chapterId, click.mode, [this, done] {
            m_pageReady = true;
            done();
        });
        return;
    }
    m_pageReady = true;
    done();
}

void PracticeView::showAnswerButtons() {
    button(kHideAnswers)->hide();
    button(kShowAnswers)->show();
}

void PracticeView::buildChapterPage(int chapterId, ViewMode mode, std::function<void()> done) {
    buildPage(
        [this, chapterId, mode](ChapterPageBuilder::Page& page) {
            ChapterPageBuilder(m_bank).build(chapterId, mode, page);
        },
        QStringLiteral("本章节只能显示到出错之前的试题。\n"), std::move(done));
}

void PracticeView::showReview(const QList<int>& questionIds, std::function<void()> done) {
    prepareViewSwitch(ViewMode::Review);
    m_reviewQuestions = questionIds;
    prepareShow();
    m_tree->setCurrentItem(itemAt(0));
    m_shownPosition = 0;
    m_shownAutomatically = false;
    buildReviewPage(std::move(done));
}

void PracticeView::buildReviewPage(std::function<void()> done) {
    m_pageReady = false;
    showAnswerButtons();
    const QList<int> questions = m_reviewQuestions;
    buildPage(
        [this, questions](ChapterPageBuilder::Page& page) {
            ChapterPageBuilder(m_bank).buildReview(questions, page);
        },
        QStringLiteral("有的复习试题无法显示，其余的照常复习。\n"),
        [this, done] {
            m_pageReady = true;
            done();
        });
}

void PracticeView::buildPage(const std::function<void(ChapterPageBuilder::Page&)>& build,
                             const QString& failureLead, std::function<void()> done) {
    // The host page loads while the bank is read.
    m_page->loadHostPage();
    ChapterPageBuilder::Page page;
    QString failure;
    try {
        build(page);
    } catch (const BankError& e) {
        // The page keeps what was built before the error, and the candidate learns why the
        // rest is missing once it is on screen.
        failure = failureLead + e.message();
    }
    if (page.chapterId)
        m_currentChapterId = page.chapterId;
    // The page ends at text size level 1. Setting it while the body is still empty spares
    // the browser a second layout of the whole chapter.
    m_page->setTextSizeLevel(1);
    m_page->appendFragments(page.fragments, [this, done, failure] {
        ++m_pagesBuilt;
        emit pageBuilt();
        m_placePause->start();
        if (!failure.isEmpty())
            m_prompts.error(failure);
        done();
    });
}

void PracticeView::readPlace() {
    const int chapterId = m_currentChapterId;
    QTreeWidgetItem* shown = itemAt(m_shownPosition);
    if (chapterId <= 0 || !shown)
        return;
    // The chapter the program opened by itself is a place only once the candidate reads
    // on in it; opening the program and closing it again keeps the place of last time.
    if (m_shownAutomatically && m_page->scrollPosition().y() <= 0)
        return;
    const ViewMode mode = m_viewMode;
    const QString name = shown->text(0);
    // The first question whose lower edge is below the top of the page's window.
    m_page->run(QStringLiteral("(function(){var q=document.querySelectorAll('[id^=fan]');"
                               "for(var i=0;i<q.length;i++){var r=q[i].getBoundingClientRect();"
                               "if(r.bottom>0||r.top>0)return parseInt(q[i].id.substring(3))||0;}"
                               "return 0;})()"),
                [this, chapterId, mode, name](const QVariant& question) {
                    // A page that changed meanwhile tells its own place.
                    if (m_currentChapterId == chapterId && m_viewMode == mode)
                        emit placeRead(chapterId, mode, question.toInt(), name);
                });
}

void PracticeView::pageUnresponsive() {
    // Content of the bank kept the page from answering. The page is gone: nothing of it may
    // be graded, and the next click in the tree builds a fresh one.
    m_currentChapterId = 0;
    m_reviewQuestions.clear();
    m_shownPosition = -1;
    m_page->loadHostPage();
    m_prompts.notice(QStringLiteral(
        "试题页面长时间没有响应（本章节的试题中含有无法正常运行的内容），页面已关闭。\n"
        "请重新点击左侧的章节。"));
}

bool PracticeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::ToolTip && m_chapterTip &&
        m_viewMode != ViewMode::Review) {
        // A chapter's figures are read when its tooltip is asked for, never for the whole tree.
        auto* help = static_cast<QHelpEvent*>(event);
        QTreeWidgetItem* item = m_tree->itemAt(help->pos());
        const int chapterId = item ? m_chapterTree.chapterAt(positionOf(item)) : 0;
        if (chapterId > 0) {
            QString tip = item->text(0);
            try {
                const QString figures = m_chapterTip(chapterId);
                if (!figures.isEmpty())
                    tip += QLatin1Char('\n') + figures;
            } catch (const BankError&) {
                // The name alone; the tree stays usable when the record cannot be read.
            }
            QToolTip::showText(help->globalPos(), tip, m_tree->viewport(),
                               m_tree->visualItemRect(item));
            return true;
        }
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            treeClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// View switches

// What every view switch does before the tree is built anew: the page toolbar and the left
// panel back in place, the hidden grading button's anchor, and the view's name.
void PracticeView::prepareViewSwitch(ViewMode mode) {
    const QString caption = viewModeCaption(mode);
    m_viewMode = mode;
    // Until the new view shows a chapter there is none: nothing of the previous view stays
    // on screen to be graded under the new view's name.
    m_currentChapterId = 0;
    m_reviewQuestions.clear();
    showAnswerButtons();
    if (m_anchorX != m_savedAnchorX)
        m_anchorX -= kTreeWidth;
    for (const QString& name : {kShowAnswers, kReanswer, kSubmit})
        button(name)->show();
    m_leftPanel->show();
    m_panel6->setText(caption);
    m_label3->setText(caption);
}

bool PracticeView::beginViewSwitch(ViewMode mode) {
    m_enteringCollection = mode != ViewMode::ExerciseSet;
    if (mode == ViewMode::WrongQuestions && m_wrongList)
        m_wrongList->exec();
    m_linkHandled = false;
    if (m_enteringCollection) {
        if (!CollectionMarks::hasMembers(m_bank, mode)) {
            m_prompts.notice(mode == ViewMode::Favourites ? QStringLiteral("您没有收藏试题！")
                                                          : QStringLiteral("您没有错题！"));
            return false;
        }
        m_pageReady = false;
    }
    prepareViewSwitch(mode);
    if (m_enteringCollection)
        CollectionMarks::mark(m_bank, mode);
    m_pagesBeforeSwitch = m_pagesBuilt;
    return true;
}

void PracticeView::finishViewSwitch() {
    activationStep();
    m_tree->expandAll();
    // After the first chapter's build, which the activation step has queued: a view whose
    // first chapter was not built shows an empty page.
    const bool enteringCollection = m_enteringCollection;
    m_commands->postNow([this, enteringCollection] {
        if (m_pagesBuilt == m_pagesBeforeSwitch)
            m_page->loadHostPage();
        if (enteringCollection)
            m_pageReady = true;
    });
}

// ---------------------------------------------------------------------------------------
// Display controls

void PracticeView::showAllAnswers(bool show) {
    button(kShowAnswers)->setVisible(!show);
    button(kHideAnswers)->setVisible(show);
    m_pageReady = false;
    // The page's own button handler runs for every answer button the script clicks. Ids
    // from 10001 on are beyond the script's reach.
    const QString caption = show ? QStringLiteral("显示答案") : QStringLiteral("隐藏答案");
    m_page->run(
        QStringLiteral("function showallans(){var tmpd;  var allnum =10000; var i;  for "
                       "(i=1;i<=allnum;i++) { tmpd=document.getElementById(\"xs\"+i);if "
                       "((tmpd!=null)&&(tmpd.value=='%1')) tmpd.click(); }\t} showallans();")
            .arg(caption));
    m_pageReady = true;
}

void PracticeView::changeTextSize(int step) {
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

void PracticeView::setFullScreenLayout(bool on) {
    button(kFullScreen)->setVisible(!on);
    button(kLeaveFullScreen)->setVisible(on);
    m_leftPanel->setVisible(!on);
}

void PracticeView::reanswer() {
    m_commands->postNow([this] { reanswerNow(); });
}

void PracticeView::reanswerNow() {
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
// Page link commands

void PracticeView::pageLink(const QUrl& url) {
    // Every navigation the program did not start has been cancelled already; only the two
    // commands of a completely built page do anything.
    m_linkHandled = true;
    if (!m_pageReady)
        return;
    const std::optional<PageLink> link = PageLink::parse(url.toString());
    if (!link)
        return;
    if (link->kind == PageLink::Kind::ErrorReport)
        errorReport(link->questionId);
    else
        favouriteToggle(link->questionId);
}

void PracticeView::favouriteToggle(int questionId) {
    const std::optional<bool> favourite = FavouriteToggle::toggle(m_bank, questionId);
    if (!favourite)
        return;
    // The caption follows the bank, only now that the mark is stored.
    m_page->run(QStringLiteral("(function(id,c){var b=document.querySelectorAll("
                               "'input[name=corvalescbt]');for(var i=0;i<b.length;i++)"
                               "if((b[i].getAttribute('onclick')||'').indexOf('scbt'+id+\"'\")>=0)"
                               "b[i].value=c;})(%1,%2)")
                    .arg(questionId)
                    .arg(BrowserPage::jsonString(*favourite ? QStringLiteral("取消收藏")
                                                            : QStringLiteral("收藏本题"))));
    m_prompts.notice(*favourite ? QStringLiteral("收藏成功！") : QStringLiteral("取消收藏！"));
    if (viewMode() == ViewMode::Favourites)
        emit viewSwitchRequested(ViewMode::Favourites);
}

void PracticeView::errorReport(int questionId) {
    if (!m_reporter)
        return;
    const PreviewBuilder::Preview preview = PreviewBuilder::build(m_bank, questionId);
    if (!preview.found)
        return;
    m_reporter(preview);
    m_page->setTextSizeLevel(1);
}
