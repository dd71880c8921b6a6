#pragma once

#include <QImage>
#include <QSize>

// Window bands the program stretches behind its controls and the product logo, `size` program
// pixels drawn at `scale` device pixels each; and the program's icon for the desktop's menus,
// which the desktop asks for in device pixels.
QImage titleBand(QSize size, qreal scale);
QImage banner(QSize size, qreal scale);
QImage logo(QSize size, qreal scale);
QImage captionBand(QSize size, qreal scale);
QImage pageBar(QSize size, qreal scale);
QImage appIcon(QSize size);
