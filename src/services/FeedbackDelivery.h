#pragma once

#include "services/FeedbackReport.h"
#include "services/NetworkFailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class FeedbackSender;
class QTcpSocket;
class QTimer;

// Delivers one error report without holding up the program. The maker's server is first
// reached with a plain connection, which tells at once and precisely why it cannot be (no
// such host, refused, no network); then the report goes over the database connection on a
// worker thread. The whole ends by the deadline. A cancel, or the deadline, leaves the
// report unsent: a send still under way stores nothing once it has been given up.
class FeedbackDelivery : public QObject {
    Q_OBJECT
public:
    FeedbackDelivery(FeedbackSender& sender, QObject* parent = nullptr);
    ~FeedbackDelivery() override;

    // Sends to `server` ("host" or "host:port"; SQL Server's port 1433 by default).
    void start(const FeedbackReport& report, const QString& server);
    void cancel();
    bool isRunning() const { return m_job != nullptr; }
    void setDeadline(int ms) { m_deadlineMs = ms; }

signals:
    // `failure` says why in Chinese; empty when the report was stored or the send cancelled.
    void finished(bool sent, const QString& failure);

private:
    struct Job;
    void sendOnWorker();
    void end(bool sent, const QString& failure);

    FeedbackSender& m_sender;
    int m_deadlineMs = NetworkFailure::kDeadlineMs;
    std::shared_ptr<Job> m_job;             // the send under way
    QList<std::shared_ptr<Job>> m_running;  // its worker and those of sends given up
    QTcpSocket* m_probe = nullptr;
    QTimer* m_deadline;
};
