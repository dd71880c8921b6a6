/*
 * Rewrites the display texts of Qt's file system model in Chinese. data() answers only the display
 * role of the size, type and date columns itself and hands every other role, and the whole name
 * column, to the source model. headerData() renames only the size column. The static text helpers
 * are public so that the dialog can measure the same texts when it sizes its columns.
 */
#include "ui/FileListModel.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QHash>
#include <QLocale>

namespace {
QLocale chinese() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

// The kinds Qt's model gives in English for what is no plain file (a plain file's kind comes
// from the file type database, in the program's language).
QString kindInChinese(const QString& kind) {
    static const QHash<QString, QString> words = {
        {QStringLiteral("Folder"), FileListModel::folderText()},
        {QStringLiteral("Directory"), FileListModel::folderText()},
        {QStringLiteral("File Folder"), FileListModel::folderText()},
        {QStringLiteral("Drive"), QStringLiteral("驱动器")},
        {QStringLiteral("Alias"), QStringLiteral("快捷方式")},
        {QStringLiteral("Shortcut"), QStringLiteral("快捷方式")},
        {QStringLiteral("Unknown"), QStringLiteral("未知")},
    };
    // A kind missing from the table is shown as it stands.
    return words.value(kind, kind);
}
}  // namespace

QString FileListModel::sizeText(qint64 bytes) {
    return chinese().formattedDataSize(bytes);
}

QString FileListModel::dateText(const QDateTime& modified) {
    // An invalid time gives an empty cell.
    return modified.isValid() ? chinese().toString(modified, QLocale::ShortFormat) : QString();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // When the source is no QFileSystemModel, the proxy passes everything through unchanged.
    if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == Name)
        return QIdentityProxyModel::data(index, role);
    // The file model's queries take its own indices, not the proxy's.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
        case Size:
            // A folder shows no size, as in Qt's own list.
            return files->isDir(source) ? QString() : sizeText(files->size(source));
        case Type:
            // Folders are checked first, so every folder reads 文件夹 whatever kind the model names.
            return files->isDir(source) ? folderText() : kindInChinese(files->type(source));
        case Modified:
            return dateText(files->lastModified(source));
        default:
            return QIdentityProxyModel::data(index, role);
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Size)
        return QStringLiteral("大小");
    return QIdentityProxyModel::headerData(section, orientation, role);
}
