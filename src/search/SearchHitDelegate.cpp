/*
 * Paints each search hit from rich text laid out in a QTextDocument. paint lets the style draw the
 * item's background with no text and no selection, adds its own highlight and a left mark for the
 * selected row, then draws the document. sizeHint lays out the same HTML at the same width, so the
 * row height it reports fits what paint draws.
 */
#include "search/SearchHitDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr int kMargin = 4;
constexpr int kMarkWidth = 4;
const QColor kSelectedBackground(0xff, 0xf1, 0xc2);
const QColor kSelectedMark(0xf2, 0xb7, 0x05);

// The viewport's width rather than the row's is used so paint and sizeHint wrap alike; a 300-pixel
// viewport gives 292, and below 108 pixels the width stays at 100.
int textWidth(const QStyleOptionViewItem& option) {
    int width = option.rect.width();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    return qMax(100, width - 2 * kMargin);
}

void layOut(QTextDocument& document, const QStyleOptionViewItem& option, const QString& html) {
    document.setDefaultFont(option.font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(textWidth(option));
}
}  // namespace

void SearchHitDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Clearing the text keeps the style from drawing the plain display text under the rich text.
    item.text.clear();  // the background only; the text is drawn below
    // The selected hit is the one on the page: marked in the page's own outline colour,
    // as clearly when the window is not the active one.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The style's own selection colour would change with window focus; dropping the flag leaves
    // the fixed colours below as the only mark.
    item.state.setFlag(QStyle::State_Selected, false);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (selected) {
        painter->fillRect(option.rect, kSelectedBackground);
        painter->fillRect(QRect(option.rect.topLeft(), QSize(kMarkWidth, option.rect.height())),
                          kSelectedMark);
    }

    QTextDocument document;
    layOut(document, option, index.data(kRichTextRole).toString());
    painter->save();
    painter->translate(option.rect.topLeft() + QPoint(kMargin, kMargin));
    // Clipped to the row's height, so text taller than the hint is cut rather than drawn into the
    // next row.
    document.drawContents(painter, QRectF(0, 0, document.textWidth(), option.rect.height()));
    painter->restore();
}

QSize SearchHitDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QTextDocument document;
    layOut(document, option, index.data(kRichTextRole).toString());
    // Adds the margin on both sides, matching the translation in paint.
    return QSize(int(document.textWidth()) + 2 * kMargin,
                 int(document.size().height()) + 2 * kMargin);
}
