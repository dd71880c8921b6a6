#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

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
    // failure (no connection, an error status, a redirect, the time-out, an unwritable
    // file) emits downloaded(false) and leaves tmp.ini as it was.
    void download(int timeoutMs = 10000);

signals:
    void downloaded(bool ok);

private:
    QUrl m_url;
    QNetworkAccessManager* m_network;
};
