#include "ExamScreen.h"

#include "app/PictureCache.h"

#include <QPainter>
#include <QScreen>

ExamScreen::ExamScreen(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
}

void ExamScreen::showEvent(QShowEvent* event) {
    setGeometry(screen() ? screen()->geometry() : QRect(0, 0, 1024, 768));
    place(width() / 2);
    QDialog::showEvent(event);
}

void ExamScreen::resizeEvent(QResizeEvent* event) {
    place(width() / 2);
    QDialog::resizeEvent(event);
}

void ExamScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap background = PictureCache::get(QStringLiteral("/tp/kcbj.jpg"));
    if (background.isNull())
        painter.fillRect(rect(), QColor(22, 74, 140));
    else
        painter.drawPixmap(rect(), background);
}
