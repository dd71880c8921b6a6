#include "search/SearchWindow.h"

#include "bank/BankError.h"
#include "search/SearchHitDelegate.h"
#include "search/SearchText.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kDataRole = Qt::UserRole;
constexpr int kWidth = 460;
// Where the page begins in the main window: the tree panel's width and the frame.
constexpr int kBesideTree = 260;
}  // namespace

SearchWindow::SearchWindow(const Bank& bank, const QString& indexPath, QWidget* owner)
    : QDialog(owner), m_index(bank, indexPath), m_engine(m_index) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(QStringLiteral("搜索试题"));
    setModal(false);
    resize(kWidth, 520);

    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("searchQuery"));
    m_query->setAccessibleName(QStringLiteral("查找内容"));
    m_query->setPlaceholderText(QStringLiteral("输入药名、体征或一句话"));
    m_query->setClearButtonEnabled(true);

    m_everything = new QRadioButton(QStringLiteral("题干、选项和解析"), this);
    m_stemsOnly = new QRadioButton(QStringLiteral("只搜题干"), this);
    m_everything->setChecked(true);
    auto* scope = new QButtonGroup(this);
    scope->addButton(m_everything);
    scope->addButton(m_stemsOnly);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("searchCount"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("searchHits"));
    m_list->setAccessibleName(QStringLiteral("搜索结果"));
    m_list->setItemDelegate(new SearchHitDelegate(m_list));
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAlternatingRowColors(true);
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);

    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(m_everything);
    scopeRow->addWidget(m_stemsOnly);
    scopeRow->addStretch(1);
    scopeRow->addWidget(m_count);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_query);
    layout->addLayout(scopeRow);
    layout->addWidget(m_list, 1);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &SearchWindow::search);
    connect(m_query, &QLineEdit::textEdited, m_pause, qOverload<>(&QTimer::start));
    connect(m_query, &QLineEdit::returnPressed, this, &SearchWindow::openFirstHit);
    connect(scope, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            search();
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openHit(m_list->row(item)); });
}

void SearchWindow::present() {
    if (!m_placed && parentWidget()) {
        // The first time beside the page rather than over it: over the chapter tree, reaching
        // out to the left of the main window where the screen has room, so that a hit opened
        // on the page stays in sight.
        m_placed = true;
        const QRect owner = parentWidget()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        const QRect room = screen ? screen->availableGeometry() : owner;
        const int x = qMax(room.left(), owner.left() + kBesideTree - kWidth);
        resize(kWidth, qMin(owner.height(), room.height()));
        move(x, qMax(room.top(), owner.top()));
    }
    show();
    raise();
    activateWindow();
    m_query->setFocus();
    m_query->selectAll();
    ensureIndex();
}

void SearchWindow::bankReplaced() {
    // A restored bank may differ from the old one in texts alone: built anew, not compared.
    m_index.close();
    QFile::remove(m_index.filePath());
    m_result = {};
    m_needle.clear();
    m_list->clear();
    m_count->clear();
    if (isVisible() && !m_query->text().isEmpty())
        search();
}

bool SearchWindow::ensureIndex() {
    if (m_index.isOpen() || m_index.openCurrent())
        return true;
    QProgressDialog progress(QStringLiteral("正在建立搜索索引，请稍候…"), QString(), 0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(300);
    try {
        m_index.rebuild([&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
        });
    } catch (const BankError&) {
        m_count->setText(QStringLiteral("无法建立搜索索引"));
        return false;
    }
    ++m_builds;
    return true;
}

void SearchWindow::search() {
    m_pause->stop();
    const QuestionSearch::Scope scope =
        m_stemsOnly->isChecked() ? QuestionSearch::Scope::Stems : QuestionSearch::Scope::Everything;
    m_needle = QuestionSearch::normalised(m_query->text());
    m_result = {};
    if (!m_needle.isEmpty() && ensureIndex()) {
        try {
            m_result = m_engine.find(m_needle, scope, kShownHits);
        } catch (const BankError&) {
            // An index damaged under the running program is built anew, once.
            m_index.close();
            QFile::remove(m_index.filePath());
            try {
                if (ensureIndex())
                    m_result = m_engine.find(m_needle, scope, kShownHits);
            } catch (const BankError&) {
                m_result = {};
            }
        }
    }
    showResult();
    emit searched();
}

void SearchWindow::showResult() {
    m_list->clear();
    if (m_needle.isEmpty()) {
        m_count->clear();
        return;
    }
    if (m_result.total == 0) {
        m_count->setText(QStringLiteral("没有找到相关试题"));
        return;
    }
    m_count->setText(
        m_result.total > m_result.hits.size()
            ? QStringLiteral("共 %1 条，显示前 %2 条").arg(m_result.total).arg(m_result.hits.size())
            : QStringLiteral("共 %1 条").arg(m_result.total));
    for (const QuestionSearch::Hit& hit : m_result.hits) {
        const QString heading = QStringLiteral("%1　第 %2 题").arg(hit.path, hit.number);
        QString html = QStringLiteral("<div style=\"color:#50616d\">") + heading.toHtmlEscaped() +
                       QStringLiteral("</div><div>") + SearchText::highlighted(hit.stem, m_needle) +
                       QStringLiteral("</div>");
        if (hit.place != QuestionSearch::Stem) {
            const QString where = hit.place == QuestionSearch::Options ? QStringLiteral("选项：")
                                                                       : QStringLiteral("解析：");
            html += QStringLiteral("<div style=\"color:#50616d\">") + where +
                    SearchText::excerpt(hit.matched, m_needle) + QStringLiteral("</div>");
        }
        auto* item = new QListWidgetItem(heading + QLatin1Char('\n') + hit.stem, m_list);
        item->setData(SearchHitDelegate::kRichTextRole, html);
        item->setData(kDataRole, hit.questionId);
    }
}

void SearchWindow::openFirstHit() {
    if (m_pause->isActive() || QuestionSearch::normalised(m_query->text()) != m_needle)
        search();
    openHit(0);
}

void SearchWindow::openHit(int row) {
    if (row < 0 || row >= m_result.hits.size())
        return;
    const QuestionSearch::Hit& hit = m_result.hits.at(row);
    emit openRequested(hit.chapterId, hit.questionId);
}
