/*
 * Synthesises ECG pictures from formulas. A beat is a sum of Gaussian waves plus a sigmoid plateau
 * for the ST shift, each scaled by a lead's Complex amplitudes. leadSignal turns a shape, a list
 * of R-peak times and an optional baseline into a voltage function of time. drawTrace samples that
 * function over a time window and converts it to pixels with the 25 mm/s and 10 mm/mV constants.
 * Each picture paints the heading, then the paper grid, then the calibration pulses, traces and
 * labels over it.
 */
#include "ecg.h"

#include "theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Standard paper: 25 mm/s and 10 mm/mV, drawn at 3 px per mm.
constexpr int pxPerMm = 3;
// 75 px per second and 30 px per mV, so the 1 mV pulse is 30 px tall and 0.2 s is 15 px wide.
constexpr double pxPerSecond = 25.0 * pxPerMm;
constexpr double pxPerMv = 10.0 * pxPerMm;
// Left margin of every row, holding the 1 mV calibration pulse.
constexpr int pulseMargin = 30;

using Signal = std::function<double(double)>;

// Amplitudes in mV of the parts of one heartbeat as seen from one lead;
// st shifts the segment between the end of QRS and the T wave.
struct Complex {
    // All values are in mV; q and s are negative to dip below the baseline.
    double p, q, r, s, t, st;
};

double gauss(double x, double mean, double sd) {
    const double z = (x - mean) / sd;
    return std::exp(-0.5 * z * z);
}

double sigmoid(double x) {
    return 1.0 / (1.0 + std::exp(-x));
}

// Voltage at x seconds from the R peak of one beat.
double beatAt(const Complex& c, double x) {
    // The T wave is asymmetric around its peak at 0.30 s: it rises with an sd of 0.058 and falls
    // with 0.042, so it climbs slowly and drops quickly.
    const double tWave = x < 0.30 ? gauss(x, 0.30, 0.058) : gauss(x, 0.30, 0.042);
    // A rising sigmoid near 0.024 s times a falling one near 0.32 s. At x = 0.15 both factors are
    // close to 1, so the shift there is about c.st.
    const double stSegment = sigmoid((x - 0.024) / 0.005) * (1.0 - sigmoid((x - 0.32) / 0.03));
    // Waves are centred at −0.16 s for P, −0.03 for Q, 0 for R and 0.031 for S.
    return c.p * gauss(x, -0.16, 0.022) + c.q * gauss(x, -0.03, 0.009) +
           c.r * gauss(x, 0.0, 0.011) + c.s * gauss(x, 0.031, 0.010) + c.t * tWave +
           c.st * stSegment;
}

Signal leadSignal(const Complex& c, const std::vector<double>& rPeaks,
                  const Signal& atrialBaseline = {}) {
    // The lambda captures by value, so it outlives the arguments. Every wave centre lies within
    // 0.32 s of its R peak, so beats more than 0.8 s away add nothing visible and are skipped.
    return [c, rPeaks, atrialBaseline](double t) {
        double v = atrialBaseline ? atrialBaseline(t) : 0.0;
        for (double r : rPeaks)
            if (std::abs(t - r) < 0.8)
                v += beatAt(c, t - r);
        return v;
    };
}

void drawPaper(QPainter& p, const QRect& grid) {
    p.save();
    // Antialiasing is off so the 1 px grid lines stay crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(grid, QColor(255, 244, 244));
    // The minor pass runs first, so the darker major lines cover the minor ones where they
    // coincide, every fifth line. right() + 1 reaches the far edge, because QRect::right() is left
    // + width − 1.
    for (int pass = 0; pass < 2; ++pass) {
        const bool major = pass == 1;
        p.setPen(major ? QColor(236, 150, 158) : QColor(250, 210, 214));
        const int step = major ? 5 * pxPerMm : pxPerMm;
        for (int x = grid.left(); x <= grid.right() + 1; x += step)
            p.drawLine(x, grid.top(), x, grid.bottom());
        for (int y = grid.top(); y <= grid.bottom() + 1; y += step)
            p.drawLine(grid.left(), y, grid.right(), y);
    }
    p.restore();
}

void setTracePen(QPainter& p) {
    p.setPen(QPen(QColor(24, 24, 30), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void drawCalibration(QPainter& p, qreal left, qreal baseline) {
    const qreal x = left + 6;
    const qreal width = 0.2 * pxPerSecond;
    setTracePen(p);
    // The pulse steps up at left + 6, is 30 px high and 15 px wide, and ends at left + 26, inside
    // the 30 px margin.
    p.drawPolyline(QPolygonF{{left + 2, baseline},
                             {x, baseline},
                             {x, baseline - pxPerMv},
                             {x + width, baseline - pxPerMv},
                             {x + width, baseline},
                             {x + width + 5, baseline}});
}

void drawTrace(QPainter& p, qreal left, qreal baseline, double from, double to, const Signal& mV) {
    QPainterPath path;
    const double widthPx = (to - from) * pxPerSecond;
    // Four samples per pixel: a 2.5 s column is 187.5 px, which gives 751 points. Screen y grows
    // downward, so voltage is subtracted from the baseline.
    for (double x = 0; x <= widthPx; x += 0.25) {
        const QPointF point(left + x, baseline - mV(from + x / pxPerSecond) * pxPerMv);
        if (x == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    setTracePen(p);
    p.drawPath(path);
}

void drawLeadLabel(QPainter& p, qreal x, qreal y, const QString& name) {
    p.setFont(Theme::font(13));
    p.setPen(QColor(30, 30, 36));
    p.drawText(QPointF(x, y), name);
}

void drawHeading(QPainter& p, int width, const QString& title) {
    p.setFont(Theme::font(15));
    p.setPen(QColor(40, 40, 46));
    p.drawText(QRectF(12, 0, width - 24, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(Theme::font(12, false));
    p.setPen(QColor(90, 90, 96));
    p.drawText(QRectF(12, 0, width - 24, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("走纸速度 25 mm/s　定标 10 mm/mV"));
}

QImage whitePicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Grid of whole big squares, centred horizontally below the heading.
QRect gridRect(QSize size, int top, int heightPx) {
    // Width is rounded down to whole 15 px squares after 16 px of margin. For example, 1000 px
    // gives 984 / 15 = 65 squares, or 975 px, with the grid starting at x = 12.
    const int big = 5 * pxPerMm;
    const int width = (size.width() - 16) / big * big;
    return QRect((size.width() - width) / 2, top, width, heightPx);
}

}  // namespace

QImage inferiorStemiEcg(QSize size) {
    QImage image = whitePicture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawHeading(p, size.width(), QStringLiteral("十二导联心电图"));

    // 90 px per row. Four rows give three lead rows plus the rhythm strip.
    constexpr int rowHeight = 30 * pxPerMm;
    const QRect grid = gridRect(size, 32, 4 * rowHeight);
    drawPaper(p, grid);

    // Sinus rhythm at 72/min; column changes fall in the quiet gap between beats.
    const double rr = 60.0 / 72.0;
    std::vector<double> rPeaks;
    // R peaks fall at 0.33, 1.17, 2.0, 2.83 s and so on. The 2.5 s boundary lies 0.5 s after one T
    // wave and before the next P wave at 2.67 s; 5.0 and 7.5 s fall in similar gaps.
    for (double r = rr * 0.4; r < 11.0; r += rr)
        rPeaks.push_back(r);

    struct Lead {
        const char* name;
        Complex shape;
    };
    // Indexed [row][col]. Shapes list p, q, r, s, t, st in mV. All leads share rPeaks, so leads in
    // the same column show the same beats.
    const Lead leads[3][4] = {
        {{"I", {0.08, -0.04, 0.55, -0.10, -0.08, -0.15}},
         {"aVR", {-0.11, 0.0, 0.12, -0.70, -0.18, -0.07}},
         {"V1", {0.06, 0.0, 0.18, -0.85, -0.05, 0.0}},
         {"V4", {0.09, -0.03, 1.15, -0.40, 0.42, 0.0}}},
        {{"II", {0.15, -0.08, 0.95, -0.10, 0.42, 0.36}},
         {"aVL", {0.03, -0.03, 0.30, -0.25, -0.26, -0.30}},
         {"V2", {0.08, 0.0, 0.38, -1.00, 0.30, 0.04}},
         {"V5", {0.09, -0.06, 1.25, -0.20, 0.35, 0.0}}},
        {{"III", {0.07, -0.26, 0.45, -0.04, 0.45, 0.46}},
         {"aVF", {0.11, -0.18, 0.68, -0.06, 0.44, 0.41}},
         {"V3", {0.08, 0.0, 0.70, -0.65, 0.38, 0.03}},
         {"V6", {0.09, -0.06, 1.00, -0.10, 0.30, 0.0}}},
    };

    const double columnSeconds = 2.5;
    const qreal traceLeft = grid.left() + pulseMargin;
    const qreal columnWidth = columnSeconds * pxPerSecond;
    for (int row = 0; row < 3; ++row) {
        const qreal top = grid.top() + row * rowHeight;
        // The baseline sits 52 px below the row top, leaving 38 px to the next row.
        const qreal baseline = top + 52;
        drawCalibration(p, grid.left(), baseline);
        for (int col = 0; col < 4; ++col) {
            const Lead& lead = leads[row][col];
            const qreal left = traceLeft + col * columnWidth;
            // Column col shows seconds col·2.5 to (col+1)·2.5, so a row reads on in time from left
            // to right.
            drawTrace(p, left, baseline, col * columnSeconds, (col + 1) * columnSeconds,
                      leadSignal(lead.shape, rPeaks));
            drawLeadLabel(p, left + 5, top + 16, QString::fromLatin1(lead.name));
            // A short vertical tick marks each column change; the first column has none.
            if (col > 0) {
                setTracePen(p);
                p.drawLine(QPointF(left, baseline - 7), QPointF(left, baseline + 7));
            }
        }
    }

    const qreal stripTop = grid.top() + 3 * rowHeight;
    const qreal stripBaseline = stripTop + 55;
    drawCalibration(p, grid.left(), stripBaseline);
    // The strip spans all four columns, 10 s, using lead II's shape from leads[1][0].
    drawTrace(p, traceLeft, stripBaseline, 0.0, 4 * columnSeconds,
              leadSignal(leads[1][0].shape, rPeaks));
    drawLeadLabel(p, traceLeft + 5, stripTop + 16, QStringLiteral("II"));
    return image;
}

QImage atrialFibrillationStrip(QSize size) {
    QImage image = whitePicture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawHeading(p, size.width(), QStringLiteral("II 导联心电图（节律条图）"));

    const int big = 5 * pxPerMm;
    // The height is rounded down to whole big squares below the 32 px heading, with 4 px spare.
    const QRect grid = gridRect(size, 32, (size.height() - 36) / big * big);
    drawPaper(p, grid);

    // Irregularly irregular ventricular response, no repeating pattern.
    const double rrIntervals[] = {0.62, 0.94, 0.51, 0.77, 1.08, 0.58, 0.70, 0.47, 0.89,
                                  0.66, 1.01, 0.55, 0.80, 0.60, 0.95, 0.52, 0.73, 0.86};
    std::vector<double> rPeaks;
    double r = 0.28;
    // Peaks accumulate from 0.28 s: 0.28, 0.90, 1.84 s and so on.
    for (double interval : rrIntervals) {
        rPeaks.push_back(r);
        r += interval;
    }

    // Fibrillatory baseline: small waves of several incommensurate rates
    // (about 230–470/min) whose sum never repeats within the strip.
    const Signal fWaves = [](double t) {
        // swell varies between 0.5 and 1.0 at 0.31 Hz. The rates 5.7, 7.9 and 3.9 Hz are about
        // 342, 474 and 234/min, and their sum stays within 0.095 mV, under 3 px.
        const double swell = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 0.31 * t);
        return 0.045 * swell * std::sin(2 * std::numbers::pi * 5.7 * t + 0.3) +
               0.030 * std::sin(2 * std::numbers::pi * 7.9 * t + 1.7) +
               0.020 * std::sin(2 * std::numbers::pi * 3.9 * t + 4.1);
    };
    // p is 0, so no P wave is drawn; only fWaves show before each QRS.
    const Complex conducted{0.0, -0.05, 1.2, -0.22, 0.2, 0.0};

    const qreal baseline = grid.top() + grid.height() * 0.62;
    const qreal traceLeft = grid.left() + pulseMargin;
    drawCalibration(p, grid.left(), baseline);
    // The trace fills the grid to its right edge. For example, a 975 px grid gives (974 − 30) / 75
    // ≈ 12.6 s.
    const double seconds = (grid.right() - traceLeft) / pxPerSecond;
    drawTrace(p, traceLeft, baseline, 0.0, seconds, leadSignal(conducted, rPeaks, fWaves));
    drawLeadLabel(p, traceLeft + 5, grid.top() + 16, QStringLiteral("II"));
    return image;
}
