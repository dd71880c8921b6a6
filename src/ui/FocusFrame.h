#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// The mark of the control that has the keyboard focus: a dark ring two pixels wide along the
// edge of the part of the control that shows, and a white ring one pixel wide inside it. One
// of the two stands out over any picture, light or dark, and the picture itself stays as
// drawn.
namespace FocusFrame {

inline void ring(QPainter& painter, const QRect& r, int width, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

inline void paint(QPainter& painter, const QRect& shown) {
    if (shown.width() < 6 || shown.height() < 6)
        return;
    ring(painter, shown, 2, QColor(16, 24, 32));
    ring(painter, shown.adjusted(2, 2, -2, -2), 1, Qt::white);
}

}  // namespace FocusFrame
