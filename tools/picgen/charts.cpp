/*
 * Draws two chart pictures on white RGB32 canvases by setting up a LineChart with a plot
 * rectangle, axes, a legend corner and series, then calling its draw with a QPainter bound to the
 * image. The glucose chart uses fixed sample points. The dissociation chart builds its curves from
 * the Hill equation, sampled every 0.5 mmHg. Its dotted guides and P50 labels are painted with the
 * same painter through chart.toPixel: the guides before draw, the labels after it.
 */
#include "charts.h"

#include "linechart.h"
#include "theme.h"

#include <QPainter>

#include <cmath>

namespace {

QImage whitePicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRectF plotArea(QSize size) {
    // Margins of 72 left, 70 top, 28 right and 62 bottom. For example, 800×600 gives a 700×468
    // area at (72, 70).
    return QRectF(72, 70, size.width() - 72 - 28, size.height() - 70 - 62);
}

QList<double> steps(double from, double to, double step) {
    QList<double> values;
    // The 1e-9 slack keeps the end value despite accumulated rounding, so steps(0, 20, 2) gives 11
    // values, 0 to 20. step must be positive for the loop to end.
    for (double v = from; v <= to + 1e-9; v += step)
        values.append(v);
    return values;
}

// Hill equation: saturation in % at a given PO2.
double saturation(double po2, double p50, double hill) {
    const double a = std::pow(po2, hill);
    // At po2 == p50 both terms are equal, which gives exactly 50%. That is why the guides at 50%
    // meet each curve at its P50. A po2 of 0 gives 0.
    return 100.0 * a / (a + std::pow(p50, hill));
}

QList<QPointF> dissociationCurve(double p50) {
    QList<QPointF> points;
    // 201 points from 0 to 100 mmHg, with the Hill coefficient fixed at 2.7 for both curves.
    for (double po2 = 0; po2 <= 100.0 + 1e-9; po2 += 0.5)
        points.append({po2, saturation(po2, p50, 2.7)});
    return points;
}

}  // namespace

QImage glucoseToleranceChart(QSize size) {
    QImage image = whitePicture(size);
    QPainter p(&image);
    LineChart chart(plotArea(size));
    chart.setTitle(QStringLiteral("口服葡萄糖耐量试验（OGTT）血糖曲线"));
    // The range runs 10 min beyond each end of the samples so the markers at 0 and 180 clear the
    // frame, while ticks fall only on sampling times.
    chart.setXAxis({-10, 190, {0, 30, 60, 120, 180}, QStringLiteral("时间（min）")});
    chart.setYAxis({0, 20, steps(0, 20, 2), QStringLiteral("血糖（mmol/L）")});
    chart.setLegendCorner(Qt::TopRightCorner);

    LineChart::Series normal{QStringLiteral("正常"),
                             {{0, 5.0}, {30, 7.8}, {60, 7.2}, {120, 5.6}, {180, 5.0}},
                             QColor(52, 96, 160),
                             Qt::DashLine,
                             LineChart::Marker::Circle};
    normal.valueLabels = true;
    normal.valueLabelsBelow = true;
    LineChart::Series patient{QStringLiteral("患者"),
                              {{0, 7.6}, {30, 13.0}, {60, 15.0}, {120, 12.5}, {180, 9.8}},
                              QColor(200, 48, 44),
                              Qt::SolidLine,
                              LineChart::Marker::Square};
    patient.valueLabels = true;
    chart.addSeries(normal);
    chart.addSeries(patient);
    chart.draw(p);
    return image;
}

QImage oxygenDissociationChart(QSize size) {
    QImage image = whitePicture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    LineChart chart(plotArea(size));
    chart.setTitle(QStringLiteral("氧解离曲线"));
    chart.setXAxis({0, 100, steps(0, 100, 10), QStringLiteral("PO₂（mmHg）")});
    chart.setYAxis({0, 100, steps(0, 100, 10), QStringLiteral("血氧饱和度（%）")});
    chart.setLegendCorner(Qt::BottomRightCorner);

    const double normalP50 = 26.6;
    const double shiftedP50 = 35.0;
    chart.addSeries(
        {QStringLiteral("正常"), dissociationCurve(normalP50), QColor(0, 110, 118), Qt::SolidLine});
    chart.addSeries(
        {QStringLiteral("右移"), dissociationCurve(shiftedP50), QColor(206, 84, 36), Qt::DashLine});

    // Half-saturation guides, drawn under the curves.
    QPen guide(QColor(120, 120, 128), 1.2, Qt::DotLine);
    p.setPen(guide);
    // The horizontal guide reaches from the axis to the larger P50, so it meets both vertical
    // drops.
    p.drawLine(chart.toPixel({0, 50}), chart.toPixel({shiftedP50, 50}));
    for (double p50 : {normalP50, shiftedP50})
        p.drawLine(chart.toPixel({p50, 50}), chart.toPixel({p50, 0}));
    chart.draw(p);

    p.setFont(Theme::font(12));
    p.setPen(QColor(70, 70, 78));
    const QPointF a = chart.toPixel({normalP50, 4});
    const QPointF b = chart.toPixel({shiftedP50, 4});
    // The first label is right-aligned in a box ending 4 px left of its guide, and the second
    // starts 4 px right of its own guide, so the two labels sit outside the pair of lines.
    p.drawText(QRectF(a.x() - 84, a.y() - 10, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("P₅₀ 26.6"));
    p.drawText(QRectF(b.x() + 4, b.y() - 10, 80, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("P₅₀ 35"));
    return image;
}
