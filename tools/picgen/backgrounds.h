#pragma once

#include <QImage>
#include <QSize>

// Window bands the program stretches behind its controls, and the product logo.
QImage titleBand(QSize size);
QImage banner(QSize size);
QImage logo(QSize size);
QImage captionBand(QSize size);
QImage pageBar(QSize size);
