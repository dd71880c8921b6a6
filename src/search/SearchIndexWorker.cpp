#include "search/SearchIndexWorker.h"

#include "search/SearchIndex.h"
#include "search/SearchIndexError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>

namespace {
// How often the window hears of a build's progress: often enough for a moving bar, seldom
// enough not to flood its event loop.
constexpr int kProgressMs = 50;
}  // namespace

SearchIndexWorker::SearchIndexWorker(const QString& indexPath, QObject* parent)
    : QObject(parent), m_indexPath(indexPath), m_context(new QObject) {
    m_thread.setObjectName(QStringLiteral("searchIndex"));
    m_context->moveToThread(&m_thread);
    connect(this, &SearchIndexWorker::ready, this, [this](int job) {
        if (job == m_job)
            m_busy = false;
    });
    connect(this, &SearchIndexWorker::failed, this, [this](int job) {
        if (job == m_job)
            m_busy = false;
    });
}

SearchIndexWorker::~SearchIndexWorker() {
    // The job under way stops at its next step (a chapter, a few thousand rows).
    ++m_job;
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

int SearchIndexWorker::prepare(const QString& bankPath, bool rebuild) {
    const int job = ++m_job;
    m_busy = true;
    // The thread comes with the first search: most sessions never search.
    if (!m_thread.isRunning())
        m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(
        m_context, [this, job, bankPath, rebuild] { run(job, bankPath, rebuild); },
        Qt::QueuedConnection);
    return job;
}

void SearchIndexWorker::run(int job, const QString& bankPath, bool rebuild) {
    if (!wanted(job))
        return;  // a later request replaced this one before it began
    const auto stillWanted = [this, job] { return wanted(job); };
    SearchIndex index(bankPath, m_indexPath);
    try {
        if (!rebuild && index.check(stillWanted) == SearchIndex::State::Current) {
            if (wanted(job))
                emit ready(job, false);
            return;
        }
        if (!wanted(job))
            return;
        emit building(job);
        QElapsedTimer sinceReport;
        sinceReport.start();
        index.build(
            [&](int done, int total) {
                if (done == 0 || done == total || sinceReport.elapsed() >= kProgressMs) {
                    sinceReport.restart();
                    emit progress(job, done, total);
                }
            },
            stillWanted);
        if (wanted(job))
            emit ready(job, true);
    } catch (const SearchIndex::Abandoned&) {
        // A later request took over.
    } catch (const SearchIndexError& e) {
        if (wanted(job))
            emit failed(job, e.reason().isEmpty()
                                 ? QStringLiteral("搜索索引 %1 无法建立。请再次搜索。")
                                       .arg(QDir::toNativeSeparators(m_indexPath))
                                 : e.reason());
    } catch (const std::exception&) {
        // Out of memory or a fault no reason was found for: said as such, never in English.
        if (wanted(job))
            emit failed(job, QStringLiteral("搜索索引 %1 无法建立。请关闭其他程序后再次搜索。")
                                 .arg(QDir::toNativeSeparators(m_indexPath)));
    }
}
