/*
 * Paints the window's background bands, the banner, the logo and the desktop icon as `QImage`s.
 * Each picture gets a canvas from `Theme::canvas` at the requested scale. Opaque pictures are
 * filled white first and transparent ones cleared. `drawEmblem` is shared by the banner, logo and
 * icon, and `drawShadowedText` gives banner and logo text the same one-pixel drop shadow. All
 * coordinates are program pixels; the scale lives in the canvas.
 */
#include "backgrounds.h"

#include "theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Shared by the banner and the logo so both show the same name.
const QString productName = QStringLiteral("明途题苑");

// RGB32 has no alpha, so the white fill decides what any pixel left unpainted shows.
QImage opaque(QSize size, qreal scale) {
    QImage image = Theme::canvas(size, scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The product emblem: a white disc holding an open book under a green cross.
// Designed on a 48×48 grid and scaled into box.
void drawEmblem(QPainter& p, const QRectF& box) {
    // save/restore keeps the translate and scale from leaking into the caller's painter. For
    // example, a 44×44 box scales every grid unit by 44/48 ≈ 0.917.
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 48.0, box.height() / 48.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow disc sits one unit lower and is drawn first, so only a thin dark crescent shows
    // below the white disc.
    p.drawEllipse(QPointF(24, 25), 22, 22);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 22, 22);

    // The two pages mirror each other about x = 24. Each runs from its spine edge (23 or 25) to
    // the outer edge (8 or 40), leaving a two-unit gutter.
    QPainterPath left;
    left.moveTo(23, 23);
    left.cubicTo(19, 19.5, 13, 19, 8, 20.5);
    left.lineTo(8, 35);
    left.cubicTo(13, 33.5, 19, 34, 23, 37);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(25, 23);
    right.cubicTo(29, 19.5, 35, 19, 40, 20.5);
    right.lineTo(40, 35);
    right.cubicTo(35, 33.5, 29, 34, 25, 37);
    right.closeSubpath();
    p.setBrush(Theme::frameTeal);
    p.drawPath(left);
    p.drawPath(right);

    // Page lines on the book.
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    // At y = 26 and 30 each page gets a line sloping down towards the spine; for example, the left
    // one runs from (11, 25) to (20, 26.5).
    for (qreal y : {26.0, 30.0}) {
        p.drawLine(QPointF(11, y - 1), QPointF(20, y + 0.5));
        p.drawLine(QPointF(28, y + 0.5), QPointF(37, y - 1));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 163, 106));
    // The vertical bar spans x 21.5–26.5 and y 5.5–19.5. The horizontal bar spans y 10–15. Both
    // are centred on (24, 12.5), forming the cross above the book.
    p.drawRoundedRect(QRectF(21.5, 5.5, 5, 14), 1, 1);
    p.drawRoundedRect(QRectF(17, 10, 14, 5), 1, 1);
    p.restore();
}

// The darker copy one pixel lower is drawn first so the real text covers it.
void drawShadowedText(QPainter& p, const QPointF& baseline, const QString& text,
                      const QColor& colour) {
    p.setPen(QColor(0, 50, 56, 120));
    p.drawText(baseline + QPointF(0, 1), text);
    p.setPen(colour);
    p.drawText(baseline, text);
}

}  // namespace

QImage titleBand(QSize size, qreal scale) {
    QImage image = opaque(size, scale);
    QPainter p(&image);
    // The theme paints the whole picture, so the white fill never shows.
    Theme::paintTitleBand(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage banner(QSize size, qreal scale) {
    QImage image = opaque(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    Theme::paintToolbarBand(p, all);

    // Soft rings towards the right end, faint enough to stay behind the text.
    p.setBrush(Qt::NoBrush);
    // Four rings: alpha 14, 18, 22 and 26, widths 10 down to 4, radii 90 to 168. They are centred
    // 120 px in from the right edge at y = 10, so most of each ring falls outside the band.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 14 + 4 * i), 10 - 2 * i));
        p.drawEllipse(QPointF(size.width() - 120, 10), 90 + 26 * i, 90 + 26 * i);
    }
    // A faint heartbeat line running into the product name.
    QPainterPath pulse;
    // The line sits at 62% of the height and ends 270 px from the right. It spikes 16 up, 12 down
    // and 4 up between x = w−330 and w−296.
    const qreal baseY = size.height() * 0.62;
    pulse.moveTo(size.width() - 520, baseY);
    pulse.lineTo(size.width() - 330, baseY);
    pulse.lineTo(size.width() - 318, baseY - 16);
    pulse.lineTo(size.width() - 306, baseY + 12);
    pulse.lineTo(size.width() - 296, baseY - 4);
    pulse.lineTo(size.width() - 270, baseY);
    p.setPen(QPen(QColor(255, 255, 255, 46), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pulse);

    const QFont nameFont = Theme::font(24);
    const QFont lineFont = Theme::font(12, false);
    const QString line = QStringLiteral("中级职称考试辅导");
    const qreal nameWidth = QFontMetricsF(nameFont).horizontalAdvance(productName);
    const qreal lineWidth = QFontMetricsF(lineFont).horizontalAdvance(line);
    const qreal right = size.width() - 24;
    // Both lines are right-aligned at 24 px from the edge, and the wider one fixes where the text
    // block begins.
    const qreal textLeft = right - std::max(nameWidth, lineWidth);

    // The 44-px emblem ends 8 px (52 − 44) left of the text and is centred vertically; on a
    // 64-high banner its top is at y = 10.
    drawEmblem(p, QRectF(textLeft - 52, (size.height() - 44) / 2.0, 44, 44));
    p.setFont(nameFont);
    // Fixed baselines at 33 and 51 assume the banner's fixed height.
    drawShadowedText(p, QPointF(right - nameWidth, 33), productName, Qt::white);
    p.setFont(lineFont);
    drawShadowedText(p, QPointF(right - lineWidth, 51), line, QColor(214, 240, 242));
    return image;
}

QImage logo(QSize size, qreal scale) {
    // Premultiplied ARGB cleared to transparent, so only the emblem and name are opaque.
    QImage image = Theme::canvas(size, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    prepare(p);
    // The emblem is a square inset 4 px; on a 56-high logo it is 48 × 48.
    const qreal mark = size.height() - 8;
    drawEmblem(p, QRectF(4, 4, mark, mark));

    const QFont nameFont = Theme::font(30);
    p.setFont(nameFont);
    const QFontMetricsF metrics(nameFont);
    // This baseline centres the span from ascent to descent within the height. The name starts at
    // `mark` + 12, which is 8 px past the emblem's right edge at 4 + `mark`.
    const qreal baseline = (size.height() + metrics.ascent() - metrics.descent()) / 2.0;
    drawShadowedText(p, QPointF(mark + 12, baseline), productName, Qt::white);
    return image;
}

// Takes no scale: the size is already in device pixels.
QImage appIcon(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    prepare(p);
    // The emblem on a tile of the window's teal, so that it stands out on light and dark
    // menus alike; at the smallest sizes the tile fills the square.
    const qreal side = std::min(size.width(), size.height());
    // The inset is side/16 from 32 px up, e.g. 2 at 32 and 16 at 256. Below 32 it is 0. With a
    // non-square size the tile uses the top-left square of side min(w, h).
    const qreal inset = side >= 32 ? side / 16.0 : 0;
    const QRectF tile(inset, inset, side - 2 * inset, side - 2 * inset);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, Theme::frameTeal.lighter(120));
    g.setColorAt(1, Theme::darkTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Corner radius and emblem margin scale with the tile, at 18% and 8%, so every icon size keeps
    // the same proportions.
    p.drawRoundedRect(tile, tile.width() * 0.18, tile.height() * 0.18);
    const qreal margin = tile.width() * 0.08;
    drawEmblem(p, tile.adjusted(margin, margin, -margin, -margin));
    return image;
}

QImage captionBand(QSize size, qreal scale) {
    QImage image = opaque(size, scale);
    QPainter p(&image);
    // Light blue fades to white from left to right, with a white line along the top and a
    // blue-grey gradient line along the bottom row.
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0.0, QColor(196, 224, 246));
    g.setColorAt(0.6, QColor(232, 243, 251));
    g.setColorAt(1.0, QColor(255, 255, 255));
    p.fillRect(QRect(QPoint(0, 0), size), g);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, size.width() - 1, 0);
    QLinearGradient edge(0, 0, size.width(), 0);
    edge.setColorAt(0, QColor(150, 192, 226));
    edge.setColorAt(1, QColor(214, 230, 242));
    p.setPen(QPen(QBrush(edge), 1));
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    return image;
}

QImage pageBar(QSize size, qreal scale) {
    QImage image = opaque(size, scale);
    QPainter p(&image);
    // Like the title band, the theme paints the whole area.
    Theme::paintPageBar(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
