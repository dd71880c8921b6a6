/*
 * A non-modal dialog of study statistics. Overview tiles sit above five tabs: a chapter table,
 * three chart pages, and a review page that holds the forecast and weekly retention charts. The
 * constructor builds every widget once. refresh() reads the figures from the bank through
 * StudyStatistics and ReviewRecord and refills everything, replacing each chart with a new one
 * through setChart(). refresh() runs when the window is presented, after the exam date is saved,
 * and when the window is activated and SQLite's total_changes() differs from the value at the last
 * refresh. Chart pages are stacks whose index 0 is the empty-state label and index 1 the chart.
 */
#include "record/StatisticsWindow.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/ExamSection.h"
#include "core/Clock.h"
#include "record/ReviewScheduler.h"
#include "ui/Prompts.h"
#include "ui/WindowPlacement.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

// The texts shown in place of a chart, or of the review page, while there is no data for it.
const QString StatisticsWindow::kNoPageTests =
    QStringLiteral("还没有测试记录，做完一页试题后点“提交试卷”即可记录。");
const QString StatisticsWindow::kNoExams =
    QStringLiteral("还没有考试记录，点“模拟考场”参加一次模拟考试，交卷后即可记录。");
const QString StatisticsWindow::kNoAnswers =
    QStringLiteral("还没有答题记录，提交一页试题或交一次试卷后，这里按题型显示正确率。");
const QString StatisticsWindow::kNoReviews =
    QStringLiteral("还没有需要复习的试题：页面测试或模拟考试中答错的试题会自动加入今日复习。");
// Shown instead of kNoReviews when no question is scheduled but some have left the schedule
// because of the exam date.
const QString StatisticsWindow::kReviewsDone =
    QStringLiteral("考试之前没有还要复习的试题了：答错过的试题，下一次复习都在考试日期之后。");
const QString StatisticsWindow::kNoReviewsYet =
    QStringLiteral("完成今日复习后，这里显示每周复习的正确率。");

namespace {
// The opening size, also passed to the placement over the owner window.
constexpr int kWidth = 980;
constexpr int kHeight = 640;
// Items keep their sort key apart from their text, so counts sort numerically and texts sort with
// their tree order appended.
constexpr int kSortRole = Qt::UserRole + 1;
// Holds the chapter id on the first cell of each row, for opening the chapter.
constexpr int kChapterRole = Qt::UserRole + 2;

// The overview tiles of what was practised: object name and caption.
struct Tile {
    const char* name;
    const char16_t* caption;
};
// The order of these entries must match the values array in fillOverview(), which fills the tiles
// by index.
constexpr Tile kTiles[] = {
    {"overviewQuestions", u"题库试题"}, {"overviewTried", u"已练习"},
    {"overviewAccuracy", u"总正确率"},  {"overviewDays", u"练习天数"},
    {"overviewWrongBook", u"错题本"},
};

// Section names as the exam room's result table writes them.

const QColor kTeal(0x00, 0x68, 0x6f);
// Ink for labels drawn outside a bar and for the dashed target line.
const QColor kInk(0x33, 0x44, 0x48);
// The length of a 0% bar: enough to see that the type was answered.
constexpr qreal kBarStub = 1.0;

// The common setup of every chart. A new chart is built on each refresh, so nothing is kept from
// the last one.
QChart* newChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(8, 8, 8, 8));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// Six ticks over 0…100 give a label every 20%.
QValueAxis* percentAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setRange(0, 100);
    axis->setTickCount(6);
    axis->setLabelFormat(QStringLiteral("%d%"));
    axis->setTitleText(title);
    return axis;
}

// A time axis over `first` … `last` with a day's room on either side, so that a single
// point does not sit on the frame.
QDateTimeAxis* timeAxis(const QDateTime& first, const QDateTime& last, const QString& format) {
    auto* axis = new QDateTimeAxis;
    axis->setFormat(format);
    axis->setRange(first.addDays(-1), last.addDays(1));
    // One tick per day plus three, kept between 3 and 8. For example, a single day (span 0) gets 3
    // ticks and a ten-day span gets 8.
    axis->setTickCount(qBound(3, int(first.daysTo(last)) + 3, 8));
    return axis;
}

// A short name for a question type's long title: the part before its first colon or
// bracket, at most 12 characters.
QString shortType(const QString& title) {
    QString name = title;
    // Each stop cuts at its first occurrence, so the earliest of the four wins. A stop at position
    // 0 is ignored, so a title that starts with one keeps its text. For example, "A3/A4型题：每个案例…"
    // becomes "A3/A4型题".
    for (const QChar stop : {QChar(u'：'), QChar(u':'), QChar(u'（'), QChar(u'(')}) {
        const qsizetype at = name.indexOf(stop);
        if (at > 0)
            name.truncate(at);
    }
    // Longer than 12 characters: 11 characters plus an ellipsis, 12 in all.
    return name.size() > 12 ? name.left(11) + QChar(u'…') : name;
}

QStandardItem* item(const QString& text, const QVariant& sortKey) {
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    cell->setData(sortKey, kSortRole);
    return cell;
}

QStandardItem* numberItem(int value, const QString& text = QString()) {
    // Only a null text falls back to the number. The int is always the sort key, even when a
    // formatted text such as a percentage is shown.
    QStandardItem* cell = item(text.isNull() ? QString::number(value) : text, value);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

// Puts each bar's label at its end: inside where the bar has room for it, else just past it,
// so that a short bar, or the stub of a 0% bar, keeps its label.
void placeBarLabels(QChart* chart, QAbstractSeries* series, const QList<qreal>& values,
                    const QList<QGraphicsSimpleTextItem*>& labels) {
    // The x position of value 0. The labels are matched to bars by category index, so `values` and
    // `labels` must be in the order the bars were added.
    const qreal base = chart->mapToPosition(QPointF(0, 0), series).x();
    for (int i = 0; i < labels.size(); ++i) {
        const QPointF end = chart->mapToPosition(QPointF(values.at(i), i), series);
        const QRectF box = labels.at(i)->boundingRect();
        // Inside needs the bar to be at least 10 px longer than the label. The label is then
        // right-aligned 5 px inside the bar's end and drawn white on the teal bar.
        const bool inside = end.x() - base >= box.width() + 10;
        labels.at(i)->setBrush(inside ? QColor(Qt::white) : kInk);
        labels.at(i)->setPos(inside ? end.x() - box.width() - 5 : end.x() + 5,
                             end.y() - box.height() / 2);
    }
}

// The same for upright bars: each label at its bar's top, inside where the bar is tall
// enough for it, else just above it.
void placeColumnLabels(QChart* chart, QAbstractSeries* series, const QList<QPointF>& tops,
                       const QList<QGraphicsSimpleTextItem*>& labels) {
    for (int i = 0; i < labels.size(); ++i) {
        // The bar's foot at value 0 in the same column, so the bar height is the difference in y;
        // inside needs 8 px more than the label height.
        const qreal base = chart->mapToPosition(QPointF(tops.at(i).x(), 0), series).y();
        const QPointF top = chart->mapToPosition(tops.at(i), series);
        const QRectF box = labels.at(i)->boundingRect();
        const bool inside = base - top.y() >= box.height() + 8;
        labels.at(i)->setBrush(inside ? QColor(Qt::white) : kInk);
        labels.at(i)->setPos(top.x() - box.width() / 2,
                             inside ? top.y() + 3 : top.y() - box.height() - 2);
    }
}

// A count axis from 0 with whole-number ticks, at most five (the chart is half a page high),
// reaching at least `top`.
QValueAxis* countAxis(int top, const QString& title) {
    // The step is about a quarter of `top`, rounded up, and the count of steps is just enough to
    // reach `top`. For example, top 10 gives step 3 and 4 steps (range 0…12, 5 ticks); top 0 gives
    // step 1 and range 0…1.
    const int step = qMax(1, (top + 3) / 4);
    const int ticks = qMax(1, (top + step - 1) / step);
    auto* axis = new QValueAxis;
    axis->setRange(0, step * ticks);
    axis->setTickCount(ticks + 1);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

// What a chart page says while it has no data.
QLabel* newEmptyLabel(const QString& text, QWidget* parent) {
    // The object name picks up the emptyState rule of the dialog's style sheet.
    auto* empty = new QLabel(text, parent);
    empty->setObjectName(QStringLiteral("emptyState"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    return empty;
}

// Owned by the chart, so it goes when setChart() deletes that chart; the z value keeps it above
// the bars.
QGraphicsSimpleTextItem* barLabel(const QString& text, QChart* chart) {
    auto* label = new QGraphicsSimpleTextItem(text, chart);
    label->setZValue(10);
    return label;
}
}  // namespace

StatisticsWindow::StatisticsWindow(Bank& bank, Prompts& prompts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMaximizeButtonHint),
      m_bank(bank),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("学习统计"));
    // Non-modal, so the candidate can go on working in the owner window. The figures catch up when
    // this window is next activated.
    setModal(false);
    resize(kWidth, kHeight);
    setMinimumSize(760, 520);
    setStyleSheet(QStringLiteral(
        "#StatisticsWindow { background: #f4f8f9; }"
        "QFrame#overviewTile { background: white; border: 1px solid #cfe0e3;"
        " border-radius: 6px; }"
        "QLabel#overviewValue, QLabel#examDaysLeft { color: #00686f; font-size: 24px;"
        " font-weight: bold; }"
        "QLabel#overviewCaption { color: #51656a; font-size: 13px; }"
        "QLabel#emptyState { color: #51656a; font-size: 15px; }"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("statisticsTabs"));
    // The order of the pages fixes the chart indices: 0 to 2 for the three chart tabs, 3 for the
    // review stack and its forecast chart, and 4 for the retention chart inside the review page.
    m_tabs->addTab(buildChapterPage(), QStringLiteral("章节"));
    m_tabs->addTab(buildChartPage(0, kNoPageTests), QStringLiteral("测试正确率"));
    m_tabs->addTab(buildChartPage(1, kNoExams), QStringLiteral("考试成绩"));
    m_tabs->addTab(buildChartPage(2, kNoAnswers), QStringLiteral("题型正确率"));
    m_tabs->addTab(buildReviewPage(), QStringLiteral("复习"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(buildOverview());
    layout->addWidget(m_tabs, 1);
}

// The window deletes itself on close. It is returned even when present() failed to read the bank
// and did not show it.
StatisticsWindow* StatisticsWindow::openOver(Bank& bank, Prompts& prompts, QWidget* owner) {
    auto* window = new StatisticsWindow(bank, prompts, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->present();
    return window;
}

QWidget* StatisticsWindow::buildOverview() {
    auto* strip = new QWidget(this);
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    int column = 0;
    // m_overviewValues receives the value labels in kTiles order, which is the index
    // fillOverview() writes to.
    for (const Tile& tile : kTiles) {
        m_overviewValues << addTile(grid, 0, column++, 1, QString::fromLatin1(tile.name),
                                    QString::fromUtf16(tile.caption));
    }
    for (int i = 0; i < column; ++i)
        grid->setColumnStretch(i, 1);

    // The exam date is set where its days left are shown; the review's figures beside it.
    QFrame* exam = nullptr;
    // The exam tile spans the first three columns of the second row. With an empty caption
    // addTile() adds no caption label, and the frame comes back so the date controls can be added
    // to the tile. The object name then switches the value label to the examDaysLeft style rule.
    m_examDaysLeft = addTile(grid, 1, 0, 3, QStringLiteral("examDaysLeft"), QString(), &exam);
    m_examDaysLeft->setObjectName(QStringLiteral("examDaysLeft"));
    auto* caption = new QLabel(QStringLiteral("考试日期"), exam);
    caption->setObjectName(QStringLiteral("overviewCaption"));
    m_examDateEdit = new QDateEdit(exam);
    m_examDateEdit->setObjectName(QStringLiteral("examDateEdit"));
    m_examDateEdit->setCalendarPopup(true);
    // A date typed by hand is saved once, when the candidate leaves the field or presses
    // Enter; a day picked in the calendar at once.
    m_examDateEdit->setKeyboardTracking(false);
    m_examDateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The day before today stands for no date: the control's lowest value reads "未设置".
    m_examDateEdit->setSpecialValueText(QStringLiteral("未设置"));
    m_examDateEdit->setAccessibleName(QStringLiteral("考试日期"));
    m_examDateEdit->setToolTip(
        QStringLiteral("复习计划安排在考试之前：下一次复习在考试之后的试题，不再安排复习"));
    caption->setBuddy(m_examDateEdit);
    // The minimum date is yesterday, so only that special value is earlier than today; it saves as
    // no date.
    connect(m_examDateEdit, &QDateEdit::dateChanged, this, [this](QDate date) {
        saveExamDate(date >= Clock::today() ? std::optional<QDate>(date) : std::nullopt);
    });
    m_examDateClear = new QPushButton(QStringLiteral("清除"), exam);
    m_examDateClear->setObjectName(QStringLiteral("examDateClear"));
    m_examDateClear->setToolTip(QStringLiteral("不设考试日期，复习只按记忆规律安排"));
    connect(m_examDateClear, &QPushButton::clicked, this, [this] { saveExamDate(std::nullopt); });
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(8);
    dateRow->addWidget(caption);
    dateRow->addWidget(m_examDateEdit);
    dateRow->addWidget(m_examDateClear);
    dateRow->addStretch(1);
    // Relies on addTile() giving every tile a QVBoxLayout.
    static_cast<QVBoxLayout*>(exam->layout())->addLayout(dateRow);

    // The review's own figures share the second row, in columns 3 and 4, to the right of the exam
    // tile.
    m_dueValue = addTile(grid, 1, 3, 1, QStringLiteral("overviewDue"), QStringLiteral("今日复习"));
    m_dueValue->setToolTip(QStringLiteral("今天要复习的试题，包括以前到期还没有复习的"));
    m_inReviewValue =
        addTile(grid, 1, 4, 1, QStringLiteral("overviewInReview"), QStringLiteral("复习中"));
    m_inReviewValue->setToolTip(QStringLiteral("答错过、还安排着复习的试题"));
    return strip;
}

// Every value label is also collected in m_tileValues, so overviewText() can find any tile,
// including the second-row tiles, by the `tile` property set on its frame.
QLabel* StatisticsWindow::addTile(QGridLayout* grid, int row, int column, int span,
                                  const QString& name, const QString& caption, QFrame** frame) {
    auto* tile = new QFrame(grid->parentWidget());
    tile->setObjectName(QStringLiteral("overviewTile"));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    auto* value = new QLabel(QStringLiteral("0"), tile);
    value->setObjectName(QStringLiteral("overviewValue"));
    layout->addWidget(value);
    if (!caption.isEmpty()) {
        auto* text = new QLabel(caption, tile);
        text->setObjectName(QStringLiteral("overviewCaption"));
        layout->addWidget(text);
    }
    // The tile's name finds its figure (tests); a screen reader reads value and caption.
    tile->setProperty("tile", name);
    grid->addWidget(tile, row, column, 1, span);
    m_tileValues << value;
    if (frame)
        *frame = tile;
    return value;
}

QWidget* StatisticsWindow::buildChapterPage() {
    auto* page = new QWidget(this);
    m_model = new QStandardItemModel(0, StudyStatistics::chapterColumns().size(), page);
    m_model->setHorizontalHeaderLabels(StudyStatistics::chapterColumns());
    m_model->setSortRole(kSortRole);
    // Columns 4 and 5 are the tried and unanswered counts, in the cell order fillChapters() uses.
    m_model->horizontalHeaderItem(4)->setToolTip(QStringLiteral("至少答过一次的试题"));
    m_model->horizontalHeaderItem(5)->setToolTip(
        QStringLiteral("提交试卷或交卷时没有作答、也从未答过的试题，不计入已练习和正确率"));

    m_table = new QTableView(page);
    m_table->setObjectName(QStringLiteral("chapterTable"));
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(-1, Qt::AscendingOrder);  // tree order until a header is clicked
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(26);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // One width per column of the eight that fillChapters() fills. The chapter column then
    // stretches to take the remaining width.
    const int widths[] = {150, 170, 250, 70, 70, 70, 70, 150};
    for (int i = 0; i < int(std::size(widths)); ++i)
        m_table->setColumnWidth(i, widths[i]);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // Both signals lead to the same handler, so a row opens by mouse or by keyboard.
    connect(m_table, &QTableView::doubleClicked, this, &StatisticsWindow::openChapterAt);
    connect(m_table, &QTableView::activated, this, &StatisticsWindow::openChapterAt);

    m_openHint = new QLabel(QStringLiteral("双击一行即可在习题集中打开该章节。"), page);
    m_openHint->setObjectName(QStringLiteral("openHint"));
    // Hidden until setChapterOpener() installs an opener, because without one a double click does
    // nothing.
    m_openHint->setVisible(false);
    m_export = new QPushButton(QStringLiteral("导出 CSV…"), page);
    m_export->setObjectName(QStringLiteral("exportCsv"));
    m_export->setToolTip(QStringLiteral("把章节表保存为电子表格可打开的 CSV 文件"));
    connect(m_export, &QPushButton::clicked, this, &StatisticsWindow::exportChapters);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_openHint);
    bottom->addStretch(1);
    bottom->addWidget(m_export);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    return page;
}

// Index 0 is the empty label and index 1 the chart view; the fill functions choose between them by
// these indices.
QWidget* StatisticsWindow::buildChartPage(int index, const QString& emptyText) {
    auto* stack = new QStackedWidget(this);
    stack->addWidget(newEmptyLabel(emptyText, stack));
    newChartView(index, stack);
    stack->addWidget(m_charts[index]);
    m_chartStacks[index] = stack;
    return stack;
}

// m_chartStacks[3] switches between the no-reviews text and a page that holds the forecast chart
// above the retention page. The retention page is its own stack, m_chartStacks[4], so it can show
// its own empty text while the forecast is shown.
QWidget* StatisticsWindow::buildReviewPage() {
    auto* stack = new QStackedWidget(this);
    m_noReviews = newEmptyLabel(kNoReviews, stack);
    auto* page = new QWidget(stack);
    newChartView(3, page);
    QWidget* retention = buildChartPage(4, kNoReviewsYet);
    // The forecast spans the page: 30 days need the width.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_charts[3], 1);
    layout->addWidget(retention, 1);
    stack->addWidget(m_noReviews);
    stack->addWidget(page);
    m_chartStacks[3] = stack;
    return stack;
}

// A blank chart is installed at once, so setChart() always has a previous chart to delete.
void StatisticsWindow::newChartView(int index, QWidget* parent) {
    m_charts[index] = new QChartView(parent);
    m_charts[index]->setRenderHint(QPainter::Antialiasing);
    setChart(index, newChart());
}

void StatisticsWindow::setChapterOpener(std::function<void(int)> opener) {
    m_opener = std::move(opener);
    m_openHint->setVisible(bool(m_opener));
}

void StatisticsWindow::setChart(int index, QChart* chart) {
    // The view lets go of its previous chart without deleting it.
    QChart* previous = m_charts[index]->chart();
    m_charts[index]->setChart(chart);
    delete previous;
}

QWidget* StatisticsWindow::chartPage(int index) const {
    // Either the empty-state label or the chart, whichever the stack shows now.
    return m_chartStacks[index]->currentWidget();
}

// The first value label whose tile frame carries this name; an empty text when none does.
QString StatisticsWindow::overviewText(const QString& objectName) const {
    for (QLabel* value : m_tileValues)
        if (value->parentWidget()->property("tile").toString() == objectName)
            return value->text();
    return {};
}

void StatisticsWindow::present() {
    // Placed only on the first presentation, so later calls keep the place the candidate moved the
    // window to.
    if (!m_placed) {
        m_placed = true;
        placeOverOwner();
    }
    try {
        refresh();
    } catch (const BankError& e) {
        m_prompts.error(e.message());
        return;
    }
    show();
    raise();
    activateWindow();
}

void StatisticsWindow::placeOverOwner() {
    // Centred over the window it was opened from, inside the screen's work area.
    WindowPlacement::centreOver(this, parentWidget(), QSize(kWidth, kHeight));
}

bool StatisticsWindow::event(QEvent* event) {
    // A negative m_changesRead skips the check. Otherwise the figures are re-read only when the
    // connection's change count has moved since the last refresh, so switching windows without
    // changes costs one query.
    if (event->type() == QEvent::WindowActivate && m_changesRead >= 0) {
        try {
            if (m_bank.integer(QStringLiteral("select total_changes()")) != m_changesRead)
                refresh();
        } catch (const BankError&) {
            // A bank that cannot be read now keeps the figures shown; present() says why.
        }
    }
    return QDialog::event(event);
}

void StatisticsWindow::refresh() {
    // Read first: any change made after this point makes the next activation refresh.
    m_changesRead = m_bank.integer(QStringLiteral("select total_changes()"));
    m_overview = StudyStatistics::overview(m_bank);
    m_chapters = StudyStatistics::chapters(m_bank);
    fillOverview();
    fillChapters();
    fillPageTestChart(StudyStatistics::pageTestDays(m_bank));
    fillExamChart(StudyStatistics::exams(m_bank));
    fillTypeChart(StudyStatistics::types(m_bank));
    // The exam date must be read before fillReview(), because the forecast chart's title uses
    // m_examDate.
    fillExamDate();
    fillReview();
}

void StatisticsWindow::fillOverview() {
    const StudyStatistics::Overview& o = m_overview;
    // The second tile shows the tried count with the share of the bank it is, as formatted by
    // accuracyText; with an empty bank it shows only the count.
    const QString values[] = {
        QString::number(o.questions),
        o.questions > 0 ? QStringLiteral("%1（%2）")
                              .arg(o.tried)
                              .arg(StudyStatistics::accuracyText(o.questions, o.tried))
                        : QString::number(o.tried),
        StudyStatistics::accuracyText(o.answers, o.right),
        QStringLiteral("%1 天").arg(o.days),
        QStringLiteral("%1 题").arg(o.wrongBook),
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        m_overviewValues[i]->setText(values[i]);
    m_overviewValues[1]->setToolTip(
        o.unanswered > 0
            ? QStringLiteral("至少答过一次的试题；另有 %1 题提交时未作答，不计入").arg(o.unanswered)
            : QStringLiteral("至少答过一次的试题"));
    m_overviewValues[2]->setToolTip(
        QStringLiteral("全部 %1 次作答中答对 %2 次").arg(o.answers).arg(o.right));
}

void StatisticsWindow::fillChapters() {
    // Sorting is off while rows are appended so that no row is re-sorted mid-fill. Turning it back
    // on applies the header's current sort once.
    m_table->setSortingEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    int order = 0;
    for (const StudyStatistics::ChapterRow& row : m_chapters) {
        const int percent = StudyStatistics::accuracy(row.answers, row.right);
        // Text columns sort by tree order within equal texts.
        const QString treeOrder =
            QChar(0) + QString::number(order).rightJustified(8, QLatin1Char('0'));
        QList<QStandardItem*> cells = {
            item(row.part, row.part + treeOrder),
            item(row.unit, row.unit + treeOrder),
            item(row.chapter, row.chapter + treeOrder),
            numberItem(row.questions),
            numberItem(row.tried),
            numberItem(row.unanswered),
            numberItem(percent, StudyStatistics::accuracyText(row.answers, row.right)),
            item(row.lastPractised.isEmpty() ? QStringLiteral("—") : row.lastPractised.left(16),
                 row.lastPractised),
        };
        // Sorting moves whole rows, so the id on column 0 stays with its chapter whichever cell is
        // clicked.
        cells[0]->setData(row.chapterId, kChapterRole);
        for (QStandardItem* cell : cells)
            cell->setToolTip(QStringLiteral("%1 / %2 / %3").arg(row.part, row.unit, row.chapter));
        m_model->appendRow(cells);
        ++order;
    }
    m_table->setSortingEnabled(true);
}

void StatisticsWindow::openChapterAt(const QModelIndex& index) {
    if (!m_opener || !index.isValid())
        return;
    // The view shows m_model without a proxy, so the clicked row is a model row. An id of 0 or
    // less opens nothing.
    const int chapterId = m_model->item(index.row(), 0)->data(kChapterRole).toInt();
    if (chapterId > 0)
        m_opener(chapterId);
}

void StatisticsWindow::fillPageTestChart(const QList<StudyStatistics::Day>& days) {
    QChart* chart = newChart();
    if (!days.isEmpty()) {
        auto* series = new QLineSeries;
        series->setName(QStringLiteral("每日测试正确率"));
        series->setPointsVisible(true);
        series->setMarkerSize(8);
        QPen pen(kTeal);
        pen.setWidth(2);
        series->setPen(pen);
        // A day whose tests were handed in blank has no accuracy: no point.
        for (const StudyStatistics::Day& day : days)
            if (day.answered > 0)
                series->append(QDateTime(day.day, QTime(12, 0)).toMSecsSinceEpoch(),
                               StudyStatistics::accuracy(day.answered, day.right));
        chart->addSeries(series);
        // The axis spans the first to the last day of the list, including days that have no point.
        QDateTimeAxis* x =
            timeAxis(QDateTime(days.first().day, QTime(12, 0)),
                     QDateTime(days.last().day, QTime(12, 0)), QStringLiteral("MM-dd"));
        x->setTitleText(QStringLiteral("日期"));
        chart->addAxis(x, Qt::AlignBottom);
        QValueAxis* y = percentAxis(QStringLiteral("正确率"));
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        chart->legend()->hide();
        chart->setTitle(QStringLiteral("提交试卷的正确率（每天合计）"));
        // The lambda captures the day list by value, so the tooltip does not depend on any later
        // refresh.
        connect(series, &QLineSeries::hovered, this, [days](const QPointF& point, bool state) {
            if (!state)
                return;
            const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date();
            for (const StudyStatistics::Day& d : days)
                if (d.day == day)
                    QToolTip::showText(QCursor::pos(), dayTip(d));
        });
    }
    setChart(0, chart);
    m_chartStacks[0]->setCurrentIndex(days.isEmpty() ? 0 : 1);
}

QString StatisticsWindow::dayTip(const StudyStatistics::Day& day) {
    QString tip = QStringLiteral("%1：作答 %2 题，答对 %3 题（%4）")
                      .arg(day.day.toString(Qt::ISODate))
                      .arg(day.answered)
                      .arg(day.right)
                      .arg(StudyStatistics::accuracyText(day.answered, day.right));
    // The unanswered count is added only when some questions of the day were left blank.
    if (day.questions > day.answered)
        tip += QStringLiteral("，未作答 %1 题").arg(day.questions - day.answered);
    return tip;
}

QString StatisticsWindow::examTip(int index) const {
    // Hover positions reach this as qRound(x) − 1, so indices outside the list give an empty tip
    // and no tooltip.
    if (index < 0 || index >= m_exams.size())
        return {};
    const StudyStatistics::Exam& e = m_exams.at(index);
    QString tip = QStringLiteral("第 %1 次考试：%2 交卷，用时 %3 分钟\n答对 %4/%5 题（%6）")
                      .arg(index + 1)
                      .arg(e.handedIn.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                      .arg(e.minutesUsed)
                      .arg(e.totalRight())
                      .arg(e.totalQuestions())
                      .arg(StudyStatistics::accuracyText(e.totalQuestions(), e.totalRight()));
    // A negative answered count leaves the answered part out of the tip.
    if (e.answered >= 0)
        tip += QStringLiteral("，作答 %1 题").arg(e.answered);
    return tip;
}

void StatisticsWindow::fillExamChart(const QList<StudyStatistics::Exam>& exams) {
    // Kept because the hover lambdas read the exams through examTip() after this function returns.
    m_exams = exams;
    QChart* chart = newChart();
    if (!exams.isEmpty()) {
        // One point per exam, in the order handed in: two exams of one day, or of one minute,
        // stay two points. The tooltip tells when each was.
        auto* total = new QLineSeries;
        total->setName(QStringLiteral("总成绩"));
        total->setPointsVisible(true);
        QPen pen(kTeal);
        pen.setWidth(3);
        total->setPen(pen);
        // A section's series is created only once some exam has questions in it. An exam without
        // that section adds no point, so that section's line joins the nearest exams that had it.
        QLineSeries* sections[4] = {};
        for (int i = 0; i < exams.size(); ++i) {
            const StudyStatistics::Exam& exam = exams.at(i);
            const qreal x = i + 1;
            total->append(
                x, qMax(0, StudyStatistics::accuracy(exam.totalQuestions(), exam.totalRight())));
            for (int s = 0; s < 4; ++s) {
                if (exam.questions[s] == 0)
                    continue;
                if (!sections[s]) {
                    sections[s] = new QLineSeries;
                    sections[s]->setName(ExamSection::title(s));
                    sections[s]->setPointsVisible(true);
                }
                sections[s]->append(x, StudyStatistics::accuracy(exam.questions[s], exam.right[s]));
            }
        }
        auto* x = new QValueAxis;
        // Exam i sits at x = i + 1, with half a step of room at each end. A label every ⌈n/10⌉
        // exams keeps about ten labels; for example, 25 exams label every 3rd.
        x->setRange(0.5, exams.size() + 0.5);
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(1);
        x->setTickInterval(qMax(1, (int(exams.size()) + 9) / 10));
        x->setLabelFormat(QStringLiteral("%d"));
        x->setTitleText(QStringLiteral("第几次考试（按交卷时间）"));
        QValueAxis* y = percentAxis(QStringLiteral("得分率"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QLineSeries* series : {total, sections[0], sections[1], sections[2], sections[3]}) {
            if (!series)
                continue;
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            connect(series, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) {
                // The hovered x is i + 1, so rounding and subtracting one gives the exam index.
                const QString tip = examTip(qRound(point.x()) - 1);
                if (state && !tip.isEmpty())
                    QToolTip::showText(QCursor::pos(), tip);
            });
        }
        chart->setTitle(QStringLiteral("模拟考试得分率（共 %1 次）").arg(exams.size()));
    }
    setChart(1, chart);
    m_chartStacks[1]->setCurrentIndex(exams.isEmpty() ? 0 : 1);
}

void StatisticsWindow::fillTypeChart(const QList<StudyStatistics::TypeRow>& types) {
    QChart* chart = newChart();
    if (!types.isEmpty()) {
        auto* set = new QBarSet(QStringLiteral("正确率"));
        set->setColor(kTeal);
        QStringList names;
        QList<qreal> lengths;
        QList<QGraphicsSimpleTextItem*> labels;
        // Drawn bottom up: the first type of the bank stands at the top. A type answered but
        // never right keeps a stub of a bar and its "0%": no bar would read as not practised.
        for (auto row = types.crbegin(); row != types.crend(); ++row) {
            const int percent = qMax(0, StudyStatistics::accuracy(row->answers, row->right));
            // The bar length is at least kBarStub, while its label keeps the true percentage.
            lengths << qMax(kBarStub, qreal(percent));
            *set << lengths.last();
            names << shortType(row->type);
            auto* label =
                new QGraphicsSimpleTextItem(QString::number(percent) + QLatin1Char('%'), chart);
            label->setZValue(10);
            labels << label;
        }
        auto* series = new QHorizontalBarSeries;
        series->append(set);
        chart->addSeries(series);
        auto* y = new QBarCategoryAxis;
        y->append(names);
        QValueAxis* x = percentAxis(QStringLiteral("正确率"));
        chart->addAxis(y, Qt::AlignLeft);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(y);
        series->attachAxis(x);
        chart->legend()->hide();
        chart->setTitle(QStringLiteral("各题型的正确率（测试与考试的全部作答）"));
        // Labels are repositioned whenever the plot area changes, for example on resize. The chart
        // is the connection's context, so the connection goes when setChart() deletes the chart.
        connect(chart, &QChart::plotAreaChanged, chart, [chart, series, lengths, labels] {
            placeBarLabels(chart, series, lengths, labels);
        });
        const QList<StudyStatistics::TypeRow> shown(types.crbegin(), types.crend());
        connect(
            series, &QHorizontalBarSeries::hovered, this, [shown](bool state, int index, QBarSet*) {
                if (!state || index < 0 || index >= shown.size())
                    return;
                const StudyStatistics::TypeRow& row = shown.at(index);
                QToolTip::showText(QCursor::pos(),
                                   QStringLiteral("%1\n答对 %2/%3 次（%4）")
                                       .arg(row.type)
                                       .arg(row.right)
                                       .arg(row.answers)
                                       .arg(StudyStatistics::accuracyText(row.answers, row.right)));
            });
    }
    setChart(2, chart);
    m_chartStacks[2]->setCurrentIndex(types.isEmpty() ? 0 : 1);
}

QString StatisticsWindow::daysLeftText(std::optional<QDate> examDate, QDate today) {
    if (!examDate)
        return QStringLiteral("未设置考试日期");
    const qint64 days = today.daysTo(*examDate);
    // examDate() never returns a past date, so zero days (the exam is today) is the only case
    // below one.
    return days <= 0 ? QStringLiteral("今天考试") : QStringLiteral("还有 %1 天").arg(days);
}

void StatisticsWindow::fillExamDate() {
    // Read through examDate(), so a stored date that is already past shows as no date.
    m_examDate = ReviewRecord::examDate(m_bank, Clock::today());
    showExamDate();
}

void StatisticsWindow::showExamDate() {
    const QDate today = Clock::today();
    // The minimum is reset each time because today moves on while the window stays open. The
    // special value text shows only at the minimum.
    const QDate none = today.addDays(-1);
    // Shown, not chosen: nothing is saved while the control follows the record.
    const QSignalBlocker quiet(m_examDateEdit);
    if (m_examDateEdit->minimumDate() != none)
        m_examDateEdit->setMinimumDate(none);
    // The same date set again would move the cursor of a candidate typing in the control.
    const QDate shown = m_examDate.value_or(none);
    if (m_examDateEdit->date() != shown)
        m_examDateEdit->setDate(shown);
    // Clearing is offered only while a date is set.
    m_examDateClear->setEnabled(m_examDate.has_value());
    m_examDaysLeft->setText(daysLeftText(m_examDate, today));
    m_examDaysLeft->setToolTip(
        m_examDate ? QStringLiteral("考试日期：%1").arg(m_examDate->toString(Qt::ISODate))
                   : QStringLiteral("在下面设置考试日期，复习计划就安排在考试之前"));
}

void StatisticsWindow::saveExamDate(std::optional<QDate> date) {
    // An unchanged date (including yesterday's no-date value when none is set) saves nothing; the
    // control is only set back to the record.
    if (date == m_examDate) {
        showExamDate();
        return;
    }
    try {
        ReviewRecord::setExamDate(m_bank, date);
    } catch (const BankError& e) {
        m_prompts.error(QStringLiteral("考试日期没有保存：%1").arg(e.message()));
        // After a failed save the control goes back to the date still on record.
        showExamDate();
        return;
    }
    // The days left, and every question's next review, follow the new date.
    try {
        refresh();
    } catch (const BankError& e) {
        m_prompts.error(e.message());
    }
}

// Overdue is everything due up to yesterday, so it is part of `due`. Only the last kRetentionWeeks
// weeks are kept for the retention chart.
void StatisticsWindow::fillReview() {
    m_reviewDay = Clock::today();
    const int due = ReviewRecord::dueCount(m_bank, m_reviewDay);
    const int scheduled = ReviewRecord::scheduledCount(m_bank);
    m_overdue = ReviewRecord::dueCount(m_bank, m_reviewDay.addDays(-1));
    m_forecast = ReviewRecord::forecast(m_bank, m_reviewDay, kForecastDays);
    m_weeks = ReviewRecord::weeklyRetention(m_bank);
    if (m_weeks.size() > kRetentionWeeks)
        m_weeks = m_weeks.mid(m_weeks.size() - kRetentionWeeks);
    m_dueValue->setText(QStringLiteral("%1 题").arg(due));
    m_inReviewValue->setText(QStringLiteral("%1 题").arg(scheduled));
    fillForecastChart();
    fillRetentionChart();
    // With nothing scheduled, the page tells apart the two causes: nothing was ever missed, or
    // every next review falls after the exam date.
    m_noReviews->setText(scheduled == 0 && ReviewRecord::leftCount(m_bank) > 0 ? kReviewsDone
                                                                               : kNoReviews);
    // The review page shows its charts only while at least one question is scheduled.
    m_chartStacks[3]->setCurrentIndex(scheduled > 0 ? 1 : 0);
}

void StatisticsWindow::fillForecastChart() {
    QChart* chart = newChart();
    auto* set = new QBarSet(QStringLiteral("要复习的试题"));
    set->setColor(kTeal);
    QStringList days;
    QList<QPointF> tops;
    QList<QGraphicsSimpleTextItem*> labels;
    int top = 0;
    // The first bar is labelled 今天 and holds the overdue questions, because forecast() moves them
    // onto today.
    for (int i = 0; i < m_forecast.size(); ++i) {
        const int count = m_forecast.at(i);
        *set << count;
        days << (i == 0 ? QStringLiteral("今天")
                        : m_reviewDay.addDays(i).toString(QStringLiteral("M-d")));
        top = qMax(top, count);
        // A day without reviews keeps a clean axis: no "0" over it.
        if (count > 0) {
            // tops and labels grow together and only for days with reviews, so placeColumnLabels()
            // still pairs each label with its own bar.
            tops << QPointF(i, count);
            labels << barLabel(QString::number(count), chart);
        }
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(days);
    // Vertical labels give the thirty day names room along the axis.
    x->setLabelsAngle(-90);
    QValueAxis* y = countAxis(top, QStringLiteral("题数"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    chart->setTitle(m_examDate ? QStringLiteral("未来 %1 天每天要复习的试题（%2考试）")
                                     .arg(kForecastDays)
                                     .arg(m_examDate->toString(QStringLiteral("M月d日")))
                               : QStringLiteral("未来 %1 天每天要复习的试题").arg(kForecastDays));
    connect(chart, &QChart::plotAreaChanged, chart,
            [chart, series, tops, labels] { placeColumnLabels(chart, series, tops, labels); });
    // The tip reads m_forecast when the hover happens; refresh() replaces both the list and this
    // chart together.
    connect(series, &QBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
        const QString tip = forecastTip(index);
        if (state && !tip.isEmpty())
            QToolTip::showText(QCursor::pos(), tip);
    });
    setChart(3, chart);
}

QString StatisticsWindow::forecastTip(int index) const {
    if (index < 0 || index >= m_forecast.size())
        return {};
    const int count = m_forecast.at(index);
    // Only today's tip mentions the overdue count, because those questions were moved onto today.
    if (index == 0)
        return m_overdue > 0 ? QStringLiteral("今天：要复习 %1 题，其中 %2 题是以前到期没有复习的")
                                   .arg(count)
                                   .arg(m_overdue)
                             : QStringLiteral("今天：要复习 %1 题").arg(count);
    return QStringLiteral("%1：要复习 %2 题")
        .arg(m_reviewDay.addDays(index).toString(Qt::ISODate))
        .arg(count);
}

void StatisticsWindow::fillRetentionChart() {
    QChart* chart = newChart();
    if (!m_weeks.isEmpty()) {
        auto* set = new QBarSet(QStringLiteral("每周复习的正确率"));
        set->setColor(kTeal);
        QStringList weeks;
        QList<QPointF> tops;
        QList<QGraphicsSimpleTextItem*> labels;
        for (int i = 0; i < m_weeks.size(); ++i) {
            const ReviewRecord::Week& week = m_weeks.at(i);
            const int percent = qMax(0, StudyStatistics::accuracy(week.reviews, week.correct));
            // A week of wrong answers only keeps a stub of a bar: no bar would read as no
            // reviews.
            tops << QPointF(i, qMax(kBarStub, qreal(percent)));
            *set << tops.last().y();
            weeks << week.monday.toString(QStringLiteral("M-d")) + QStringLiteral("起");
            labels << barLabel(QString::number(percent) + QLatin1Char('%'), chart);
        }
        auto* series = new QBarSeries;
        series->append(set);
        series->setBarWidth(0.6);
        chart->addSeries(series);
        // What the plan aims at: a week above the line was reviewed more often than needed,
        // one below it too rarely.
        const int aim = qRound(ReviewScheduler().retention() * 100);
        auto* target = new QLineSeries;
        QPen pen(kInk);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(1);
        target->setPen(pen);
        // Categories sit at x = 0 … n−1, so the line from −0.5 to n−0.5 spans the full width of
        // every bar.
        target->append(-0.5, aim);
        target->append(m_weeks.size() - 0.5, aim);
        chart->addSeries(target);
        auto* x = new QBarCategoryAxis;
        x->append(weeks);
        QValueAxis* y = percentAxis(QStringLiteral("正确率"));
        // Half the page high: three ticks keep their labels whole.
        y->setTickCount(3);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries* shown :
             {static_cast<QAbstractSeries*>(series), static_cast<QAbstractSeries*>(target)}) {
            shown->attachAxis(x);
            shown->attachAxis(y);
        }
        chart->legend()->hide();
        chart->setTitle(
            QStringLiteral("每周复习的正确率（复习时答对的比例；虚线为复习计划的目标 %1%）")
                .arg(aim));
        connect(chart, &QChart::plotAreaChanged, chart,
                [chart, series, tops, labels] { placeColumnLabels(chart, series, tops, labels); });
        // Hover tips read m_weeks, which was trimmed to the same weeks as the bars.
        connect(series, &QBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
            const QString tip = retentionTip(index);
            if (state && !tip.isEmpty())
                QToolTip::showText(QCursor::pos(), tip);
        });
    }
    setChart(4, chart);
    m_chartStacks[4]->setCurrentIndex(m_weeks.isEmpty() ? 0 : 1);
}

QString StatisticsWindow::retentionTip(int index) const {
    if (index < 0 || index >= m_weeks.size())
        return {};
    const ReviewRecord::Week& week = m_weeks.at(index);
    return QStringLiteral("%1起的一周：复习 %2 次，答对 %3 次（%4）")
        .arg(week.monday.toString(Qt::ISODate))
        .arg(week.reviews)
        .arg(week.correct)
        .arg(StudyStatistics::accuracyText(week.reviews, week.correct));
}

// Returns true only when the file was written. A cancelled dialog, a declined replace or a failed
// write returns false.
bool StatisticsWindow::exportChapters() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(folder).filePath(
        QStringLiteral("学习统计-章节-%1.csv").arg(Clock::today().toString(Qt::ISODate)));
    QString path = m_prompts.saveFileName(QStringLiteral("导出章节表"), proposed);
    if (path.isEmpty())
        return false;
    // A name given without a suffix gets .csv; a name with any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (QFileInfo::exists(path) &&
        !m_prompts.ask(
            QStringLiteral("提示"),
            QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path)),
            Prompts::Buttons::YesNo, Prompts::Icon::Question))
        return false;
    // Written beside its target and renamed into place: a failed write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(StudyStatistics::chaptersCsv(m_chapters)) < 0 || !file.commit()) {
        m_prompts.notice(QStringLiteral("无法保存文件 %1：%2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}
