#include "services/FeedbackDelivery.h"

#include "services/FeedbackSender.h"

#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <utility>

struct FeedbackDelivery::Job {
    FeedbackReport report;
    QString server;
    std::atomic<bool> cancelled{false};
    QThread* worker = nullptr;
    bool sent = false;
    QString error;
};

namespace {
constexpr quint16 kSqlServerPort = 1433;
}

FeedbackDelivery::FeedbackDelivery(FeedbackSender& sender, QObject* parent)
    : QObject(parent), m_sender(sender), m_deadline(new QTimer(this)) {
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_job)
            end(false, NetworkFailure::timedOut(m_job->server, m_deadlineMs));
    });
}

FeedbackDelivery::~FeedbackDelivery() {
    // A worker still in the driver finishes on its own; it stores nothing any more, and the
    // program does not end before it has (the driver's own time-outs bound the wait).
    for (const std::shared_ptr<Job>& job : std::as_const(m_running)) {
        job->cancelled = true;
        job->worker->wait();
    }
}

void FeedbackDelivery::start(const FeedbackReport& report, const QString& server) {
    if (m_job)
        return;
    m_job = std::make_shared<Job>();
    m_job->report = report;
    m_job->server = server;
    m_deadline->start(m_deadlineMs);

    QString host = server;
    quint16 port = kSqlServerPort;
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const uint value = host.mid(colon + 1).toUInt(&ok);
        if (ok && value > 0 && value < 65536) {
            port = quint16(value);
            host = host.left(colon);
        }
    }
    m_probe = new QTcpSocket(this);
    connect(m_probe, &QTcpSocket::connected, this, [this] {
        m_probe->abort();
        m_probe->deleteLater();
        m_probe = nullptr;
        sendOnWorker();
    });
    connect(m_probe, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!m_job || !m_probe)
            return;
        qWarning("feedback: %s", qPrintable(m_probe->errorString()));
        end(false, NetworkFailure::of(error, m_job->server));
    });
    m_probe->connectToHost(host, port);
}

void FeedbackDelivery::sendOnWorker() {
    const std::shared_ptr<Job> job = m_job;
    FeedbackSender& sender = m_sender;
    job->worker = QThread::create(
        [job, &sender] { job->sent = sender.send(job->report, &job->error, job->cancelled); });
    m_running.append(job);
    connect(job->worker, &QThread::finished, this, [this, job] {
        m_running.removeOne(job);
        if (job != m_job)
            return;  // given up already
        if (job->sent) {
            end(true, QString());
            return;
        }
        qWarning("feedback: %s", qPrintable(job->error));
        end(false, QStringLiteral("服务器 %1 没有接受这份反馈，请稍后再试。").arg(job->server));
    });
    // After the handler above, which still counts the worker among the running ones.
    connect(job->worker, &QThread::finished, job->worker, &QObject::deleteLater);
    job->worker->start();
}

void FeedbackDelivery::cancel() {
    if (m_job)
        end(false, QString());
}

void FeedbackDelivery::end(bool sent, const QString& failure) {
    m_deadline->stop();
    if (QTcpSocket* probe = std::exchange(m_probe, nullptr)) {
        // Stopped unheard: an error it reports on the way out belongs to no send any more.
        probe->disconnect(this);
        probe->abort();
        probe->deleteLater();
    }
    if (m_job)
        m_job->cancelled = true;  // a worker still running stores nothing now
    m_job.reset();
    emit finished(sent, failure);
}
