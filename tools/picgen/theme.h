#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

class QPainter;

// Colours, bands and the caption font shared by every interface picture, so
// that buttons drawn on their own line up seamlessly with the bands behind them.
namespace Theme {

// The window frame colour; everything teal is derived from it.
inline const QColor frameTeal{0, 134, 143};
inline const QColor darkTeal{0, 96, 104};
inline const QColor gold{255, 204, 77};
inline const QColor coral{255, 107, 91};
inline const QColor ink{38, 50, 56};

// The exam-room simulation copies the calm blues of an official examination
// screen instead of the window's teal. Its bottom bar is a flat sky-blue strip
// the program paints itself, so the bar buttons take exactly that colour.
inline const QColor examNavy{12, 46, 102};
inline const QColor examBlue{30, 92, 168};
inline const QColor examSky{166, 202, 240};
inline const QColor examInk{24, 44, 78};
inline const QColor examGreen{30, 150, 82};

// A blank picture `size` program pixels large, holding `scale` device pixels per program
// pixel: a painter on it draws in program pixels at any scale, so one drawing serves every
// screen density. The caller fills it.
QImage canvas(QSize size, qreal scale, QImage::Format format);

// Preferred CJK family first; the rest are fallbacks tried in order.
QFont font(int pixelSize, bool bold = true);

// Makes sure a Simplified Chinese font is usable even on platforms whose font
// database does not read the system fonts, by loading well-known font files.
// Returns false when no font can draw Simplified Chinese.
bool ensureChineseFont();
bool hasPreferredFont();

// The bands are painted over the given rectangle; a button that sits inside a
// band passes the band's rectangle in its own coordinates so the colours match.
void paintTitleBand(QPainter& p, const QRectF& band);
void paintToolbarBand(QPainter& p, const QRectF& band);
void paintPageBar(QPainter& p, const QRectF& band);

}  // namespace Theme
