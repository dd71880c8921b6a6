#include "ui/PictureButton.h"

#include "ui/FocusFrame.h"
#include "ui/PictureCache.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString& objectName, const QString& caption,
                             const Pictures& pictures, QSize size, QWidget* parent)
    : QAbstractButton(parent), m_caption(caption), m_pictures(pictures), m_size(size) {
    setObjectName(objectName);
    setText(caption);
    setAccessibleName(caption);
    setToolTip(caption);
    setFixedSize(size);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, so that the program can be worked without a mouse; a click leaves
    // the focus where it was (in the page, in the tree).
    setFocusPolicy(Qt::TabFocus);
    m_current = m_pictures.normal;
    // The normal picture belongs to the window's design: read it now, not at first paint.
    PictureCache::get(m_current, devicePixelRatioF());
}

namespace {
PictureButton::Pictures picturesOf(const PictureCatalogue::Button& row) {
    const auto file = [](const char* name) { return QStringLiteral("/tp/") + QLatin1String(name); };
    const QString normal = file(row.files[0]);
    return {normal, file(row.files[1]), row.files[2] ? file(row.files[2]) : normal};
}
}  // namespace

PictureButton::PictureButton(const PictureCatalogue::Button& row, QWidget* parent)
    : PictureButton(QLatin1String(row.objectName), QString::fromUtf16(row.caption), picturesOf(row),
                    QSize(row.width, row.height), parent) {}

void PictureButton::showPicture(const QString& name) {
    if (m_current == name)
        return;
    // A picture that cannot be read leaves the previous one on the button.
    if (PictureCache::get(name, devicePixelRatioF()).isNull()) {
        emit pictureMissing();
        return;
    }
    m_current = name;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = PictureCache::get(m_current, devicePixelRatioF());
    if (!picture.isNull()) {
        // Made for this screen's density, the picture meets the device pixels one to one
        // unless the density leaves the button a fraction of a pixel over; that last bit is
        // smoothed rather than a row of pixels dropped.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture);
    } else {
        // Without its picture the button still says what it does.
        painter.fillRect(rect(), QColor(0, 134, 143));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
    }
    if (hasFocus())
        FocusFrame::paint(painter, shownRect());
}

QRect PictureButton::shownRect() const {
    // The title bar's buttons reach above and below the bar, and neighbours overlap by a
    // pixel or two: the frame goes round the part of the button that can be seen.
    const QWidget* parent = parentWidget();
    if (!parent)
        return rect();
    QRegion shown = QRegion(rect()) & QRect(mapFromParent(QPoint(0, 0)), parent->size());
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<PictureButton*>(this)) + 1; i < siblings.size();
         ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
        if (above && !above->isWindow() && above->isVisible())
            shown -= QRect(mapFromParent(above->pos()), above->size());
    }
    return shown.boundingRect();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    showPicture(m_pictures.hover);
    QAbstractButton::enterEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    showPicture(m_pictures.hover);
    QAbstractButton::mouseMoveEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    showPicture(m_pictures.normal);
    QAbstractButton::leaveEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // A focused button is pressed with Enter as well as with the space bar (which the base
    // class handles: down on press, click on release), as the candidates' desktops have
    // always done. Enter is taken here, so that it presses nothing else besides.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    showPicture(m_pictures.pressed);
    QAbstractButton::mousePressEvent(event);
}
