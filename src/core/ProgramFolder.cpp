/*
 * Resolves paths relative to the program folder, matching each path component against the disk
 * without regard to letter case. root() returns the override kept in a function-local static, or
 * the executable's directory while that override is empty. resolve() walks the components with a
 * QDir and swaps in the spelling found on disk. Once one component is missing, it keeps that
 * component and all later ones as written.
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// An empty value means no override, so setRoot with an empty string restores the executable's
// directory.
QString& overriddenRoot() {
    static QString folder;
    return folder;
}

// The entry of `dir` whose name equals `name` ignoring case, preferring an exact match.
QString findEntry(const QDir& dir, const QString& name) {
    // An exact match is tried first, so it wins over a sibling that differs only in case.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // Hidden and system entries are listed too, so they can be matched as well; of several
    // case-insensitive matches, the first in list order is used.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}
}  // namespace

QString ProgramFolder::root() {
    if (!overriddenRoot().isEmpty())
        return overriddenRoot();
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setRoot(const QString& folder) {
    overriddenRoot() = folder;
}

QString ProgramFolder::path(const QString& relative) {
    return resolve(root(), relative);
}

QString ProgramFolder::resolve(const QString& folder, const QString& relative) {
    QString normalized = relative;
    // Backslashes become separators, and empty parts are skipped: "\Data\\med.mdb" gives "Data"
    // and "med.mdb".
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QDir dir(folder);
    QString result = QDir::cleanPath(folder);
    bool exists = dir.exists();
    for (const QString& part : parts) {
        QString name = part;
        // "." and ".." are not looked up; dir.cd follows them.
        if (exists && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString found = findEntry(dir, part);
            if (found.isEmpty())
                exists = false;
            else
                name = found;
        }
        result += QLatin1Char('/') + name;
        // When cd fails, exists stays false for the rest of the walk.
        if (exists)
            exists = dir.cd(name);
    }
    return QDir::cleanPath(result);
}
