/*
 * Holds a line chart's settings for drawing. The plot rectangle is fixed at construction, and the
 * title, tick labels and legend are all placed relative to it. The setters fill in axes, title and
 * legend corner, and addSeries keeps series in the order added, which is also their drawing and
 * legend order. draw then paints everything in one call.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// A plain XY line chart for question pictures: grid, ticked axes with titles,
// solid or dashed series with optional markers and value labels, and a legend.
class LineChart {
public:
    // Ticks are in data units and are not checked against min..max. An off-range tick is drawn
    // outside the plot.
    struct Axis {
        double min = 0;
        double max = 1;
        QList<double> ticks;
        QString title;
    };
    enum class Marker { None, Circle, Square };
    struct Series {
        QString name;
        QList<QPointF> points;
        QColor colour;
        Qt::PenStyle style = Qt::SolidLine;
        Marker marker = Marker::None;
        bool valueLabels = false;
        bool valueLabelsBelow = false;
    };

    explicit LineChart(const QRectF& plotArea);

    void setTitle(const QString& title) { m_title = title; }
    void setXAxis(const Axis& axis) { m_x = axis; }
    void setYAxis(const Axis& axis) { m_y = axis; }
    void setLegendCorner(Qt::Corner corner) { m_legendCorner = corner; }
    void addSeries(const Series& series) { m_series.append(series); }

    QPointF toPixel(const QPointF& value) const;
    void draw(QPainter& p) const;

private:
    void drawFrame(QPainter& p) const;
    void drawSeries(QPainter& p, const Series& series) const;
    void drawLegend(QPainter& p) const;

    // Labels reach about 52 px left of this rectangle, 30 px above it and 48 px below it, so the
    // image needs those margins around it.
    QRectF m_plot;
    QString m_title;
    Axis m_x;
    Axis m_y;
    // The legend corner defaults to top right.
    Qt::Corner m_legendCorner = Qt::TopRightCorner;
    QList<Series> m_series;
};
