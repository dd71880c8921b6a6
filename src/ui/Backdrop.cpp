#include "ui/Backdrop.h"

#include "ui/PictureCache.h"

#include <QEvent>
#include <QLabel>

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
}  // namespace

QLabel* Backdrop::picture(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setPixmap(PictureCache::get(name, parent->devicePixelRatioF()));
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->lower();
    return label;
}

void Backdrop::fillParent(QWidget* child) {
    new FillParent(child);
}
