#pragma once

#include <QDate>
#include <QString>

// The installed release and the one last published, as the main program left them beside
// the updater: predate.ini (installed) and tmp.ini (downloaded from the update server),
// each with the release date under [File1] Date=.
class ReleaseInfo {
public:
    // Reads both files from `folder`; a missing file or key leaves that date empty.
    static ReleaseInfo read(const QString& folder);

    // The entry of `folder` named `name` in any letter case ("TMP.INI" for "tmp.ini"),
    // preferring the exact spelling; empty when there is none.
    static QString findIgnoringCase(const QString& folder, const QString& name);
    // The value of `key` in `section` of an INI file, both names compared without regard
    // to case; empty when the file, the section or the key is missing.
    static QString iniValue(const QString& path, const QString& section, const QString& key);
    // "2026-12-01", "2026/12/1" or "2026.12.01"; invalid for anything else.
    static QDate parseDate(const QString& text);

    QString installedDate() const { return m_installed; }
    QString publishedDate() const { return m_published; }
    // Whether both dates are readable and the published release is the later one.
    bool newerPublished() const;

private:
    QString m_installed;
    QString m_published;
};
