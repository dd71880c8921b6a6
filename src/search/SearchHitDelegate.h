#pragma once

#include <QStyledItemDelegate>

// Draws a search hit from the rich text its item keeps under kRichTextRole (chapter path and
// number above the stem, the matched text marked); the item's plain text stays its display
// text for screen readers and tests.
class SearchHitDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRichTextRole = Qt::UserRole + 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
