/*
 * Draws line icons on a 24×24 design grid. drawIcon saves the painter, maps the box onto that
 * grid, sets a default pen from ink.line and ink.stroke with round caps and no brush, then
 * dispatches on IconKind to one helper and restores. Helpers draw outlines with that default pen
 * and switch to accent, alert or onAccent fills and pens inside save/restore pairs, so later
 * strokes in the same helper fall back to the default. Pen widths are scaled by the transform, so
 * ink.stroke is in grid units. arrowHead, circularArrow, database and badge are shared pieces.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Filled triangular head whose tip is at `tip`, pointing along `dir`.
void arrowHead(QPainter& p, QPointF tip, QPointF dir, qreal size, const QColor& colour) {
    // dir must be non-zero; it is only used for its direction.
    const qreal len = std::hypot(dir.x(), dir.y());
    const QPointF d = dir / len;
    const QPointF n(-d.y(), d.x());
    const QPointF base = tip - d * size;
    // The base lies size behind the tip, with half-width 0.6·size. A size of 3 gives a head 3 long
    // and 3.6 wide.
    const QPolygonF head{tip, base + n * size * 0.6, base - n * size * 0.6};
    // save/restore keeps the caller's pen and brush for the strokes that follow.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.restore();
}

// A circular arrow on the circle around c from startDeg through sweepDeg
// (positive runs counter-clockwise on screen), with a head at its end.
void circularArrow(QPainter& p, QPointF c, qreal r, qreal startDeg, qreal sweepDeg, qreal headSize,
                   const QColor& colour) {
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, sweepDeg);
    p.drawPath(arc);
    const qreal end = qDegreesToRadians(startDeg + sweepDeg);
    // Qt arc angles run counter-clockwise from 3 o'clock with y pointing up, so the sine is
    // subtracted for screen y.
    const QPointF endPoint(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    const qreal turn = sweepDeg > 0 ? 1.0 : -1.0;
    // The tangent (−sin, −cos) follows a counter-clockwise sweep and is flipped for a negative
    // sweep. The tip goes 0.6 head sizes beyond the arc end, so the base falls 0.4 back and covers
    // the arc's flat cap.
    const QPointF tangent(-std::sin(end) * turn, -std::cos(end) * turn);
    arrowHead(p, endPoint + tangent * headSize * 0.6, tangent, headSize, colour);
}

void database(QPainter& p) {
    // A cylinder: a top ellipse centred at y = 5, sides down to 17, a lower half-ellipse closing
    // the bottom and a middle band arc at y = 11.
    const QRectF top(3, 2.5, 14, 5);
    p.drawEllipse(top);
    QPainterPath body;
    body.moveTo(3, 5);
    body.lineTo(3, 17);
    // From the left point (180°) through the bottom to the right, 180° more.
    body.arcTo(QRectF(3, 14.5, 14, 5), 180, 180);
    body.lineTo(17, 5);
    p.drawPath(body);
    QPainterPath middle;
    middle.arcMoveTo(QRectF(3, 8.5, 14, 5), 180);
    middle.arcTo(QRectF(3, 8.5, 14, 5), 180, 180);
    p.drawPath(middle);
}

// Accent disc at the lower right, the base of the backup and restore marks.
void badge(QPainter& p, const IconInk& ink) {
    p.save();
    p.setBrush(ink.accent);
    p.setPen(Qt::NoPen);
    // Radius 5.5 around (18, 18) reaches 23.5, just inside the 24 grid.
    p.drawEllipse(QPointF(18, 18), 5.5, 5.5);
    p.restore();
}

void drawBooks(QPainter& p, const IconInk& ink) {
    const QRectF books[] = {{4, 4, 15, 4.6}, {6, 10, 15, 4.6}, {3, 16, 17, 4.6}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 1 ? QBrush(ink.accent) : Qt::NoBrush);
        p.drawRoundedRect(books[i], 1.2, 1.2);
        const qreal x = books[i].right() - 3;
        p.drawLine(QPointF(x, books[i].top() + 1), QPointF(x, books[i].bottom() - 1));
    }
}

void drawStar(QPainter& p, const IconInk& ink) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices alternate between radius 9.8 and 4.2, 36° apart, starting straight up. The
        // centre sits at y = 12.8, slightly below the middle.
        const qreal r = i % 2 ? 4.2 : 9.8;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        star << QPointF(12 + r * std::cos(a), 12.8 + r * std::sin(a));
    }
    p.setBrush(ink.accent);
    p.drawPolygon(star);
}

void drawChat(QPainter& p, const IconInk& ink) {
    QPainterPath big;
    big.addRoundedRect(QRectF(2, 3, 15, 10.5), 3, 3);
    big.moveTo(5, 13);
    big.lineTo(4, 17.5);
    big.lineTo(9.5, 13);
    // simplified() merges the tail into the rounded rectangle, so the outline has no seam where
    // they overlap.
    p.drawPath(big.simplified());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.line);
    for (qreal x : {6.0, 9.5, 13.0})
        p.drawEllipse(QPointF(x, 8.2), 1.2, 1.2);
    p.restore();

    QPainterPath small;
    small.addRoundedRect(QRectF(11, 11, 11, 8), 2.6, 2.6);
    small.moveTo(17, 18.5);
    small.lineTo(20, 22);
    small.lineTo(19.5, 18.5);
    // The small bubble is filled and drawn last, so it covers the lower right of the big one and
    // keeps the default outline.
    p.setBrush(ink.accent);
    p.drawPath(small.simplified());
}

void drawClipboard(QPainter& p, const IconInk& ink) {
    p.drawRoundedRect(QRectF(4.5, 4, 15, 18), 2, 2);
    p.save();
    p.setBrush(ink.line);
    // The clip is filled with the line colour and still outlined by the default pen.
    p.drawRoundedRect(QRectF(8.5, 2, 7, 4), 1, 1);
    p.setPen(QPen(ink.accent, ink.stroke * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{8, 12.5}, {10.8, 15.3}, {16, 9.5}});
    p.restore();
    p.drawLine(QPointF(8, 18.8), QPointF(16, 18.8));
}

void drawWrongSheet(QPainter& p, const IconInk& ink) {
    p.drawRoundedRect(QRectF(3, 2.5, 14, 18), 1.5, 1.5);
    p.drawLine(QPointF(6, 7), QPointF(14, 7));
    p.drawLine(QPointF(6, 10.5), QPointF(14, 10.5));
    p.drawLine(QPointF(6, 14), QPointF(10, 14));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.alert);
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    p.setPen(QPen(ink.onAccent, ink.stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.3, 15.3), QPointF(19.7, 19.7));
    p.drawLine(QPointF(19.7, 15.3), QPointF(15.3, 19.7));
    p.restore();
}

void drawBackup(QPainter& p, const IconInk& ink) {
    database(p);
    badge(p, ink);
    p.save();
    p.setPen(QPen(ink.onAccent, ink.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft runs from 21 up to 16. The head tip at 14.2 puts its base at 17.2, overlapping the
    // shaft's end.
    p.drawLine(QPointF(18, 21), QPointF(18, 16));
    arrowHead(p, QPointF(18, 14.2), QPointF(0, -1), 3, ink.onAccent);
    p.restore();
}

void drawRestore(QPainter& p, const IconInk& ink) {
    database(p);
    badge(p, ink);
    p.save();
    p.setPen(QPen(ink.onAccent, ink.stroke * 0.9, Qt::SolidLine, Qt::FlatCap));
    // An arc of radius 2.9 around the badge centre from −60° to 190°. It ends at about (15.1,
    // 18.5) with the head pointing down.
    circularArrow(p, QPointF(18, 18), 2.9, -60, 250, 3.2, ink.onAccent);
    p.restore();
}

void drawUpgrade(QPainter& p, const IconInk& ink) {
    p.drawEllipse(QPointF(12, 12), 9.8, 9.8);
    p.save();
    p.setPen(QPen(ink.accent, ink.stroke * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 17.5), QPointF(12, 7.5));
    p.drawPolyline(QPolygonF{{7.8, 11.5}, {12, 7.2}, {16.2, 11.5}});
    p.restore();
}

void drawHeadset(QPainter& p, const IconInk& ink) {
    QPainterPath band;
    band.arcMoveTo(QRectF(4, 3, 16, 17), 180);
    // A negative sweep runs clockwise, so the band goes from the left point over the top.
    band.arcTo(QRectF(4, 3, 16, 17), 180, -180);
    p.drawPath(band);
    p.save();
    p.setBrush(ink.line);
    p.drawRoundedRect(QRectF(2.8, 10.5, 4.4, 7.5), 1.6, 1.6);
    p.drawRoundedRect(QRectF(16.8, 10.5, 4.4, 7.5), 1.6, 1.6);
    p.restore();
    QPainterPath wire;
    wire.moveTo(19, 18);
    // The cable leaves the right earcup and curves down to the microphone at (10–15, 19.6–23).
    wire.quadTo(19, 21.3, 14.5, 21.3);
    p.drawPath(wire);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawRoundedRect(QRectF(10, 19.6, 5, 3.4), 1.7, 1.7);
    p.restore();
}

void drawCart(QPainter& p, const IconInk& ink) {
    p.save();
    p.setBrush(ink.accent);
    // The basket is filled with the accent colour first, so the handle and rail line drawn next
    // lie on top of it.
    p.drawPolygon(QPolygonF{{6.2, 7}, {21.5, 7}, {19.8, 13.5}, {7.6, 13.5}});
    p.restore();
    p.drawPolyline(QPolygonF{{1.8, 3.8}, {4.8, 3.8}, {7.6, 16.5}, {19.5, 16.5}});
    p.save();
    p.setBrush(ink.line);
    p.drawEllipse(QPointF(9, 20), 1.5, 1.5);
    p.drawEllipse(QPointF(18, 20), 1.5, 1.5);
    p.restore();
}

void drawHelp(QPainter& p, const IconInk& ink) {
    p.drawEllipse(QPointF(12, 12), 9.8, 9.8);
    p.save();
    p.setPen(QPen(ink.accent, ink.stroke * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hook;
    hook.moveTo(8.8, 9.4);
    hook.cubicTo(8.8, 6.0, 15.2, 6.0, 15.2, 9.4);
    hook.cubicTo(15.2, 11.6, 12, 11.8, 12, 14.3);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(12, 17.4), 1.35, 1.35);
    p.restore();
}

void drawEye(QPainter& p, const IconInk& ink, bool crossed) {
    QPainterPath lid;
    lid.moveTo(1.5, 12);
    // Two quadratic curves with controls at y = 1.5 and 22.5 meet at the corners to form the
    // almond outline.
    lid.quadTo(12, 1.5, 22.5, 12);
    lid.quadTo(12, 22.5, 1.5, 12);
    p.drawPath(lid);
    p.save();
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(12, 12), 3.6, 3.6);
    p.restore();
    if (crossed) {
        p.save();
        p.setPen(QPen(ink.alert, ink.stroke * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        p.restore();
    }
}

void drawRedo(QPainter& p, const IconInk& ink) {
    p.save();
    p.setPen(QPen(ink.accent, ink.stroke * 1.2, Qt::SolidLine, Qt::FlatCap));
    // Starts at 200° and sweeps 250° clockwise, ending at −50° on the lower right with a head of
    // 7.
    circularArrow(p, QPointF(12, 12.5), 7.5, 200, -250, 7, ink.accent);
    p.restore();
}

void drawSubmit(QPainter& p, const IconInk& ink) {
    const QPolygonF plane{{2, 11}, {22, 2.5}, {15.5, 21.5}, {11, 13}};
    p.save();
    p.setBrush(ink.accent);
    p.drawPolygon(plane);
    p.restore();
    // The fold line joins the inner notch (11, 13) to the nose (22, 2.5).
    p.drawLine(QPointF(11, 13), QPointF(22, 2.5));
}

void drawMagnifier(QPainter& p, const IconInk& ink, bool plus) {
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.save();
    // The handle is 1.6 times the stroke width. The minus bar is always drawn, and plus adds the
    // vertical bar.
    p.setPen(QPen(ink.line, ink.stroke * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
    p.setPen(QPen(ink.accent, ink.stroke * 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (plus)
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
    p.restore();
}

void drawCorners(QPainter& p, bool outward) {
    // Each corner as three points; outward brackets sit on the frame edge,
    // inward ones are pulled towards the centre.
    const qreal a = outward ? 3 : 8.5;
    // Outward: the corner vertex is at 3 with arms reaching to 8.5. Inward: the vertex is at 8.5
    // with arms pointing back out to 3. c and d mirror a and b across the 24 grid.
    const qreal b = outward ? 8.5 : 3;
    const qreal c = 24 - a;
    const qreal d = 24 - b;
    p.drawPolyline(QPolygonF{{a, b}, {a, a}, {b, a}});
    p.drawPolyline(QPolygonF{{d, a}, {c, a}, {c, b}});
    p.drawPolyline(QPolygonF{{c, d}, {c, c}, {d, c}});
    p.drawPolyline(QPolygonF{{b, c}, {a, c}, {a, d}});
}

// A cross knocked out of an alert disc: the window closes, nothing is undone.
void drawCloseMark(QPainter& p, const IconInk& ink) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.alert);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(QPen(ink.onAccent, ink.stroke * 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    p.restore();
}

// A disc holding a white arrow; direction -1 points left, +1 right.
void drawStepArrow(QPainter& p, const IconInk& ink, qreal direction) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    p.setPen(QPen(ink.onAccent, ink.stroke * 1.5, Qt::SolidLine, Qt::RoundCap));
    // The shaft runs from 12 − 6d to 12 + d. The head tip at 12 + 7d puts the head's base at 12 −
    // 0.5d, overlapping the shaft by 1.5.
    p.drawLine(QPointF(12 - 6 * direction, 12), QPointF(12 + 1 * direction, 12));
    p.restore();
    arrowHead(p, QPointF(12 + 7 * direction, 12), QPointF(direction, 0), 7.5, ink.onAccent);
}

void drawCalculator(QPainter& p, const IconInk& ink) {
    p.drawRoundedRect(QRectF(4.5, 2, 15, 20), 2.2, 2.2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawRoundedRect(QRectF(7, 4.6, 10, 4.4), 1, 1);
    // Three rows of keys; the last one, the equals key, stands out.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool equals = row == 2 && column == 2;
            p.setBrush(equals ? ink.alert : ink.line);
            // Keys of 2.8×2.5 on a 3.6×3.5 pitch span x 7–17 and y 11–20.5, inside the 4.5–19.5 by
            // 2–22 body.
            p.drawRoundedRect(QRectF(7 + 3.6 * column, 11 + 3.5 * row, 2.8, 2.5), 0.6, 0.6);
        }
    }
    p.restore();
}

// A sheet with a folded corner and a tick badge: the paper is handed in.
void drawHandIn(QPainter& p, const IconInk& ink) {
    p.drawPolygon(QPolygonF{{4, 2.5}, {13.5, 2.5}, {18, 7}, {18, 21.5}, {4, 21.5}});
    // A folded corner: the sheet's cut edge plus the crease drawn back to (13.5, 7) and (18, 7).
    p.drawPolyline(QPolygonF{{13.5, 2.5}, {13.5, 7}, {18, 7}});
    p.drawLine(QPointF(7, 10), QPointF(12, 10));
    p.drawLine(QPointF(7, 13.5), QPointF(14.5, 13.5));
    p.drawLine(QPointF(7, 17), QPointF(10.5, 17));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.alert);
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    p.setPen(QPen(ink.onAccent, ink.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick is drawn in onAccent over the alert disc.
    p.drawPolyline(QPolygonF{{15, 17.6}, {16.9, 19.4}, {20.1, 15.8}});
    p.restore();
}

}  // namespace

void drawIcon(QPainter& p, IconKind kind, const QRectF& box, const IconInk& ink) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Unequal box sides stretch the icon, and they stretch the stroke width with it.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    p.setPen(QPen(ink.line, ink.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // There is no default case: a kind without a case here leaves the box empty.
    switch (kind) {
        case IconKind::Books:
            drawBooks(p, ink);
            break;
        case IconKind::Star:
            drawStar(p, ink);
            break;
        case IconKind::Chat:
            drawChat(p, ink);
            break;
        case IconKind::Clipboard:
            drawClipboard(p, ink);
            break;
        case IconKind::WrongSheet:
            drawWrongSheet(p, ink);
            break;
        case IconKind::Backup:
            drawBackup(p, ink);
            break;
        case IconKind::Restore:
            drawRestore(p, ink);
            break;
        case IconKind::Upgrade:
            drawUpgrade(p, ink);
            break;
        case IconKind::Headset:
            drawHeadset(p, ink);
            break;
        case IconKind::Cart:
            drawCart(p, ink);
            break;
        case IconKind::Help:
            drawHelp(p, ink);
            break;
        case IconKind::Eye:
            drawEye(p, ink, false);
            break;
        case IconKind::EyeOff:
            drawEye(p, ink, true);
            break;
        case IconKind::Redo:
            drawRedo(p, ink);
            break;
        case IconKind::Submit:
            drawSubmit(p, ink);
            break;
        case IconKind::ZoomIn:
            drawMagnifier(p, ink, true);
            break;
        case IconKind::ZoomOut:
            drawMagnifier(p, ink, false);
            break;
        case IconKind::FullScreen:
            drawCorners(p, true);
            break;
        case IconKind::ExitFullScreen:
            drawCorners(p, false);
            break;
        case IconKind::CloseWindow:
            drawCloseMark(p, ink);
            break;
        case IconKind::PreviousQuestion:
            drawStepArrow(p, ink, -1);
            break;
        case IconKind::NextQuestion:
            drawStepArrow(p, ink, 1);
            break;
        case IconKind::Calculator:
            drawCalculator(p, ink);
            break;
        case IconKind::HandIn:
            drawHandIn(p, ink);
            break;
    }
    p.restore();
}
