#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Whether a newer version has been published: the release date on the maker's update
// server (last downloaded into tmp.ini) against the installed one (predate.ini).
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(const QString& server, const QString& subjectKey, QObject* parent = nullptr);

    // "http://" + server + "/dededer/" + subject key + "/Predate.ini", built once.
    QUrl url() const { return m_url; }

    // What the files of the program folder say about the published release.
    enum class Verdict {
        NoPublishedDate,  // tmp.ini is missing or holds no date: nothing is known
        Current,
        Newer,
    };

    // Section "File1", key "Date" of an INI file, read as the desktop's INI reader does:
    // names compared without regard to case, blanks and one pair of surrounding quotes
    // dropped. Nothing when the file, the section or the key is missing or the value empty.
    static std::optional<QString> readDate(const QString& iniPath);
    // Dates compare as text, byte by byte: "2011-9-30" is later than "2011-10-01".
    static bool isNewer(const QString& published, const QString& installed);
    // The published date of tmp.ini against the installed one of predate.ini (today when
    // the installed copy names none). An update is offered only for a date really read
    // from the server: an error page or a missing file says nothing about new versions.
    static Verdict verdict(const QDate& today);

    // Downloads the published date into tmp.ini; emits downloaded(true) on success. Any
    // failure (no connection, an error status, a redirect, the deadline, an unwritable
    // file) emits downloaded(false), says why in failureReason() and leaves tmp.ini as it
    // was. The whole download, name lookup included, ends by the deadline. A download
    // asked for while one runs joins it.
    void download(int deadlineMs = 10000);
    bool isDownloading() const { return m_reply != nullptr; }
    // Stops the download under way: downloaded(false) with no reason.
    void cancel();
    // Why the last download failed, in Chinese; empty after a success or a cancel.
    QString failureReason() const { return m_failure; }

signals:
    void downloaded(bool ok);

private:
    void finish(QNetworkReply* reply);

    QUrl m_url;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline;
    bool m_timedOut = false;
    bool m_cancelled = false;
    QString m_failure;
};
