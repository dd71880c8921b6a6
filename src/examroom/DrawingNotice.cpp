/*
 * Builds a frameless, always-on-top, fixed-size aqua notice window that holds one bold line of
 * text and sits over its owner.
 */
#include "examroom/DrawingNotice.h"

#include <QLabel>

DrawingNotice::DrawingNotice(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("智能抽题"));
    // A notice only: the exam room keeps the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFixedSize(685, 97);
    setAutoFillBackground(true);
    QPalette aqua = palette();
    aqua.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(aqua);
    auto* text = new QLabel(QStringLiteral("您好！ 本系统正在进行智能抽题，请稍候......"), this);
    QFont font = text->font();
    font.setPixelSize(13);
    font.setBold(true);
    text->setFont(font);
    text->adjustSize();
    text->move(160, 40);
    // The position is taken once, from the owner's global top-left corner, so the notice does not
    // follow the owner later; with no owner, the window system places it.
    if (owner)
        move(owner->mapToGlobal(QPoint(0, 0)) + QPoint(165, 350));
}
