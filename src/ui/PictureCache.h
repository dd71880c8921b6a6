#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

// The interface pictures in tp/, read once and kept. A picture that cannot be read is
// remembered, so the candidate is told about it once and not at every mouse move.
//
// On a screen that shows the program enlarged (more than one device pixel to the program's
// pixel) a picture comes from its double-density file ("kstk-1@2x.jpg" beside "kstk-1.jpg"),
// brought to the screen's exact density, so that it is drawn pixel for pixel and stays sharp.
// Without that file the ordinary picture serves.
class PictureCache {
public:
    // `name` as the window design writes it ("/tp/KSTK-2.jpg"), for the screens of the
    // application; null when unreadable.
    static QPixmap get(const QString& name);
    // The same for a screen of the given density (a widget's devicePixelRatioF()).
    static QPixmap get(const QString& name, qreal devicePixelRatio);
    // The names that failed since the last call, each reported only once.
    static QStringList takeNewlyMissing();
    static void clear();
};
