#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>

// Checks and builds the search index on a thread of its own, so that the window goes on
// painting and answering while a large bank is read (a bank of 100,000 questions takes
// seconds). Each request is a job with a number; a new request abandons the job under way
// (a replaced bank must not get the old bank's index), which stops at its next step and says
// nothing more. A signal sent just before may still be on its way: receivers compare the job.
class SearchIndexWorker : public QObject {
    Q_OBJECT
public:
    explicit SearchIndexWorker(const QString& indexPath, QObject* parent = nullptr);
    ~SearchIndexWorker() override;

    // Checks the index against the bank at `bankPath` and builds it when it does not answer
    // for it (or always, with `rebuild`). Returns the job's number.
    int prepare(const QString& bankPath, bool rebuild = false);
    // Whether a job is asked for or under way.
    bool busy() const { return m_busy; }

signals:
    // The job found the index stale, damaged or missing and is building it.
    void building(int job);
    void progress(int job, int done, int total);
    // The index answers for the bank; `built` when this job built it.
    void ready(int job, bool built);
    // The index could not be built: `reason` tells the candidate why and what to do.
    void failed(int job, const QString& reason);

private:
    void run(int job, const QString& bankPath, bool rebuild);
    bool wanted(int job) const { return m_job.load() == job; }

    QString m_indexPath;
    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread: the jobs run in its event loop
    std::atomic<int> m_job{0};
    bool m_busy = false;
};
