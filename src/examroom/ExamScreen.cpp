/*
 * Lays out and paints the full-screen exam screens: every show or resize calls place() with half
 * the width as the centre line, and the background picture is stretched over the whole window.
 */
#include "examroom/ExamScreen.h"

#include "ui/PictureCache.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>

ExamScreen::ExamScreen(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
}

QLabel* ExamScreen::picture(const QString& name) {
    auto* label = new QLabel(this);
    label->setPixmap(PictureCache::get(name));
    label->adjustSize();
    return label;
}

void ExamScreen::showEvent(QShowEvent* event) {
    // Without a screen the window takes 1024×768 at the origin.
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
    // A picture that cannot be loaded leaves a plain blue fill.
    if (background.isNull())
        painter.fillRect(rect(), QColor(22, 74, 140));
    else
        painter.drawPixmap(rect(), background);
}
