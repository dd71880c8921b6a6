#include "examroom.h"

#include "theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// One colour stop of the backdrop, at a row of a 1080-high screen. Two stops
// on the same row make a hard edge, which is how the thin lines are drawn.
struct BandStop {
    qreal y;
    QColor colour;
};

// A dark header strip with a thin light line under it, a calm middle that darkens
// slowly towards a quiet footer. Only rows change colour, so stretching the
// picture to any screen shape leaves it undistorted, but stretching does move
// the rows: the entry screens place their title and panels at fixed pixels from
// the top (title from 92, panels from 125 down to 630), so the two lines sit
// where no screen from 768 to 1080 rows high puts a control over them: the
// header line above 45 pixels, the footer line below 718.
const BandStop backdropStops[] = {
    {0, QColor(8, 36, 88)},      {60, QColor(14, 52, 116)},    {60, QColor(150, 192, 240)},
    {62, QColor(150, 192, 240)}, {62, QColor(24, 76, 150)},    {420, QColor(50, 116, 192)},
    {1010, QColor(30, 88, 160)}, {1010, QColor(96, 150, 212)}, {1012, QColor(96, 150, 212)},
    {1012, QColor(16, 54, 114)}, {1080, QColor(10, 40, 94)},
};
constexpr qreal backdropDesignHeight = 1080;

struct Rgb {
    qreal r, g, b;
};

Rgb backdropRow(qreal y) {
    const int last = int(std::size(backdropStops)) - 1;
    for (int i = 0; i < last; ++i) {
        const BandStop& a = backdropStops[i];
        const BandStop& b = backdropStops[i + 1];
        if (y >= b.y || b.y <= a.y)
            continue;
        const qreal t = std::clamp((y - a.y) / (b.y - a.y), 0.0, 1.0);
        return {a.colour.red() + (b.colour.red() - a.colour.red()) * t,
                a.colour.green() + (b.colour.green() - a.colour.green()) * t,
                a.colour.blue() + (b.colour.blue() - a.colour.blue()) * t};
    }
    const QColor& end = backdropStops[last].colour;
    return {qreal(end.red()), qreal(end.green()), qreal(end.blue())};
}

// Ordered dither thresholds: the gentle gradients cover hundreds of rows per
// colour step, and without dithering they would show as visible bands.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int dithered(qreal value, int x, int y) {
    const qreal threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
    return std::clamp(int(std::floor(value + threshold)), 0, 255);
}

QImage transparent(QSize size, qreal scale) {
    QImage image = Theme::canvas(size, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

constexpr qreal panelRadius = 6;
const QColor panelBorder{128, 160, 204};

// How a panel is titled: a blue strip of the given height with the heading in
// white, centred on the small panels and left-aligned with the program's own
// text on the wide one.
struct Heading {
    QString text;
    qreal height = 34;
    int pixelSize = 16;
    qreal left = 0;  // 0 centres the heading
};

// Draws the light panel face, and its heading strip when there is a heading.
// Returns the area below the strip.
QRectF paintPanel(QPainter& p, QSize size, const Heading& heading) {
    const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath outline;
    outline.addRoundedRect(frame, panelRadius, panelRadius);

    QLinearGradient face(frame.topLeft(), frame.bottomLeft());
    face.setColorAt(0, QColor(251, 253, 255));
    face.setColorAt(1, QColor(232, 240, 250));
    p.fillPath(outline, face);

    qreal bodyTop = 0;
    if (!heading.text.isEmpty()) {
        const QRectF strip(0, 0, size.width(), heading.height);
        p.save();
        p.setClipPath(outline);
        QLinearGradient band(strip.topLeft(), strip.bottomLeft());
        band.setColorAt(0, QColor(54, 122, 200));
        band.setColorAt(1, Theme::examBlue);
        p.fillRect(strip, band);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.drawLine(QPointF(0, 1.5), QPointF(size.width(), 1.5));
        p.setPen(QPen(Theme::examNavy, 1));
        p.drawLine(QPointF(0, strip.bottom() - 0.5), QPointF(size.width(), strip.bottom() - 0.5));
        p.restore();

        p.setFont(Theme::font(heading.pixelSize));
        p.setPen(Qt::white);
        if (heading.left > 0)
            p.drawText(strip.adjusted(heading.left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       heading.text);
        else
            p.drawText(strip, Qt::AlignCenter, heading.text);
        bodyTop = heading.height;
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(panelBorder, 1));
    p.drawPath(outline);
    return QRectF(0, bodyTop, size.width(), size.height() - bodyTop);
}

// An admission ticket with notched sides and a tear-off stub, designed on a
// 72×46 grid; details are knocked out in white.
void drawTicket(QPainter& p, const QRectF& box) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 72.0, box.height() / 46.0);
    QPainterPath ticket;
    ticket.addRoundedRect(QRectF(0, 0, 72, 46), 5, 5);
    QPainterPath notches;
    notches.addEllipse(QPointF(0, 23), 6, 6);
    notches.addEllipse(QPointF(72, 23), 6, 6);
    p.fillPath(ticket.subtracted(notches), Theme::examBlue);

    p.setPen(QPen(Qt::white, 2, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(54, 5), QPointF(54, 41));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10, 11, 13, 17));
    for (const auto& [y, length] : {std::pair{13.0, 20.0}, {20.0, 17.0}, {27.0, 14.0}})
        p.drawLine(QPointF(28, y), QPointF(28 + length, y));
    p.drawLine(QPointF(10, 35), QPointF(46, 35));
    p.restore();
}

// A neutral head-and-shoulders silhouette in a white-matted photo frame.
void drawPortrait(QPainter& p, const QRectF& frame) {
    p.setPen(QPen(QColor(150, 172, 200), 1));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    const QRectF photo = frame.adjusted(3.5, 3.5, -3.5, -3.5);
    QLinearGradient back(photo.topLeft(), photo.bottomLeft());
    back.setColorAt(0, QColor(230, 237, 246));
    back.setColorAt(1, QColor(204, 216, 232));
    p.fillRect(photo, back);

    p.save();
    p.setClipRect(photo);
    const qreal cx = photo.center().x();
    const qreal w = photo.width();
    const qreal h = photo.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(158, 174, 196));
    p.drawEllipse(QPointF(cx, photo.top() + h * 0.36), w * 0.21, h * 0.19);
    QPainterPath shoulders;
    shoulders.moveTo(photo.left() + w * 0.06, photo.bottom() + 1);
    shoulders.cubicTo(photo.left() + w * 0.08, photo.top() + h * 0.68, cx - w * 0.2,
                      photo.top() + h * 0.61, cx, photo.top() + h * 0.61);
    shoulders.cubicTo(cx + w * 0.2, photo.top() + h * 0.61, photo.right() - w * 0.08,
                      photo.top() + h * 0.68, photo.right() - w * 0.06, photo.bottom() + 1);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.restore();
}

}  // namespace

QImage examBackdrop(QSize size, qreal scale) {
    // Computed pixel by pixel at the device's density: the dither pattern stays one device
    // pixel fine at every scale.
    QImage image = Theme::canvas(size, scale, QImage::Format_RGB32);
    const qreal rowScale = backdropDesignHeight / image.height();
    const qreal centre = image.width() / 2.0;
    for (int y = 0; y < image.height(); ++y) {
        const Rgb row = backdropRow((y + 0.5) * rowScale);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A broad, faint brightening towards the middle of the screen.
            const qreal d = (x + 0.5 - centre) / centre;
            const qreal glow = 0.07 * (1 - d * d);
            line[x] = qRgb(dithered(row.r + (255 - row.r) * glow, x, y),
                           dithered(row.g + (255 - row.g) * glow, x, y),
                           dithered(row.b + (255 - row.b) * glow, x, y));
        }
    }
    return image;
}

QImage ticketPanel(QSize size, qreal scale) {
    QImage image = transparent(size, scale);
    QPainter p(&image);
    prepare(p);
    paintPanel(p, size, {});

    // Small heading with a marker bar, and a rule that fades to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::examBlue);
    p.drawRoundedRect(QRectF(14, 11, 3.5, 15), 1.5, 1.5);
    p.setFont(Theme::font(14));
    p.setPen(Theme::examBlue);
    p.drawText(QRectF(24, 8, 200, 21), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("考生登录"));
    QLinearGradient rule(14, 0, size.width() - 14, 0);
    rule.setColorAt(0, QColor(128, 160, 204, 170));
    rule.setColorAt(1, QColor(128, 160, 204, 0));
    p.setPen(QPen(QBrush(rule), 1));
    p.drawLine(QPointF(14, 34.5), QPointF(size.width() - 14, 34.5));

    // Faint enough that text written over it stays legible.
    p.setOpacity(0.16);
    drawTicket(p, QRectF(22, 34 + (size.height() - 34 - 46) / 2.0, 72, 46));
    return image;
}

QImage seatPanel(QSize size, qreal scale) {
    QImage image = transparent(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF body = paintPanel(p, size, {QStringLiteral("座位号")});
    p.setFont(Theme::font(int(body.height() * 0.62)));
    p.setPen(QColor(255, 255, 255));
    p.drawText(body.translated(0, 1.5), Qt::AlignCenter, QStringLiteral("1"));
    p.setPen(Theme::examNavy);
    p.drawText(body, Qt::AlignCenter, QStringLiteral("1"));
    return image;
}

QImage dataCheckPanel(QSize size, qreal scale) {
    QImage image = transparent(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF body = paintPanel(p, size, {QStringLiteral("数据完整")});
    const qreal r = std::min(body.width(), body.height()) * 0.36;
    const QPointF c = body.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(218, 242, 226));
    p.drawEllipse(c, r, r);
    // The tick on a unit grid centred on the disc.
    p.setPen(QPen(Theme::examGreen, r * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{c + QPointF(-0.48, 0.02) * r, c + QPointF(-0.14, 0.36) * r,
                             c + QPointF(0.5, -0.34) * r});
    return image;
}

QImage instructionsPanel(QSize size, qreal scale) {
    const QString points[] = {
        QStringLiteral("所有按键均可用鼠标操作。"),
        QStringLiteral("“上一题”“下一题”按钮用于切换试题。"),
        QStringLiteral("“计算器”按钮打开计算器。"),
        QStringLiteral("“交 卷”按钮用于交卷评分。"),
        // Broken by hand so that no quoted button name is split across lines.
        QStringLiteral("答题卡中“已答”“未答”\n“当前”按钮显示答题状态。"),
    };
    QImage image = transparent(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF body = paintPanel(p, size, {QStringLiteral("考试说明")});

    const QFont numberFont = Theme::font(12);
    const QFont textFont = Theme::font(12, false);
    const qreal left = 12;
    const qreal indent = 16;
    const qreal right = size.width() - 12;
    qreal y = body.top() + 14;
    int number = 1;
    for (const QString& point : points) {
        const QRectF textBox(left + indent, y, right - left - indent, body.bottom() - y);
        p.setFont(numberFont);
        p.setPen(Theme::examBlue);
        p.drawText(QRectF(left, y, indent, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("%1.").arg(number++));
        p.setFont(textFont);
        p.setPen(Theme::examInk);
        QRectF used;
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, point, &used);
        y = used.bottom() + 10;
    }
    return image;
}

QImage candidatePanel(QSize size, qreal scale) {
    QImage image = transparent(size, scale);
    QPainter p(&image);
    prepare(p);
    // The strip stays short: the program's first detail line starts just below it.
    paintPanel(p, size, {QStringLiteral("考生信息"), 26, 15, 20});
    const QSizeF portrait(110, 140);
    drawPortrait(p, QRectF(QPointF(size.width() - 20 - portrait.width() + 0.5, 40.5), portrait));
    return image;
}
