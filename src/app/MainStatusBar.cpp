/*
 * Builds the main window's status bar: three label panels (question count, service line, date and
 * time), then four flat link buttons appended to the same row. The service-line panel is the only
 * one that stretches, and its horizontal size policy is Ignored, so the links take width from it;
 * an event filter then re-elides its text on each resize. The links only emit signals. The
 * last-place link stays hidden until checkLastPlace finds the stored chapter in the given bank.
 */
#include "app/MainStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kHeight = 19;
// A long chapter name is shortened in the link: the designed panels keep their room.
constexpr int kPlaceNameLength = 8;

const QString kServiceLine =
    QStringLiteral("客服热线：400-600-1717　　服务邮箱：kefu@mingtu-tiyuan.cn");
}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setFixedHeight(kHeight);
    setStyleSheet(
        QStringLiteral("QWidget#StatusBar1 { background: #eef3f6; border-top: 1px solid #c7d3da; }"
                       "QLabel { color: #27414d; font-size: 12px; border-right: 1px solid #c7d3da;"
                       " padding: 0 4px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel 0 keeps its 255 pixels; the service line takes what the date leaves of its 800.
    const QString texts[] = {QStringLiteral("试题量：XXX"), kServiceLine, QString()};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(texts[i], this);
        m_panels[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        // Count and service line are centred, while the date reads from the left.
        m_panels[i]->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // Only panel 1 gets stretch 1, so any extra width goes to the service line.
        layout->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_panels[0]->setFixedWidth(255);
    m_panels[1]->setMinimumWidth(0);
    // Ignored lets the layout shrink this panel below its text's width; without it, the links
    // would push the row wider than the window.
    m_panels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The links take their room from the service line: what does not fit is cut at its end,
    // so that the hotline stays whole, and the whole line is in the tooltip.
    m_panels[1]->installEventFilter(this);
    m_panels[2]->setMinimumWidth(50);

    m_search = addLink(QStringLiteral("搜索试题"), "searchLink", QStringLiteral("Ctrl+F"));
    m_statistics = addLink(QStringLiteral("学习统计"), "statisticsLink",
                           QStringLiteral("练习与考试的记录、各章正确率和成绩曲线"));
    m_review = addLink(QString(), "reviewLink",
                       QStringLiteral("今天到期的错题复习：答错的试题按记忆规律安排复习的日子"));
    // Gives the review link its text with a count of 0 until the window reads the real count.
    setReviewCount(0);
    m_resume = addLink(QString(), "resumeLink", QStringLiteral("回到上次退出时阅读的章节和试题"));
    // Kept hidden until setLastPlace or checkLastPlace finds the chapter.
    m_resume->hide();
    connect(m_search, &QPushButton::clicked, this, &MainStatusBar::searchRequested);
    connect(m_statistics, &QPushButton::clicked, this, &MainStatusBar::statisticsRequested);
    connect(m_review, &QPushButton::clicked, this, &MainStatusBar::reviewRequested);
    connect(m_resume, &QPushButton::clicked, this, &MainStatusBar::lastPlaceRequested);
}

// Appends to the row layout that the constructor created; calling this before that layout exists
// would leave layout() null.
QPushButton* MainStatusBar::addLink(const QString& text, const char* name, const QString& tip) {
    auto* link = new QPushButton(text, this);
    link->setObjectName(QLatin1String(name));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // Reached by Tab, never taken from the page by a click.
    link->setFocusPolicy(Qt::TabFocus);
    link->setToolTip(tip);
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: #00686f; font-size: 12px;"
                       " border: none; padding: 0 4px; }"
                       "QPushButton:hover { text-decoration: underline; }"
                       "QPushButton:focus { border: 1px solid #00686f; }"));
    layout()->addWidget(link);
    return link;
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panels[1] && event->type() == QEvent::Resize) {
        QLabel* line = m_panels[1];
        // Always elides from the full constant, never from the current text, so widening the panel
        // brings back the whole line.
        const QString shown = line->fontMetrics().elidedText(kServiceLine, Qt::ElideRight,
                                                             line->contentsRect().width());
        line->setText(shown);
        // The tooltip is cleared when the whole line fits and carries the full line only when the
        // text was cut.
        line->setToolTip(shown == kServiceLine ? QString() : kServiceLine);
    }
    return QWidget::eventFilter(watched, event);
}

void MainStatusBar::setQuestionCount(const QString& count) {
    m_panels[0]->setText(QStringLiteral("试题量：") + count);
}

void MainStatusBar::setDateTime(const QString& text) {
    m_panels[2]->setText(QStringLiteral("现在的日期和时间是： ") + text);
}

void MainStatusBar::setReviewCount(int due) {
    m_review->setText(QStringLiteral("今日复习（%1）").arg(due));
}

void MainStatusBar::setLastPlace(const ReadingPlace& place, const Bank& bank) {
    // The stored place is kept even when the bank lacks its chapter, so a later check against a
    // restored bank can show it again.
    m_lastPlace = place;
    checkLastPlace(bank);
}

bool MainStatusBar::checkLastPlace(const Bank& bank) {
    // Hidden when that chapter is gone, or the bank was replaced by one without it.
    const bool there = m_lastPlace.existsIn(bank);
    if (there) {
        const QString name = m_lastPlace.chapterName;
        // The cut uses kPlaceNameLength, while the tooltip below keeps the whole name.
        m_resume->setText(QStringLiteral("上次学到：") +
                          (name.size() > kPlaceNameLength
                               ? name.left(kPlaceNameLength - 1) + QChar(0x2026)
                               : name));
        m_resume->setToolTip(QStringLiteral("回到上次退出时阅读的章节和试题：") + name);
    }
    // When the chapter is missing, the link is hidden and keeps whatever text it had before.
    m_resume->setVisible(there);
    return there;
}
