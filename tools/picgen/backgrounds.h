#pragma once

#include <QImage>
#include <QSize>

// Window bands the program stretches behind its controls, the product logo, and the
// program's icon for the desktop's menus.
QImage titleBand(QSize size);
QImage banner(QSize size);
QImage logo(QSize size);
QImage appIcon(QSize size);
QImage captionBand(QSize size);
QImage pageBar(QSize size);
