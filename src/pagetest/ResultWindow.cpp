/*
 * A fixed-size modal dialog showing the last test's score table in a browser view, with a close
 * button and a button that opens the study statistics over it. fill runs once, a delay after the
 * first show: it reads the shown score rows, loads the host page and appends the fragments, then
 * sets m_filled, calls the onFilled callback and emits pageFilled.
 */
#include "pagetest/ResultWindow.h"

#include "bank/BankError.h"
#include "pagetest/ScoreTable.h"
#include "record/StatisticsWindow.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"
#include "ui/Prompts.h"
#include "ui/WindowPlacement.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

ResultWindow::ResultWindow(Bank& bank, Prompts& prompts, int fillDelayMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_bank(bank),
      m_prompts(prompts),
      m_fillDelayMs(fillDelayMs) {
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("测试结果"));
    setFixedSize(915, 450);
    setModal(true);

    m_page = BrowserPage::createView(this);
    QWebEngineView* view = m_page->view();

    auto* bar = new QWidget(this);
    bar->setFixedHeight(41);
    bar->setStyleSheet(QStringLiteral("background: #e6eef2;"));
    m_close = new PictureButton(PictureCatalogue::kResultClose, bar);
    // The two buttons are placed at fixed positions inside the 41-pixel bar.
    m_close->move(696, 4);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    // The study record, from the left end of the bar, clear of the designed close button.
    m_statistics = new QPushButton(QStringLiteral("学习统计"), bar);
    m_statistics->setObjectName(QStringLiteral("statisticsButton"));
    m_statistics->setGeometry(16, 8, 96, 26);
    m_statistics->setCursor(Qt::PointingHandCursor);
    connect(m_statistics, &QPushButton::clicked, this,
            [this] { StatisticsWindow::openOver(m_bank, m_prompts, this); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addWidget(bar);

    // The dialog is centred over the parent only when one is given.
    if (parent)
        WindowPlacement::centreOver(this, parent, size());
}

void ResultWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filled once, a moment after the window has opened.
    if (!m_fillStarted) {
        m_fillStarted = true;
        // Enter or the space bar closes the result, as 关闭 does.
        m_close->setFocus(Qt::OtherFocusReason);
        // Timed with this window as context, so a window destroyed before the delay never runs
        // fill.
        QTimer::singleShot(m_fillDelayMs, this, &ResultWindow::fill);
    }
}

void ResultWindow::fill() {
    QStringList fragments;
    try {
        fragments = ScoreTable::fragments(ScoreTable::shownRows(m_bank));
    } catch (const BankError& e) {
        m_prompts.error(e.message());
    }
    m_page->loadHostPage();
    // The callback runs after the fragments are appended; PageTestCommand uses it to reveal the
    // practice page's answers.
    m_page->appendFragments(fragments, [this] {
        m_filled = true;
        if (m_onFilled)
            m_onFilled();
        emit pageFilled();
    });
}
