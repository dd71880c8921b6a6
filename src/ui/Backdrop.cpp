#include "ui/Backdrop.h"

#include "ui/PictureCache.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace {
// Follows the parent's resizes.
class FillParent : public QObject {
public:
    explicit FillParent(QWidget* child) : QObject(child), m_child(child) {
        child->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_child->setGeometry(m_child->parentWidget()->rect());
        return false;
    }

private:
    QWidget* m_child;
};

// A label that also places a picture of any density correctly when the picture is not
// stretched and only a part of it shows (a band showing its right end): the style's own
// placement takes the hidden part's width in program pixels as if they were the picture's
// pixels, and on an enlarged screen shows the wrong part.
class BackdropLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QPixmap picture = pixmap();
        if (hasScaledContents() || picture.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QRect placed = QStyle::alignedRect(layoutDirection(), alignment(),
                                                 picture.deviceIndependentSize().toSize(), rect());
        painter.drawPixmap(placed.topLeft(), picture);
    }
};
}  // namespace

QLabel* Backdrop::picture(QWidget* parent, const QString& name) {
    auto* label = new BackdropLabel(parent);
    label->setPixmap(PictureCache::get(name, parent->devicePixelRatioF()));
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->lower();
    return label;
}

void Backdrop::fillParent(QWidget* child) {
    new FillParent(child);
}
