/*
 * Paints each button of the interface in one state (normal, hover or pressed) as a `QImage`. Each
 * public function makes a canvas at the given scale and paints the band that sits behind the
 * button, so the edges match the surrounding strip. It then adds a state-dependent face, draws an
 * icon via `drawIcon` and finally the caption. Pressed contents shift by `pressOffset`. The
 * exam-room buttons take their colours from the `FaceInk` tables, indexed through `stateIndex`,
 * and share `paintFace`.
 */
#include "buttons.h"

#include "theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// As with the background pictures, the white fill is what an unpainted RGB32 pixel shows.
QImage blank(QSize size, qreal scale) {
    QImage image = Theme::canvas(size, scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Pressed contents move down-right by a pixel so the button reads as pushed in.
qreal pressOffset(ButtonState state) {
    return state == ButtonState::Pressed ? 1.0 : 0.0;
}

// A normal toolbar button has no face, so it blends into the band. Hover adds a translucent white
// face and pressed a translucent dark one.
void toolFace(QPainter& p, const QRectF& face, ButtonState state) {
    if (state == ButtonState::Normal)
        return;
    const bool hover = state == ButtonState::Hover;
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, hover ? QColor(255, 255, 255, 78) : QColor(0, 0, 0, 80));
    g.setColorAt(1, hover ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 40));
    p.setBrush(g);
    p.setPen(QPen(hover ? QColor(255, 255, 255, 130) : QColor(0, 60, 66, 200), 1));
    p.drawRoundedRect(face, 5, 5);
    if (!hover) {
        // Inner shadow along the top edge gives the inset look.
        p.setPen(QPen(QColor(0, 0, 0, 70), 1));
        p.drawLine(QPointF(face.left() + 4, face.top() + 1.5),
                   QPointF(face.right() - 4, face.top() + 1.5));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        // The faint white line sits one pixel below the face, inside the extra bottom margin
        // `toolButton` leaves.
        p.drawLine(QPointF(face.left() + 4, face.bottom() + 1),
                   QPointF(face.right() - 4, face.bottom() + 1));
    }
}

// Each case sets both gradient stops and the border; the switch covers all three states.
void pageFace(QPainter& p, const QRectF& face, ButtonState state) {
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    QColor border;
    switch (state) {
        case ButtonState::Normal:
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(1, QColor(234, 240, 245));
            border = QColor(176, 194, 208);
            break;
        case ButtonState::Hover:
            g.setColorAt(0, QColor(246, 254, 254));
            g.setColorAt(1, QColor(212, 238, 240));
            border = Theme::frameTeal;
            break;
        case ButtonState::Pressed:
            g.setColorAt(0, QColor(190, 214, 220));
            g.setColorAt(1, QColor(214, 230, 235));
            border = QColor(0, 100, 108);
            break;
    }
    p.setBrush(g);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(face, 4, 4);
    // Only the pressed face gets the inner top shadow.
    if (state == ButtonState::Pressed) {
        p.setPen(QPen(QColor(0, 0, 0, 45), 1));
        p.drawLine(QPointF(face.left() + 3, face.top() + 1.5),
                   QPointF(face.right() - 3, face.top() + 1.5));
    }
}

void titleSymbol(QPainter& p, TitleSymbol symbol, QPointF c) {
    // Integer centre plus half a pixel keeps one-pixel strokes crisp.
    const qreal x = std::floor(c.x()) + 0.5;
    const qreal y = std::floor(c.y()) + 0.5;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    switch (symbol) {
        case TitleSymbol::Minimise:
            p.drawLine(QPointF(x - 5, y), QPointF(x + 5, y));
            break;
        case TitleSymbol::Maximise:
            p.drawRect(QRectF(x - 5, y - 5, 10, 10));
            break;
        // A front square, 8 wide and placed lower-left, plus the visible top and right edges of a
        // second square behind it.
        case TitleSymbol::Restore:
            p.drawRect(QRectF(x - 5, y - 3, 8, 8));
            p.drawPolyline(QPolygonF{
                {x - 3, y - 3}, {x - 3, y - 5}, {x + 5, y - 5}, {x + 5, y + 3}, {x + 3, y + 3}});
            break;
        case TitleSymbol::Close:
            // The close cross uses a slightly heavier flat-capped pen over an 11 × 11 span.
            p.setPen(QPen(Qt::white, 1.25, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(x - 5.5, y - 5.5), QPointF(x + 5.5, y + 5.5));
            p.drawLine(QPointF(x + 5.5, y - 5.5), QPointF(x - 5.5, y + 5.5));
            break;
    }
}

// Colours of a rounded face in one state; inset faces get an inner shadow
// along the top instead of a highlight.
struct FaceInk {
    QColor top;
    QColor bottom;
    QColor border;
    QColor caption;
};

void paintFace(QPainter& p, const QRectF& face, qreal radius, const FaceInk& ink, bool inset) {
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, ink.top);
    g.setColorAt(1, ink.bottom);
    p.setBrush(g);
    p.setPen(QPen(ink.border, 1));
    p.drawRoundedRect(face, radius, radius);
    const qreal y = face.top() + 1.5;
    p.setPen(QPen(inset ? QColor(0, 0, 0, 55) : QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(face.left() + radius, y), QPointF(face.right() - radius, y));
}

// Log-in buttons, by tone and then state (normal, hover, pressed).
const FaceInk examFaces[2][3] = {
    {
        {QColor(74, 190, 110), QColor(30, 148, 76), QColor(16, 108, 54), Qt::white},
        {QColor(104, 212, 136), QColor(44, 170, 94), QColor(14, 112, 56), Qt::white},
        {QColor(22, 120, 60), QColor(36, 142, 74), QColor(10, 84, 40), QColor(232, 248, 236)},
    },
    {
        {QColor(252, 253, 255), QColor(214, 228, 245), QColor(122, 156, 200), Theme::examNavy},
        {QColor(255, 255, 255), QColor(234, 243, 253), QColor(255, 255, 255), Theme::examBlue},
        {QColor(186, 206, 232), QColor(212, 226, 244), QColor(60, 96, 150), Theme::examNavy},
    },
};

// Bottom bar buttons by state.
const FaceInk examBarFaces[3] = {
    {QColor(252, 254, 255), QColor(220, 234, 250), QColor(104, 144, 196), Theme::examInk},
    {QColor(255, 255, 255), QColor(238, 247, 255), Theme::examBlue, Theme::examBlue},
    {QColor(178, 204, 236), QColor(204, 224, 246), Theme::examNavy, Theme::examInk},
};

// ButtonState lists normal, hover and pressed in the order of the tables above.
int stateIndex(ButtonState state) {
    // This relies on the enum's order, Normal, Hover, Pressed (0, 1, 2), matching the rows of
    // `examFaces` and `examBarFaces`. Reordering the enum would swap the looks.
    return static_cast<int>(state);
}

}  // namespace

QImage toolButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                  qreal scale) {
    QImage image = blank(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    // The band is painted first so the face's rounded corners and translucent fills blend with the
    // toolbar behind.
    Theme::paintToolbarBand(p, all);
    // The face is inset 1.5 px on three sides and 2.5 px at the bottom, making room for the
    // pressed highlight line one pixel below it.
    toolFace(p, all.adjusted(1.5, 1.5, -1.5, -2.5), state);

    const qreal off = pressOffset(state);
    // The normal state tints the icon's main colour slightly; hover and pressed use pure white.
    const IconInk ink{state == ButtonState::Normal ? QColor(238, 250, 250) : QColor(Qt::white),
                      Theme::gold, Theme::coral, Theme::darkTeal, 1.8};
    // A 28-px icon, centred horizontally and 7 px from the top; the caption occupies y 40–57
    // beneath it.
    drawIcon(p, icon, QRectF((size.width() - 28) / 2.0 + off, 7 + off, 28, 28), ink);

    p.setFont(Theme::font(12));
    const QRectF textBox(off, 40 + off, size.width(), 17);
    p.setPen(QColor(0, 60, 66, 150));
    // A dark copy one pixel lower serves as the shadow, then the white caption goes on top.
    p.drawText(textBox.translated(0, 1), Qt::AlignHCenter | Qt::AlignVCenter, caption);
    p.setPen(Qt::white);
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, caption);
    return image;
}

QImage titleButton(QSize size, TitleSymbol symbol, ButtonState state, qreal scale) {
    QImage image = blank(size, scale);
    QPainter p(&image);
    prepare(p);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    Theme::paintTitleBand(p, all);
    // Only the close button turns red, brighter on hover and darker when pressed. The other
    // buttons get a translucent white or dark overlay, and a normal button shows only the band.
    if (symbol == TitleSymbol::Close && state != ButtonState::Normal)
        p.fillRect(all, state == ButtonState::Hover ? QColor(232, 17, 35) : QColor(170, 12, 26));
    else if (state == ButtonState::Hover)
        p.fillRect(all, QColor(255, 255, 255, 48));
    else if (state == ButtonState::Pressed)
        p.fillRect(all, QColor(0, 0, 0, 60));

    const qreal off = pressOffset(state);
    titleSymbol(p, symbol, QPointF(size.width() / 2.0 + off, size.height() / 2.0 + off));
    return image;
}

QImage pageButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                  qreal scale) {
    QImage image = blank(size, scale);
    QPainter p(&image);
    prepare(p);
    // The page bar is 31 high and the button sits centred in it.
    const qreal barOffset = (31 - size.height()) / 2.0;
    Theme::paintPageBar(p, QRectF(0, -barOffset, size.width(), 31));
    // The half-pixel inset puts the one-pixel border on pixel centres.
    pageFace(p, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), state);

    const qreal off = pressOffset(state);
    const qreal iconSize = 16;
    const QRectF iconBox(8 + off, (size.height() - iconSize) / 2.0 + off, iconSize, iconSize);
    const IconInk ink{QColor(0, 98, 106), Theme::frameTeal, QColor(214, 64, 52), Qt::white, 1.9};
    drawIcon(p, icon, iconBox, ink);

    p.setFont(Theme::font(13));
    p.setPen(state == ButtonState::Hover ? QColor(0, 84, 92) : Theme::ink);
    // Text starts 3 px after the 16-px icon and stops 6 px before the right edge, and is centred
    // in that box.
    const QRectF textBox(iconBox.right() + 3, off, size.width() - iconBox.right() - 3 - 6,
                         size.height());
    p.drawText(textBox, Qt::AlignCenter, caption);
    return image;
}

QImage examButton(QSize size, const QString& caption, ExamTone tone, ButtonState state,
                  qreal scale) {
    // The transparent canvas leaves the corners outside the rounded face clear over the backdrop.
    QImage image = Theme::canvas(size, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    prepare(p);
    const bool pressed = state == ButtonState::Pressed;
    const qreal off = pressOffset(state);
    const qreal radius = 6;
    // A soft shadow under a raised face; a pressed face sinks onto it.
    const QRectF face(1.5, 1.5 + off, size.width() - 3, size.height() - 5);
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 16, 48, 70));
        p.drawRoundedRect(face.translated(0, 2), radius, radius);
    }
    // Primary uses the first row of `examFaces` and Secondary the second.
    const FaceInk& ink = examFaces[tone == ExamTone::Primary ? 0 : 1][stateIndex(state)];
    paintFace(p, face, radius, ink, pressed);

    p.setFont(Theme::font(19));
    // Only the primary tone gets a dark caption shadow.
    if (tone == ExamTone::Primary) {
        p.setPen(QColor(0, 70, 30, 140));
        p.drawText(face.translated(0, 1), Qt::AlignCenter, caption);
    }
    p.setPen(ink.caption);
    p.drawText(face, Qt::AlignCenter, caption);
    return image;
}

QImage examBarButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                     qreal scale) {
    QImage image = blank(size, scale);
    // The bar's sky-blue replaces the white from `blank`, so the area around the face matches the
    // strip.
    image.fill(Theme::examSky);
    QPainter p(&image);
    prepare(p);
    const FaceInk& ink = examBarFaces[stateIndex(state)];
    const QRectF face(2.5, 3.5, size.width() - 5, size.height() - 7);
    if (state == ButtonState::Hover) {
        // A white halo lifts the hovered button off the strip.
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-px halo hugs the face one pixel outside it and is drawn before the face.
        p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), 6, 6);
    }
    paintFace(p, face, 5, ink, state == ButtonState::Pressed);

    const qreal off = pressOffset(state);
    const qreal iconSize = 24;
    const QRectF iconBox(face.left() + 8 + off, (size.height() - iconSize) / 2.0 + off, iconSize,
                         iconSize);
    const IconInk iconInk{Theme::examInk, QColor(28, 112, 204), QColor(236, 122, 28), Qt::white,
                          1.8};
    drawIcon(p, icon, iconBox, iconInk);

    p.setFont(Theme::font(16));
    p.setPen(ink.caption);
    // The caption fills the space from 2 px after the 24-px icon to 6 px short of the face's right
    // edge, centred in that box.
    const QRectF textBox(iconBox.right() + 2, off, face.right() - iconBox.right() - 6,
                         size.height());
    p.drawText(textBox, Qt::AlignCenter, caption);
    return image;
}
