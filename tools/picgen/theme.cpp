/*
 * Implements the shared theme. canvas builds images at any pixel density, and font gives an
 * ordered list of candidate families. The font checks make Chinese glyphs available and should run
 * before any caption is drawn. Three band painters fill a rectangle with a vertical gradient and
 * add one-pixel rules, so a button repainting the same band rectangle gets identical colours row
 * by row.
 */
#include "theme.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>

namespace Theme {

namespace {

const QString preferredFamily = QStringLiteral("Noto Sans CJK SC");

// The gradient spans only the band's top and bottom, so the colour at a given row depends on the
// band rectangle alone.
QLinearGradient vertical(const QRectF& band) {
    return QLinearGradient(band.topLeft(), band.bottomLeft());
}

// Horizontal one-pixel line across the band at row y (pixel centre).
void rule(QPainter& p, const QRectF& band, qreal y, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
}

}  // namespace

// Example: a 40×30 size at scale 2 gives 80×60 device pixels, while the device pixel ratio keeps
// painter coordinates at 40×30. Pixels are left uninitialised.
QImage canvas(QSize size, qreal scale, QImage::Format format) {
    QImage image((QSizeF(size) * scale).toSize(), format);
    image.setDevicePixelRatio(scale);
    return image;
}

QFont font(int pixelSize, bool bold) {
    QFont f;
    // The families are tried in order, so the later ones are used only when earlier ones are
    // missing or lack a glyph.
    f.setFamilies({preferredFamily, QStringLiteral("Source Han Sans SC"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UKai CN"),
                   QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool ensureChineseFont() {
    // Font files are loaded only when the preferred family is absent. The return value of each
    // addApplicationFont call is ignored, so a missing file is simply skipped. The result then
    // asks whether any family supports the Simplified Chinese writing system.
    if (!hasPreferredFont()) {
        const char* const files[] = {
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/arphic/ukai.ttc",
        };
        for (const char* file : files)
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

bool hasPreferredFont() {
    return QFontDatabase::families().contains(preferredFamily);
}

void paintTitleBand(QPainter& p, const QRectF& band) {
    QLinearGradient g = vertical(band);
    g.setColorAt(0.0, QColor(20, 158, 167));
    g.setColorAt(0.55, frameTeal);
    g.setColorAt(1.0, QColor(0, 124, 133));
    p.fillRect(band, g);
    // A rule at top+0.5 falls on a pixel centre, so it covers exactly one pixel row without blur.
    rule(p, band, band.top() + 0.5, QColor(255, 255, 255, 40));
}

void paintToolbarBand(QPainter& p, const QRectF& band) {
    QLinearGradient g = vertical(band);
    g.setColorAt(0.0, QColor(0, 138, 147));
    g.setColorAt(0.5, QColor(0, 124, 133));
    g.setColorAt(1.0, QColor(0, 108, 117));
    p.fillRect(band, g);
    rule(p, band, band.top() + 0.5, QColor(255, 255, 255, 36));
    // The bottom rule sits at bottom−0.5 for the same reason, inside the band's last row.
    rule(p, band, band.bottom() - 0.5, QColor(0, 84, 92));
}

void paintPageBar(QPainter& p, const QRectF& band) {
    QLinearGradient g = vertical(band);
    g.setColorAt(0.0, QColor(248, 251, 253));
    g.setColorAt(1.0, QColor(221, 231, 239));
    p.fillRect(band, g);
    rule(p, band, band.top() + 0.5, QColor(255, 255, 255));
    rule(p, band, band.bottom() - 0.5, QColor(186, 202, 214));
}

}  // namespace Theme
