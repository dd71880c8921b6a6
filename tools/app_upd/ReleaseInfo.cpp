/*
 * Reads the installed and the published release dates from predate.ini and tmp.ini in one folder,
 * and decides whether the published one is later. Each file is first found without regard to
 * letter case, then scanned by a small INI reader for Date under [File1]. newerPublished turns
 * both texts into dates only when it is called.
 */
#include "ReleaseInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("File1");
const QString kKey = QStringLiteral("Date");

// A missing file, section or key and an empty value all give the same empty string.
QString dateIn(const QString& folder, const QString& fileName) {
    const QString path = ReleaseInfo::findIgnoringCase(folder, fileName);
    return path.isEmpty() ? QString() : ReleaseInfo::iniValue(path, kSection, kKey);
}
}  // namespace

ReleaseInfo ReleaseInfo::read(const QString& folder) {
    ReleaseInfo info;
    info.m_installed = dateIn(folder, QStringLiteral("predate.ini"));
    info.m_published = dateIn(folder, QStringLiteral("tmp.ini"));
    return info;
}

// The exact spelling wins. Failing that, the first listed file, hidden ones included, whose name
// matches in any case is used.
QString ReleaseInfo::findIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString ReleaseInfo::iniValue(const QString& path, const QString& section, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The files may come from a system that writes CRLF and a byte-order mark.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    bool inSection = false;
    // Splitting on '\n' alone leaves a '\r' at the end of CRLF lines, which trimmed() then
    // removes.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // Every header resets the flag, so keys under a later section are ignored.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        // The first matching key in the section wins; a repeated key is never reached.
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // Quotes come off only as a pair at both ends, so "2011\"10" stays as it is.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QDate ReleaseInfo::parseDate(const QString& text) {
    QString normalized = text.trimmed();
    // "2026/12/1" and "2026.12.1" both become "2026-12-1" before parsing.
    normalized.replace(QLatin1Char('/'), QLatin1Char('-'));
    normalized.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QDate::fromString(normalized, QStringLiteral("yyyy-M-d"));
}

bool ReleaseInfo::newerPublished() const {
    const QDate installed = parseDate(m_installed);
    const QDate published = parseDate(m_published);
    // A missing or unparsable date on either side gives false, and so do equal dates.
    return installed.isValid() && published.isValid() && published > installed;
}
