/*
 * Builds the release-date address once, downloads it into tmp.ini in the data folder, and compares
 * the date read from tmp.ini with the one in the installed predate.ini. `download` runs one
 * request at a time under a single-shot deadline timer; its finished handler sorts the outcome
 * (cancel, deadline, HTTP status, network error) into `m_failure`, writes the body only when none
 * applies, and emits `downloaded`. `readDate`, `isNewer` and `verdict` are static and read only
 * files, so they work whether or not a download has run.
 */
#include "services/UpdateCheck.h"

#include "core/DataFolder.h"
#include "core/ProgramFolder.h"
#include "services/NetworkFailure.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

UpdateCheck::UpdateCheck(const QString& server, const QString& subjectKey, QObject* parent)
    : QObject(parent),
      m_url(QStringLiteral("http://") + server + QStringLiteral("/dededer/") + subjectKey +
            QStringLiteral("/Predate.ini")),
      m_network(new QNetworkAccessManager(this)),
      m_deadline(new QTimer(this)) {
    m_deadline->setSingleShot(true);
    // When the deadline fires after the reply has finished, `m_reply` is already null and nothing
    // happens.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // A transfer time-out alone does not cover a name lookup that hangs.
        if (!m_reply)
            return;
        // The flag is set before the abort, so that the finished handler reports the time-out
        // rather than the abort's own error.
        m_timedOut = true;
        m_reply->abort();
    });
}

std::optional<QString> UpdateCheck::readDate(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inSection = false;
    // Trimming also removes the '\r' of CRLF line ends.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A header for any other section turns `inSection` off, so a Date key after it is ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2)
                            .trimmed()
                            .compare(QLatin1String("File1"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // `equals <= 0` skips lines with no '=' and lines that begin with one.
        if (!inSection || equals <= 0 ||
            line.left(equals).trimmed().compare(QLatin1String("Date"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // The first Date key of File1 decides: when it is empty, nothing is returned, even if
        // another Date key follows.
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

bool UpdateCheck::isNewer(const QString& published, const QString& installed) {
    return published.toUtf8() > installed.toUtf8();
}

UpdateCheck::Verdict UpdateCheck::verdict(const QDate& today) {
    const std::optional<QString> published = readDate(DataFolder::path(QStringLiteral("tmp.ini")));
    if (!published)
        return Verdict::NoPublishedDate;
    // Without an installed date, today's date as yyyy-MM-dd is compared instead.
    const QString installed = readDate(ProgramFolder::path(QStringLiteral("predate.ini")))
                                  .value_or(today.toString(QStringLiteral("yyyy-MM-dd")));
    return isNewer(*published, installed) ? Verdict::Newer : Verdict::Current;
}

void UpdateCheck::download(int deadlineMs) {
    // A second call while a request runs keeps the first request and its deadline; the caller's
    // `deadlineMs` is ignored.
    if (m_reply)
        return;
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // A redirect is an answer of another server: it counts as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The transfer time-out covers only a stalled transfer; `m_deadline` bounds the whole request.
    request.setTransferTimeout(deadlineMs);
    m_timedOut = false;
    m_cancelled = false;
    m_failure.clear();
    // The failure state is reset before the request starts, so a reason left over from the
    // previous download never survives.
    m_reply = m_network->get(request);
    m_deadline->start(deadlineMs);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, deadlineMs] {
        m_deadline->stop();
        // Cleared before any signal goes out, so a `downloaded` handler sees `isDownloading()`
        // false and may start a new download.
        m_reply = nullptr;
        // The reply is deleted later because this handler runs inside the reply's own signal.
        reply->deleteLater();
        const QString server = m_url.authority();
        // The status is 0 when no HTTP answer arrived at all.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A cancel is checked first and leaves `m_failure` empty, as the reset before the request
        // left it.
        if (m_cancelled) {
            emit downloaded(false);
            return;
        }
        if (m_timedOut) {
            m_failure = NetworkFailure::timedOut(server, deadlineMs);
        } else if (status != 0 && status != 200) {
            m_failure = QStringLiteral("服务器 %1 没有提供版本信息（HTTP 状态 %2）。")
                            .arg(server)
                            .arg(status);
        } else if (reply->error() != QNetworkReply::NoError) {
            qWarning("update check: %s", qPrintable(reply->errorString()));
            m_failure = NetworkFailure::of(reply->error(), server);
        }
        if (!m_failure.isEmpty()) {
            emit downloaded(false);
            return;
        }
        // Written whole or not at all: a failed write keeps the previous tmp.ini.
        const QString path = DataFolder::path(QStringLiteral("tmp.ini"));
        // `QSaveFile` replaces tmp.ini only on `commit()`, so a failed open, write or commit
        // leaves the previous file.
        QSaveFile file(path);
        const bool ok =
            file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) >= 0 && file.commit();
        if (!ok)
            m_failure = QStringLiteral("无法写入文件 %1，请检查该文件夹是否可写、磁盘是否已满。")
                            .arg(QDir::toNativeSeparators(path));
        emit downloaded(ok);
    });
}

void UpdateCheck::cancel() {
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}
