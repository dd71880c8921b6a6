/*
 * Draws an XY line chart with a QPainter. toPixel maps data values into the fixed plot rectangle.
 * draw paints the frame (title, grid, ticks, axes and axis titles), then each series in the order
 * it was added, then the legend last so it covers the lines. All painter changes happen between
 * save and restore in draw, so the caller's pen, brush, font and render hints come back unchanged.
 * Axes and series must be set before draw runs.
 */
#include "linechart.h"

#include "theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// axisColour is used for axes, ticks, titles and legend text; gridColour is used for the gridlines
// behind the data.
const QColor axisColour(60, 60, 66);
const QColor gridColour(226, 230, 234);

// 'g' with six significant digits drops trailing zeros, so a tick at 2.0 prints "2" and one at
// 0.25 prints "0.25".
QString tickText(double value) {
    return QString::number(value, 'g', 6);
}

// A series line and its legend sample use this same pen, so they match. The dash pattern is in
// pen-width units: 4 on and 2.6 off gives about 8.8 px and 5.7 px at width 2.2.
QPen seriesPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 2.2, style, Qt::RoundCap, Qt::RoundJoin);
    if (style == Qt::DashLine)
        pen.setDashPattern({4.0, 2.6});
    return pen;
}

}  // namespace

LineChart::LineChart(const QRectF& plotArea) : m_plot(plotArea) {}

// This is a linear map into m_plot, with y flipped because pixel rows grow downward. Example: an x
// axis of 0..10 on a plot with left 60 and width 400 maps x=5 to fx 0.5, which is 260. y=min lands
// on the bottom edge and y=max on the top edge. Values outside the range land outside the plot,
// because nothing clips them.
QPointF LineChart::toPixel(const QPointF& value) const {
    const double fx = (value.x() - m_x.min) / (m_x.max - m_x.min);
    const double fy = (value.y() - m_y.min) / (m_y.max - m_y.min);
    return {m_plot.left() + fx * m_plot.width(), m_plot.bottom() - fy * m_plot.height()};
}

// Gridlines come first, series lines over them and the legend over everything.
void LineChart::draw(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawFrame(p);
    for (const Series& series : m_series)
        drawSeries(p, series);
    drawLegend(p);
    p.restore();
}

void LineChart::drawFrame(QPainter& p) const {
    p.setFont(Theme::font(17));
    p.setPen(axisColour);
    // The box runs from 0 to right+left, so its centre is the plot's horizontal centre: the title
    // centres on the plot, not on the image.
    p.drawText(QRectF(0, 4, m_plot.right() + m_plot.left(), 30), Qt::AlignCenter, m_title);

    p.setFont(Theme::font(12, false));
    const QFontMetricsF metrics(p.font());
    // Each x tick gets a gridline across the plot height, a 5 px mark below the x axis and a label
    // in a 60 px box centred under it. Only the x of toPixel is used here. The pen switches on
    // each pass because gridline and mark use different colours.
    for (double x : m_x.ticks) {
        const qreal px = toPixel({x, m_y.min}).x();
        p.setPen(QPen(gridColour, 1));
        p.drawLine(QPointF(px, m_plot.top()), QPointF(px, m_plot.bottom()));
        p.setPen(QPen(axisColour, 1));
        p.drawLine(QPointF(px, m_plot.bottom()), QPointF(px, m_plot.bottom() + 5));
        p.drawText(QRectF(px - 30, m_plot.bottom() + 7, 60, metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, tickText(x));
    }
    // Each y tick label is right-aligned in a 40 px box that ends 8 px left of the axis, and it is
    // vertically centred on the gridline.
    for (double y : m_y.ticks) {
        const qreal py = toPixel({m_x.min, y}).y();
        p.setPen(QPen(gridColour, 1));
        p.drawLine(QPointF(m_plot.left(), py), QPointF(m_plot.right(), py));
        p.setPen(QPen(axisColour, 1));
        p.drawLine(QPointF(m_plot.left() - 5, py), QPointF(m_plot.left(), py));
        p.drawText(QRectF(m_plot.left() - 48, py - metrics.height() / 2, 40, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tickText(y));
    }

    // The axes are drawn after the gridlines, so they cover any gridline that falls on an edge.
    p.setPen(QPen(axisColour, 1.4));
    p.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
    p.drawLine(m_plot.bottomLeft(), m_plot.topLeft());

    // Axis titles stay horizontal: the y title sits above its axis.
    p.setFont(Theme::font(14));
    // The x title sits 26 px below the axis, clear of the tick labels. The y title starts 52 px
    // left of the plot and 30 px above its top.
    p.drawText(QRectF(m_plot.left(), m_plot.bottom() + 26, m_plot.width(), 22), Qt::AlignCenter,
               m_x.title);
    p.drawText(QRectF(m_plot.left() - 52, m_plot.top() - 30, 300, 22),
               Qt::AlignLeft | Qt::AlignVCenter, m_y.title);
}

void LineChart::drawSeries(QPainter& p, const Series& series) const {
    QPainterPath path;
    // Points are joined in list order, not sorted by x. The first point starts the path with
    // moveTo.
    for (qsizetype i = 0; i < series.points.size(); ++i) {
        const QPointF point = toPixel(series.points.at(i));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(seriesPen(series.colour, series.style));
    p.drawPath(path);

    // Markers and labels are drawn in a second pass, so they sit over the line. A circle gets a
    // white fill, which makes it look hollow; a square is filled with the series colour.
    p.setFont(Theme::font(12));
    for (const QPointF& value : series.points) {
        const QPointF point = toPixel(value);
        p.setPen(QPen(series.colour, 1.8));
        if (series.marker == Marker::Circle) {
            p.setBrush(Qt::white);
            p.drawEllipse(point, 4.2, 4.2);
        } else if (series.marker == Marker::Square) {
            p.setBrush(series.colour);
            p.drawRect(QRectF(point.x() - 4, point.y() - 4, 8, 8));
        }
        if (series.valueLabels) {
            // The one-decimal label sits in a 48×18 box centred on x. It starts 7 px below the
            // point, or it ends 7 px above it (its top at y−25).
            const QRectF box(point.x() - 24,
                             series.valueLabelsBelow ? point.y() + 7 : point.y() - 25, 48, 18);
            p.drawText(box, Qt::AlignCenter, QString::number(value.y(), 'f', 1));
        }
    }
}

void LineChart::drawLegend(QPainter& p) const {
    // With no series there is no legend.
    if (m_series.isEmpty())
        return;
    const QFont font = Theme::font(13);
    const QFontMetricsF metrics(font);
    const qreal sample = 34;
    const qreal rowHeight = 22;
    qreal textWidth = 0;
    for (const Series& series : m_series)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(series.name));
    // Example: three series with a widest name of 60 px give a legend of 12+34+8+60+12 = 126 wide
    // and 8+66+8 = 82 tall.
    const QSizeF size(12 + sample + 8 + textWidth + 12, 8 + rowHeight * m_series.size() + 8);

    const bool right =
        m_legendCorner == Qt::TopRightCorner || m_legendCorner == Qt::BottomRightCorner;
    const bool top = m_legendCorner == Qt::TopLeftCorner || m_legendCorner == Qt::TopRightCorner;
    // The box sits 12 px inside the chosen plot corner.
    const QPointF origin(right ? m_plot.right() - 12 - size.width() : m_plot.left() + 12,
                         top ? m_plot.top() + 12 : m_plot.bottom() - 12 - size.height());
    const QRectF box(origin, size);
    p.setPen(QPen(QColor(200, 206, 212), 1));
    // Alpha 235 leaves the lines behind the legend faintly visible.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(box, 4, 4);

    p.setFont(font);
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        const Series& series = m_series.at(i);
        // This is the centre of row i: with a box top of 20, row 1 sits at 20+8+22+11 = 61.
        const qreal y = box.top() + 8 + rowHeight * i + rowHeight / 2;
        const QPointF a(box.left() + 12, y);
        const QPointF b(a.x() + sample, y);
        p.setPen(seriesPen(series.colour, series.style));
        p.drawLine(a, b);
        p.setPen(QPen(series.colour, 1.8));
        const QPointF mid = (a + b) / 2;
        if (series.marker == Marker::Circle) {
            p.setBrush(Qt::white);
            p.drawEllipse(mid, 4.2, 4.2);
        } else if (series.marker == Marker::Square) {
            p.setBrush(series.colour);
            p.drawRect(QRectF(mid.x() - 4, mid.y() - 4, 8, 8));
        }
        p.setPen(axisColour);
        p.drawText(QRectF(b.x() + 8, y - rowHeight / 2, textWidth + 4, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, series.name);
    }
}
