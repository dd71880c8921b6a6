#include "ui/FileChooser.h"

#include "ui/FileListModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

FileChooser::FileChooser(Mode mode, const QString& caption, const QString& path, QWidget* parent)
    : QFileDialog(parent, caption) {
    setObjectName(QStringLiteral("FileChooser"));
    // Set first: the dialog's own widgets exist only without the desktop's dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new FileListModel(this));
    setViewMode(QFileDialog::Detail);
    setNameFilter(QStringLiteral("所有文件 (*)"));
    if (mode == Mode::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The backup replaces a file of the same name without a question.
        setOption(QFileDialog::DontConfirmOverwrite);
        const QFileInfo proposed(path);
        setDirectory(proposed.absolutePath());
        selectFile(proposed.fileName());
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        setDirectory(path);
    }
    resize(kSize);
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({150, kSize.width() - 150});
    fitColumns();
    // The list is read on a thread of Qt's; its texts are known once a folder is read.
    if (auto* files = qobject_cast<QFileSystemModel*>(proxyModel()->sourceModel()))
        connect(files, &QFileSystemModel::directoryLoaded, this, &FileChooser::fitColumns);
}

QString FileChooser::chosen() const {
    const QStringList files = selectedFiles();
    return result() == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}

void FileChooser::fitColumns() {
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const QAbstractItemView* list = view;  // its widest text per column
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileListModel::Name, QHeaderView::Stretch);
    // The longest texts a size and a date can have, so that the columns fit before the
    // folder is read and do not jump after.
    const QFontMetrics metrics = view->fontMetrics();
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
                       2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
    const int longest[] = {
        0,
        metrics.horizontalAdvance(FileListModel::sizeText(1024LL * 1024 * 1024 - 1)),
        metrics.horizontalAdvance(FileListModel::folderText()),
        metrics.horizontalAdvance(
            FileListModel::dateText(QDateTime(QDate(2026, 12, 28), QTime(23, 58)))),
    };
    // Some room between a column's text and the next column's.
    const int room = 2 * metrics.averageCharWidth();
    for (int column : {FileListModel::Size, FileListModel::Type, FileListModel::Modified}) {
        const int width =
            room + std::max({header->sectionSizeHint(column), longest[column] + margin,
                             list->sizeHintForColumn(column)});
        if (header->sectionSize(column) < width)
            header->resizeSection(column, width);
    }
}
