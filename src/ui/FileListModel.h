#pragma once

#include <QIdentityProxyModel>

// The file list of the program's file dialogs, in Chinese whatever the system is set to. Qt's
// file system model writes sizes and dates in the system's locale (on many machines English
// or plain C), names a folder in words its Chinese translation lacks, and its translation
// calls the size column 体积; this list writes them as a Chinese file manager does.
class FileListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of Qt's file system model.
    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // How the list writes a size, a date, and the kind of an entry that is no plain file.
    static QString sizeText(qint64 bytes);
    static QString dateText(const QDateTime& modified);
    static QString folderText() { return QStringLiteral("文件夹"); }
};
