#pragma once

#include "services/FeedbackReport.h"

#include <QSqlDatabase>
#include <QString>
#include <atomic>

// Sends error reports to the maker's feedback table on SQL Server. A send blocks until the
// server answers or the driver's time-outs expire, so the program runs it on a worker
// thread (FeedbackDelivery).
class FeedbackSender {
public:
    virtual ~FeedbackSender() = default;
    // True when the report was stored; `error` says why not. Once `cancelled` is set the
    // report is no longer stored: the candidate stopped waiting for it.
    virtual bool send(const FeedbackReport& report, QString* error,
                      const std::atomic<bool>& cancelled) = 0;

    // The statement, with the values bound in column order so that quotes and line breaks
    // in the stem or the remark are stored as typed.
    static QString insertStatement();
    // Runs the insert on an open connection; false with the driver's message on failure.
    static bool insert(QSqlDatabase& database, const FeedbackReport& report, QString* error);
};

// The real sender: the QODBC driver of Qt SQL with the FreeTDS ODBC driver.
class OdbcFeedbackSender : public FeedbackSender {
public:
    // The connection items of the feedback account, kept together in one place.
    struct ConnectionItems {
        QString provider = QStringLiteral("SQLOLEDB.1");
        QString password = QStringLiteral("qmrvtlpdhzkwe482");
        bool persistSecurityInfo = false;
        QString userId = QStringLiteral("sa");
        QString catalog = QStringLiteral("zuzuzed");
        QString dataSource;  // "host" or "host:port"
    };
    static constexpr int kTimeoutSeconds = 10;

    explicit OdbcFeedbackSender(const QString& dataSource);
    ~OdbcFeedbackSender() override;

    const ConnectionItems& items() const { return m_items; }
    // The items as the FreeTDS ODBC driver takes them.
    static QString connectionString(const ConnectionItems& items);
    // Driver options: login and command time-outs.
    static QString connectOptions();

    bool send(const FeedbackReport& report, QString* error,
              const std::atomic<bool>& cancelled) override;

private:
    ConnectionItems m_items;
    QString m_connectionName;
};
