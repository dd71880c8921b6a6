/*
 * A non-modal dialog in which the candidate types a query and sees matching questions; opening one
 * asks the main window to show it. Each edit restarts a pause timer that calls search(). search()
 * queries m_engine only while the index state is Ready; otherwise prepareIndex() hands a job to
 * SearchIndexWorker and waits. The worker's signals carry a job number, and the handlers act only
 * on m_job, the latest job, so a replaced request is ignored. onIndexReady opens the index
 * read-only and runs any search that was left waiting.
 */
#include "search/SearchWindow.h"

#include "bank/Bank.h"
#include "search/SearchHitDelegate.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexError.h"
#include "search/SearchIndexWorker.h"
#include "search/SearchText.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kDataRole = Qt::UserRole;
constexpr int kWidth = 460;
// Narrower than this the scope buttons no longer fit.
constexpr int kMinWidth = 250;
// Where the page begins in the main window: the tree panel's width and the frame.
constexpr int kBesideTree = 260;
// The window manager's frame around the window, until it is known.
constexpr int kAssumedFrame = 12;
}  // namespace

SearchWindow::SearchWindow(const Bank& bank, const QString& indexPath, QWidget* owner)
    : QDialog(owner),
      m_bank(bank),
      m_indexPath(indexPath),
      m_worker(new SearchIndexWorker(indexPath, this)),
      m_engine(m_database) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(QStringLiteral("搜索试题"));
    // The dialog stays non-modal so that the main window can still show an opened question while
    // the dialog stays open.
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

    // Where the index stands while it is checked or built, or why it could not be built.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("searchProgress"));
    m_progress->setAccessibleName(QStringLiteral("建立索引的进度"));
    m_progress->hide();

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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_query);
    layout->addLayout(scopeRow);
    layout->addWidget(m_count);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &SearchWindow::search);
    // textEdited fires only for the candidate's own edits. Each one restarts the single-shot
    // timer, so the search runs one pause after the last key, and an Enter left waiting no longer
    // opens a hit for text that has changed since.
    connect(m_query, &QLineEdit::textEdited, this, [this] {
        m_openWhenReady = false;
        m_pause->start();
    });
    connect(m_query, &QLineEdit::returnPressed, this, &SearchWindow::openFirstHit);
    // buttonToggled fires for the button turned off as well as the one turned on; acting only on
    // the latter gives one search per change of scope.
    connect(scope, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            search();
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openHit(m_list->row(item)); });

    // These signals come from the worker's thread, so they reach the handlers queued, on this
    // window's thread.
    connect(m_worker, &SearchIndexWorker::building, this, &SearchWindow::onIndexBuilding);
    connect(m_worker, &SearchIndexWorker::progress, this, &SearchWindow::onIndexProgress);
    connect(m_worker, &SearchIndexWorker::ready, this, &SearchWindow::onIndexReady);
    connect(m_worker, &SearchIndexWorker::failed, this, &SearchWindow::onIndexFailed);
}

QRect SearchWindow::ownerPage() const {
    const QRect owner = parentWidget()->frameGeometry();
    // The page is the main window less the tree panel at its left: the part the dialog must not
    // cover.
    return owner.adjusted(kBesideTree, 0, 0, 0);
}

void SearchWindow::placeBesideOwner() {
    // Never over the page, where the opened hit is shown: beside the main window where the
    // screen has room for at least a narrow window, left first, then right; otherwise over
    // the chapter tree, as wide as the tree leaves room for.
    const QRect owner = parentWidget()->frameGeometry();
    const QScreen* screen = parentWidget()->screen();
    const QRect room = screen ? screen->availableGeometry() : owner;
    // Once the window is shown, the frame width is measured; before that it is assumed.
    const int frame = isVisible() ? frameGeometry().width() - width() : kAssumedFrame;
    const int height = qMin(owner.height(), room.height() - kAssumedFrame * 3);
    // Example: a screen starting at 0, the main window's left at 300 and a frame of 12 give 288 of
    // room; that is at least 250, so the width is 288 and x is 0.
    const int leftRoom = owner.left() - room.left() - frame;
    const int rightRoom = room.right() - owner.right() - frame;
    int width = kWidth;
    int x = 0;
    if (leftRoom >= kMinWidth) {
        width = qMin(kWidth, leftRoom);
        x = owner.left() - width - frame;
    } else if (rightRoom >= kMinWidth) {
        width = qMin(kWidth, rightRoom);
        x = owner.right() + 1;
    } else {
        // Example: with the main window and the screen both at 0 and a frame of 12, the room is
        // 248, which is raised to 250, and x is max(0, -2), which is 0.
        const int pageLeft = owner.left() + kBesideTree;
        width = qBound(kMinWidth, pageLeft - room.left() - frame, kWidth);
        x = qMax(room.left(), pageLeft - width - frame);
    }
    resize(width, height);
    // The top is aligned with the main window but kept on the screen.
    move(x, qBound(room.top(), owner.top(), room.bottom() - height));
}

void SearchWindow::present() {
    // Placed the first time; afterwards where the candidate put it, unless the main window
    // has moved under it so that it covers the page.
    if (parentWidget() && (!m_placed || frameGeometry().intersects(ownerPage()))) {
        m_placed = true;
        placeBesideOwner();
    }
    show();
    raise();
    activateWindow();
    m_query->setFocus();
    m_query->selectAll();
    // The check starts as the window opens, so the index is often ready before the first word is
    // typed.
    if (m_state == IndexState::Unchecked || m_state == IndexState::Failed)
        prepareIndex();
}

void SearchWindow::bankReplaced() {
    m_result = {};
    m_needle.clear();
    m_list->clear();
    m_count->clear();
    // Not yet checked this session: the first search checks it against the new bank anyway.
    if (m_state != IndexState::Unchecked)
        prepareIndex();
}

void SearchWindow::prepareIndex(bool rebuild) {
    // The window lets go of the index before the worker may remove and replace the file.
    m_database.close();
    m_state = IndexState::Preparing;
    // Signals for any earlier job number are dropped by the job checks in the handlers below.
    m_job = m_worker->prepare(m_bank.filePath(), rebuild);
    showStatus(QStringLiteral("正在检查索引…"), true);
}

void SearchWindow::onIndexBuilding(int job) {
    if (job != m_job)
        return;
    // The bar shows as busy until the first progress report gives a total.
    m_progress->setRange(0, 0);
    showStatus(QStringLiteral("正在建立索引…"), true);
}

void SearchWindow::onIndexProgress(int job, int done, int total) {
    // A total of zero or less leaves the bar busy.
    if (job != m_job || total <= 0)
        return;
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

void SearchWindow::onIndexReady(int job, bool built) {
    if (job != m_job)
        return;
    try {
        m_database.open(SearchIndex(m_bank.filePath(), m_indexPath).realPath(),
                        SearchDatabase::Access::Read);
    } catch (const SearchIndexError&) {
        // Taken away between the check and now: built again, but not without end.
        if (built)
            onIndexFailed(job, unreadable());
        else
            prepareIndex(true);
        return;
    }
    m_state = IndexState::Ready;
    if (built)
        ++m_builds;
    showStatus(QString(), false);
    // While the pause timer is still running, it will search by itself. A waiting Enter opens the
    // first hit only after this search.
    if (!m_pause->isActive() && !QuestionSearch::normalised(m_query->text()).isEmpty()) {
        search();
        if (m_openWhenReady)
            openHit(0);
    }
    m_openWhenReady = false;
}

void SearchWindow::onIndexFailed(int job, const QString& reason) {
    if (job != m_job)
        return;
    // Told once, here; the next search tries again.
    m_state = IndexState::Failed;
    m_openWhenReady = false;
    m_result = {};
    m_list->clear();
    m_count->clear();
    showStatus(QStringLiteral("无法建立搜索索引\n") + reason, false);
}

QString SearchWindow::unreadable() const {
    return QStringLiteral("搜索索引 %1 无法读取。请再次搜索。")
        .arg(QDir::toNativeSeparators(m_indexPath));
}

void SearchWindow::showStatus(const QString& text, bool progress) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    m_progress->setVisible(progress);
    // A range left over from an earlier build is turned back into a busy bar.
    if (progress && m_progress->maximum() > 0)
        m_progress->setRange(0, 0);  // busy until the build says how far it is
}

void SearchWindow::search() {
    // Stopping the timer keeps a search forced by Enter or a scope change from being repeated when
    // the pause ends.
    m_pause->stop();
    const QuestionSearch::Scope scope =
        m_stemsOnly->isChecked() ? QuestionSearch::Scope::Stems : QuestionSearch::Scope::Everything;
    m_needle = QuestionSearch::normalised(m_query->text());
    m_result = {};
    if (!m_needle.isEmpty() && m_state != IndexState::Ready) {
        // Answered once the index is ready; a failed build is tried again now.
        if (m_state != IndexState::Preparing)
            prepareIndex();
        m_list->clear();
        m_count->clear();
        return;
    }
    if (!m_needle.isEmpty()) {
        try {
            m_result = m_engine.find(m_needle, scope, kShownHits);
            // A successful search resets the flag, so a later fault again earns one rebuild.
            m_rebuiltAfterFault = false;
        } catch (const SearchIndexError&) {
            // An index damaged under the running program is built anew, once; the search
            // runs again when it is ready.
            if (!m_rebuiltAfterFault) {
                m_rebuiltAfterFault = true;
                prepareIndex(true);
                m_list->clear();
                m_count->clear();
                return;
            }
            // A fault straight after the rebuild ends in failure. The flag is reset, and the state
            // is now Failed, so the next search starts an ordinary check.
            m_rebuiltAfterFault = false;
            m_database.close();
            onIndexFailed(m_job, unreadable());
            return;
        }
    }
    // An empty query falls through to here and clears the list.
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
    // Example: 1200 matches with 200 hits returned read "共 1200 条，显示前 200 条".
    m_count->setText(
        m_result.total > m_result.hits.size()
            ? QStringLiteral("共 %1 条，显示前 %2 条").arg(m_result.total).arg(m_result.hits.size())
            : QStringLiteral("共 %1 条").arg(m_result.total));
    for (const QuestionSearch::Hit& hit : m_result.hits) {
        const QString heading = QStringLiteral("%1　第 %2 题").arg(hit.path, hit.number);
        QString html = QStringLiteral("<div style=\"color:#50616d\">") + heading.toHtmlEscaped() +
                       QStringLiteral("</div><div>") + SearchText::highlighted(hit.stem, m_needle) +
                       QStringLiteral("</div>");
        // For a hit outside the stem, a line shows which part matched, with an excerpt of the
        // matching value.
        if (hit.place != QuestionSearch::Stem) {
            const QString where = hit.place == QuestionSearch::Options ? QStringLiteral("选项：")
                                                                       : QStringLiteral("解析：");
            html += QStringLiteral("<div style=\"color:#50616d\">") + where +
                    SearchText::excerpt(hit.matched, m_needle) + QStringLiteral("</div>");
        }
        // The item's own text is the heading and the stem without markup; the marked-up form is
        // stored under the delegate's role, and the question id under kDataRole.
        auto* item = new QListWidgetItem(heading + QLatin1Char('\n') + hit.stem, m_list);
        item->setData(SearchHitDelegate::kRichTextRole, html);
        item->setData(kDataRole, hit.questionId);
    }
}

void SearchWindow::openFirstHit() {
    // Searching first when a pause is waiting or the text has changed makes Enter open a hit for
    // what is typed now.
    if (m_pause->isActive() || QuestionSearch::normalised(m_query->text()) != m_needle)
        search();
    if (m_state == IndexState::Ready)
        openHit(0);
    else
        m_openWhenReady = true;
}

void SearchWindow::openHit(int row) {
    // Rows out of range, including row 0 of an empty result, are ignored.
    if (row < 0 || row >= m_result.hits.size())
        return;
    const QuestionSearch::Hit& hit = m_result.hits.at(row);
    // The hit on display is the selected one, whichever way it was opened.
    m_list->setCurrentRow(row);
    emit openRequested(hit.chapterId, hit.questionId);
}
