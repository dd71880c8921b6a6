#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// Whether a newer version has been published: the release date on the maker's update
// server (last downloaded into tmp.ini) against the installed one (predate.ini).
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(const QString& server, const QString& subjectKey, QObject* parent = nullptr);

    // "http://" + server + "/dededer/" + subject key + "/Predate.ini", built once.
    QUrl url() const { return m_url; }

    // Section "File1", key "Date" of an INI file (names compared without regard to case);
    // `fallback` when the file, the section or the key is missing.
    static QString readDate(const QString& iniPath, const QString& fallback);
    // Dates compare as text, byte by byte: "2011-9-30" is later than "2011-10-01".
    static bool isNewer(const QString& published, const QString& installed);
    // The comparison on the files of the program folder, missing dates counting as today.
    static bool updateNeeded(const QDate& today);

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
