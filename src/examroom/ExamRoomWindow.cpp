#include "examroom/ExamRoomWindow.h"

#include "bank/BankError.h"
#include "core/CommandQueue.h"
#include "examroom/AnswerGrid.h"
#include "examroom/DrawingNotice.h"
#include "examroom/ExamParameters.h"
#include "examroom/GridCell.h"
#include "examroom/PaperDrawer.h"
#include "record/StatisticsWindow.h"
#include "ui/BrowserPage.h"
#include "ui/DesktopLauncher.h"
#include "ui/PictureButton.h"
#include "ui/Prompts.h"
#include "ui/TabCycle.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <memory>

namespace {
const QColor kSkyBlue(166, 202, 240);
const QColor kCream(255, 251, 240);

const char* const kOpeningNotices[] = {"单选题：每个题有一个正确答案，请选择一个正确答案",
                                       "多选题：每个题有多个正确答案，请选择正确答案",
                                       "案例分析题：请选择正确答案", "配伍选择题：请选择正确答案"};
const char* const kSectionNotices[] = {
    "单项选择题,请选择一个正确的答案", "多项选择题，里边有多个正确答案",
    "阅读案例分析题，请选择正确答案", "配伍选择题，请选择正确答案"};

// A grid cell: raised, in the colour of its state.
QString cellStyle(const QString& background, const QString& text) {
    return QStringLiteral(
               "QPushButton { font-size: 11px; padding: 0; border: 2px outset #d8d8d8;"
               " background: %1; color: %2; }")
        .arg(background, text);
}

QColor unanswered() {
    return QApplication::palette().color(QPalette::Mid);
}
}  // namespace

ExamRoomWindow::ExamRoomWindow(Bank& bank, Prompts& prompts, const Settings& settings,
                               QWidget* parent)
    : QDialog(parent),
      m_bank(bank),
      m_prompts(prompts),
      m_settings(settings),
      m_random(settings.seed ? settings.seed : quint32(QDateTime::currentMSecsSinceEpoch())),
      m_paper(bank),
      m_commands(new CommandQueue(this)) {
    m_commands->setFailureHandler([this](const std::exception_ptr& failure) {
        m_prompts.error(BankError::reasonFor(failure));
    });
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("人机对话"));
    // A dialog of the entry screens, so that the window manager keeps it above them, with
    // only the close box in its title bar. It fills the screen's work area by itself
    // (WindowPlacement): window managers refuse to maximise a window without a maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    resize(1027, 717);
    // Framed by the window manager, moved or resized by anyone, it takes the whole work area
    // again: the exam holds the screen.
    WindowPlacement::keepFillingWorkArea(this);
    buildLayout();
    // The browser's drawing surface exists before the window is first shown. Created later,
    // it makes Qt replace the window's native handle while the exam runs, and with it the
    // window manager's notion of what stands above what. The host page is loaded once for
    // the whole exam; every entry replaces its content.
    m_page->loadHostPage();
    connect(m_page, &BrowserPage::inputsChanged, this, &ExamRoomWindow::pageInputs);
    // An entry whose content keeps the page from answering: the page is stopped and a fresh
    // one loaded, so that the other entries can still be shown and answered.
    connect(m_page, &BrowserPage::unresponsive, this, [this] {
        m_page->loadHostPage();
        m_prompts.notice(QStringLiteral(
            "试题页面长时间没有响应（本题中含有无法正常运行的内容），页面已重新载入。\n"
            "请点击“上一题”“下一题”或答题卡继续答题。"));
    });
    m_countdown = new QTimer(this);
    m_countdown->setInterval(m_settings.minuteMs);
    connect(m_countdown, &QTimer::timeout, this, &ExamRoomWindow::tick);
}

ExamRoomWindow::~ExamRoomWindow() = default;

void ExamRoomWindow::buildLayout() {
    auto* top = new QWidget(this);
    top->setFixedHeight(88);
    top->setAutoFillBackground(true);
    QPalette cream = top->palette();
    cream.setColor(QPalette::Window, kCream);
    top->setPalette(cream);
    auto* info = new QGroupBox(QStringLiteral("考场信息"), top);
    info->setStyleSheet(
        QStringLiteral("QGroupBox { font-weight: bold; font-size: 16px; }"
                       " QLabel { font-weight: normal; font-size: 14px; }"));
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(new QLabel(
        QStringLiteral("所在教室：01教室　　当前场次：示范考点第一考区　　座位号：0001号"), info));
    infoLayout->addWidget(new QLabel(
        QStringLiteral("姓名：林晓岚　　准考证号：0000001　　包括专业：测试专业"), info));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(10, 0, 10, 2);
    topLayout->addWidget(info);

    m_page = BrowserPage::createView(this);
    QWebEngineView* view = m_page->view();

    // The right column: legend and answer grid, scrolling.
    auto* scroll = new QScrollArea(this);
    scroll->setFixedWidth(247);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a stop of its own for Tab: its cells are, and the column follows the cell that has
    // the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_gridArea = new QWidget;
    m_gridArea->setAutoFillBackground(true);
    QPalette sky = m_gridArea->palette();
    sky.setColor(QPalette::Window, kSkyBlue);
    m_gridArea->setPalette(sky);
    const struct {
        QColor colour;
        const char* text;
        int x;
        QLabel** label;  // the labels that take the grading meaning at hand-in
    } legend[] = {{Qt::blue, "已答", 8, &m_legendRight},
                  {Qt::red, "在答", 83, &m_legendWrong},
                  {QApplication::palette().color(QPalette::Button), "未答", 158, nullptr}};
    for (const auto& item : legend) {
        auto* swatch = new QFrame(m_gridArea);
        swatch->setGeometry(item.x, 10, 25, 17);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #555;").arg(item.colour.name()));
        auto* label = new QLabel(QString::fromUtf8(item.text), m_gridArea);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        label->move(item.x + 30, 10);
        if (item.label)
            *item.label = label;
    }
    scroll->setWidget(m_gridArea);
    scroll->setWidgetResizable(false);
    m_gridArea->resize(230, 60);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(view, 1);
    middle->addWidget(scroll);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(132);
    bottom->setAutoFillBackground(true);
    QPalette skyBottom = bottom->palette();
    skyBottom.setColor(QPalette::Window, kSkyBlue);
    bottom->setPalette(skyBottom);
    const auto addButton = [bottom](const PictureCatalogue::Button& row, int left) {
        auto* button = new PictureButton(row, bottom);
        button->move(left, 23);
        return button;
    };
    m_previous = addButton(PictureCatalogue::kPrevious, 30);
    m_next = addButton(PictureCatalogue::kNext, 178);
    m_calculator = addButton(PictureCatalogue::kCalculator, 326);
    m_handIn = addButton(PictureCatalogue::kHandIn, 474);
    m_next->setFocusPolicy(Qt::StrongFocus);  // Enter or space then moves on
    for (PictureButton* b : {m_previous, m_next, m_calculator, m_handIn})
        b->installEventFilter(this);  // their keys wait for the inputs before them
    // Every input waits for the ones before it: a move, a letter, a grid cell, the hand-in.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { move(Target::Previous); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { move(Target::Next); });
    connect(m_calculator, &QAbstractButton::clicked, this,
            [] { DesktopLauncher::startProgram(QStringLiteral("calc")); });
    connect(m_handIn, &QAbstractButton::clicked, this, &ExamRoomWindow::handIn);

    auto* line = new QFrame(bottom);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 80, 2000, 2);
    auto* status = new QWidget(bottom);
    status->setGeometry(10, 90, 1000, 30);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(new QLabel(QStringLiteral("考试总时间是90分钟，剩余时间是："), status));
    m_minutes = new QLabel(QStringLiteral("90"), status);
    m_minutes->setObjectName(QStringLiteral("minutes"));
    statusLayout->addWidget(m_minutes);
    statusLayout->addWidget(new QLabel(QStringLiteral("分钟"), status));
    statusLayout->addSpacing(40);
    statusLayout->addWidget(new QLabel(QStringLiteral("总题数："), status));
    m_progress = new QProgressBar(status);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(260);
    // Empty until the paper is drawn. Not the range 0-0: that is a "busy" bar, whose
    // animation keeps running after the range is set and repaints the whole room, many
    // times a second, for the length of the exam.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    statusLayout->addWidget(m_progress);
    m_answered = new QLabel(QStringLiteral("0"), status);
    m_total = new QLabel(QStringLiteral("/0"), status);
    statusLayout->addWidget(m_answered);
    statusLayout->addWidget(m_total);
    statusLayout->addStretch(1);
    // After hand-in: this paper's place in the study record.
    m_statistics = new QPushButton(QStringLiteral("学习统计"), status);
    m_statistics->setObjectName(QStringLiteral("statisticsButton"));
    m_statistics->setFocusPolicy(Qt::NoFocus);
    m_statistics->setVisible(false);
    connect(m_statistics, &QPushButton::clicked, this,
            [this] { StatisticsWindow::openOver(m_bank, m_prompts, this); });
    statusLayout->addWidget(m_statistics);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(middle, 1);
    layout->addWidget(bottom);
}

PictureButton* ExamRoomWindow::button(const QString& caption) const {
    for (PictureButton* b : {m_previous, m_next, m_calculator, m_handIn})
        if (b->caption() == caption)
            return b;
    return nullptr;
}

QWidget* ExamRoomWindow::nextButton() const {
    return m_next;
}

QString ExamRoomWindow::minutes() const {
    return QString::number(m_minutesLeft);
}

QString ExamRoomWindow::answeredText() const {
    return m_answered->text();
}

QString ExamRoomWindow::totalText() const {
    return m_total->text();
}

int ExamRoomWindow::progress() const {
    return m_progress->value();
}

void ExamRoomWindow::showEvent(QShowEvent* event) {
    if (!m_started)
        WindowPlacement::fillWorkArea(this);
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    raise();
    activateWindow();
    m_countdown->start();
    QTimer::singleShot(0, this, &ExamRoomWindow::startOfPaper);
}

void ExamRoomWindow::tick() {
    m_minutes->setText(QString::number(--m_minutesLeft));
    if (m_minutesLeft == 0)
        m_countdown->stop();  // nothing else happens when the time is up
}

// ---------------------------------------------------------------------------------------
// Start of the paper

void ExamRoomWindow::startOfPaper() {
    m_prompts.ask(
        QStringLiteral("试卷描述"),
        QStringLiteral(
            "第一部分单选题，第二部分是多选题，第三部分是阅读案例分析题，第四部分是配伍选择题"),
        Prompts::Buttons::Ok);
    // The notice is on screen for a moment before the paper is drawn.
    auto* notice = new DrawingNotice(this);
    notice->show();
    QTimer::singleShot(m_settings.drawingPauseMs, this, [this, notice] { drawPaper(notice); });
}

void ExamRoomWindow::drawPaper(DrawingNotice* notice) {
    std::array<int, 4> counts{};
    int drawn = 0;
    try {
        PaperDrawer drawer(m_bank, m_random);
        drawer.tag();
        counts = ExamParameters::counts(m_bank);
        drawn = drawer.draw(counts);
    } catch (const BankError& e) {
        delete notice;
        m_prompts.error(e.message());
        return;
    }
    if (drawn == 0) {
        delete notice;
        m_prompts.notice(QStringLiteral("没有抽到试题，请检查参数设置！"));
        reject();
        return;
    }
    buildGrid(counts);
    const QList<ExamPaper::Entry> entries = m_paper.entries();
    m_progress->setRange(0, entries.size());
    m_total->setText(QStringLiteral("/") + QString::number(entries.size()));
    const ExamPaper::Entry first = entries.first();
    const bool shown = showEntry(first, true, true, false, [this, notice, first] {
        delete notice;
        m_current = first.tid;
        paintCurrent();
        const int section = first.section();
        if (section >= 0) {
            m_prompts.ask(QStringLiteral("提示"), QString::fromUtf8(kOpeningNotices[section]),
                          Prompts::Buttons::Ok);
            m_noticeShown[section] = true;
        }
        m_ready = true;
        m_keysOn = true;
        emit paperShown();
    });
    if (!shown)
        delete notice;
}
void ExamRoomWindow::buildGrid(const std::array<int, 4>& counts) {
    int bottom = 60;
    for (const AnswerGrid::Item& item : AnswerGrid::layout(counts, m_paper.caseNumbers())) {
        if (item.name.isEmpty()) {
            auto* label = new QLabel(item.caption, m_gridArea);
            QFont font = label->font();
            font.setPointSize(10);
            font.setBold(true);
            label->setFont(font);
            label->setGeometry(item.place);
            label->show();
        } else {
            auto* cell = new GridCell(item.caption, m_gridArea);
            cell->setObjectName(item.name);
            cell->setGeometry(item.place);
            cell->installEventFilter(this);  // its keys wait for the inputs before them
            cell->setStyleSheet(
                cellStyle(QStringLiteral("palette(button)"), QStringLiteral("black")));
            const QString caption = item.caption;
            connect(cell, &QPushButton::clicked, this, [this, caption] { gridClick(caption); });
            m_cells.insert(item.name, cell);
            m_cellOrder << item.name;
            cell->show();
        }
        bottom = std::max(bottom, item.place.bottom() + 20);
    }
    m_gridArea->resize(230, bottom);
    orderTabStops();
}

void ExamRoomWindow::orderTabStops() {
    // Tab goes in reading order: the page, the answer grid beside it in paper order, then
    // the buttons below, from left to right.
    QList<QWidget*> stops{m_page->view()};
    for (const QString& name : std::as_const(m_cellOrder))
        stops << m_cells.value(name);
    stops << m_previous << m_next << m_calculator << m_handIn;
    m_tabs.setStops(stops);
}

bool ExamRoomWindow::focusNextPrevChild(bool next) {
    return m_tabs.move(next) || QDialog::focusNextPrevChild(next);
}

void ExamRoomWindow::paintCell(const QString& tid, const QColor& colour) {
    if (QPushButton* cell = m_cells.value(ExamPaper::cellName(tid)))
        cell->setStyleSheet(cellStyle(colour.name(), colour.saturation() > 200
                                                         ? QStringLiteral("white")
                                                         : QStringLiteral("black")));
}

// ---------------------------------------------------------------------------------------
// One entry on the page

bool ExamRoomWindow::showEntry(const ExamPaper::Entry& entry, bool withPicture, bool startOfPaper,
                               bool review, std::function<void()> shown) {
    ExamPaper::Page page;
    try {
        page = m_paper.page(entry, withPicture, startOfPaper, review);
    } catch (const BankError& e) {
        // The entry stays off screen; the one on display stays current.
        m_prompts.error(e.message());
        return false;
    }
    m_paper.showMarks(entry, page);
    // The candidate's changes on this content come back with its token.
    const int token = ++m_lastToken;
    m_tokenTids.insert(token, entry.tid);
    m_page->replaceContent(page.fragments, page.checkIds, page.values, token, std::move(shown));
    return true;
}

void ExamRoomWindow::pageInputs(int token, const PageInputs& states) {
    const QString tid = m_tokenTids.value(token);
    if (tid.isEmpty() || m_handedIn)
        return;
    if (tid == m_paper.marksTid() && !m_leaving) {
        m_paper.setMarks(tid, states);
        return;
    }
    // A change made on an entry just before the candidate left it arrives after the move
    // stored that entry: it is stored now, for that entry and no other.
    const ExamPaper::Entry entry = m_paper.entry(tid);
    if (!entry.exists())
        return;
    try {
        const QString answer = m_paper.storeAnswer(entry, states);
        if (tid != m_current || m_leaving)
            paintCell(tid, answer.isEmpty() ? unanswered() : QColor(Qt::blue));
    } catch (const BankError& e) {
        m_prompts.error(e.message());
    }
}

void ExamRoomWindow::updateProgress(bool moveByButton) {
    const int answered = m_paper.answeredCount() + 1;
    m_progress->setValue(std::clamp(answered, m_progress->minimum(), m_progress->maximum()));
    m_answered->setText(QString::number(moveByButton ? answered : m_progress->value()));
}

void ExamRoomWindow::storeCurrent() {
    const ExamPaper::Entry entry = m_paper.entry(m_current);
    if (!entry.exists())
        return;
    const QString answer = m_paper.storeMarks(entry);
    paintCell(m_current, answer.isEmpty() ? unanswered() : QColor(Qt::blue));
}

// ---------------------------------------------------------------------------------------
// Moving

void ExamRoomWindow::move(Target target, const QString& caption) {
    m_commands->post([this, target, caption](CommandQueue::Done done) {
        moveNow(target, caption, std::move(done));
    });
}

void ExamRoomWindow::moveNow(Target target, const QString& caption, CommandQueue::Done done) {
    if (!m_ready) {
        done();
        return;
    }
    if (m_handedIn) {
        if (target == Target::Next)
            m_prompts.notice(QStringLiteral("您已经交卷，不能进行\"下一题\"的操作！"));
        else if (target == Target::Previous)
            m_prompts.notice(QStringLiteral("您已经交卷，不能进行\"上一题\"的操作！"));
        done();
        return;
    }
    try {
        moveSteps(target, caption, done);
    } catch (const BankError& e) {
        m_leaving = false;
        m_prompts.error(e.message());
        done();
    }
}

void ExamRoomWindow::moveSteps(Target target, const QString& caption, CommandQueue::Done done) {
    updateProgress(target != Target::Cell);
    storeCurrent();
    m_leaving = true;

    const ExamPaper::Entry current = m_paper.entry(m_current);
    const bool incomplete = m_paper.sectionIncomplete(current.lx);
    QString targetTid = caption;
    if (target == Target::Next)
        targetTid = m_paper.next(m_current);
    else if (target == Target::Previous)
        targetTid = m_paper.previous(m_current);
    const ExamPaper::Entry destination = m_paper.entry(targetTid);

    if (destination.lx != current.lx && incomplete) {
        m_prompts.notice(QStringLiteral("请答完您所答的题型，才允许做您选择的题型"));
        paintCurrent();
        m_leaving = false;
        done();
        return;
    }
    const int section = destination.section();
    if (section >= 0 && !m_paper.sectionStarted(destination.lx) && !m_noticeShown[section]) {
        m_prompts.notice(QString::fromUtf8(kSectionNotices[section]));
        m_noticeShown[section] = true;
    }
    if (!destination.exists()) {
        m_prompts.notice(QStringLiteral("已经到最后了，没题了~！"));
        paintCurrent();
        m_leaving = false;
        done();
        return;
    }
    // The current entry changes only once the target is on screen.
    const bool shown = showEntry(destination, target != Target::Cell, false, false,
                                 [this, tid = destination.tid, done] {
                                     m_current = tid;
                                     m_leaving = false;
                                     paintCurrent();
                                     done();
                                 });
    if (!shown) {
        // The entry left stays on display, and its marks with it.
        m_leaving = false;
        paintCurrent();
        done();
    }
}

void ExamRoomWindow::gridClick(const QString& caption) {
    m_commands->post([this, caption](CommandQueue::Done done) {
        if (!m_handedIn) {
            moveNow(Target::Cell, caption, std::move(done));
            return;
        }
        const ExamPaper::Entry entry = m_paper.entry(caption);
        m_current = caption;
        if (!entry.exists() || !showEntry(entry, false, false, true, done))
            done();
    });
}

// ---------------------------------------------------------------------------------------
// Hand-in and review

void ExamRoomWindow::handIn() {
    m_commands->post([this](CommandQueue::Done done) {
        handInNow();
        // The result is on the page before the next input is taken.
        m_page->then(done);
    });
}

void ExamRoomWindow::handInNow() {
    if (!m_ready)
        return;
    if (handedIn()) {
        m_prompts.notice(QStringLiteral("您已经交卷，不能重复交卷！"));
        return;
    }
    m_keysOn = false;
    m_countdown->stop();
    updateProgress(false);
    // The paper counts as handed in once it has been graded; a grading that fails leaves
    // it open, so that the candidate can hand in again.
    ExamPaper::Grading grading;
    try {
        storeCurrent();
        grading = m_paper.handIn(kExamMinutes - m_minutesLeft);
    } catch (const BankError& e) {
        m_keysOn = true;
        m_countdown->start();
        m_prompts.error(e.message());
        return;
    }
    m_handedIn = true;
    m_statistics->setVisible(true);
    m_legendRight->setText(QStringLiteral("答对"));
    m_legendWrong->setText(QStringLiteral("答错"));
    for (const auto& [name, right] : grading.cells) {
        if (QPushButton* cell = m_cells.value(name))
            cell->setStyleSheet(cellStyle(right ? QStringLiteral("blue") : QStringLiteral("red"),
                                          QStringLiteral("white")));
    }
    m_page->replaceContent({grading.resultHtml}, {}, {}, 0);
}

void ExamRoomWindow::review(const QString& tid) {
    gridClick(tid);
}

// ---------------------------------------------------------------------------------------
// Letter keys

void ExamRoomWindow::keyPressEvent(QKeyEvent* event) {
    // The exam ends only by 交 卷 or by the close box, never by a stray Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // The letters a-h answer a single-choice entry. A letter reaches this window from any of
    // its controls that has no use for it, and from the page, which passes on the keys it
    // does not handle. It answers the entry on display once the inputs before it are through.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_H && !event->isAutoRepeat() &&
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        event->accept();
        if (!m_keysOn)
            return;
        const QChar letter(char16_t(u'a' + (event->key() - Qt::Key_A)));
        if (m_replaying)
            answerKey(letter);  // a held key: its turn has come
        else
            m_commands->postNow([this, letter] { answerKey(letter); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ExamRoomWindow::eventFilter(QObject* watched, QEvent* event) {
    // The keys that reach the room's buttons and cells (Tab, the arrows, Enter, the space
    // bar, letters) take their turn behind the inputs before them, as every other input
    // does: a key that comes while an input is under way waits, and then goes to whatever
    // has the focus once the inputs before it are through. A letter moves the focus to
    // 下一题, so an Enter typed after it presses 下一题 even when the letter is still
    // waiting.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !m_replaying) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A release goes the way its press went.
        const bool hold = event->type() == QEvent::KeyPress ? m_commands->busy()
                                                            : m_heldKeys.contains(key->key());
        if (hold) {
            if (event->type() == QEvent::KeyPress)
                m_heldKeys.insert(key->key());
            else if (!key->isAutoRepeat())
                m_heldKeys.remove(key->key());
            std::shared_ptr<QKeyEvent> held(static_cast<QKeyEvent*>(key->clone()));
            m_commands->postNow([this, held] { replayKey(*held); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ExamRoomWindow::replayKey(QKeyEvent& key) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this)
        target = this;
    m_replaying = true;
    QCoreApplication::sendEvent(target, &key);
    m_replaying = false;
}

void ExamRoomWindow::answerKey(QChar letter) {
    if (!m_keysOn)
        return;  // the paper was handed in since the key
    const ExamPaper::Entry entry = m_paper.entry(m_current);
    const QString id = m_paper.pressLetter(entry, letter);
    if (!id.isEmpty())
        m_page->setChecked(id, true);
    m_next->setFocus();
}

void ExamRoomWindow::closeEvent(QCloseEvent* event) {
    m_keysOn = false;
    m_countdown->stop();
    QDialog::closeEvent(event);
}
