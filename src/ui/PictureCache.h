#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

// The interface pictures in tp/, read once and kept. A picture that cannot be read is
// remembered, so the candidate is told about it once and not at every mouse move.
class PictureCache {
public:
    // `name` as the window design writes it ("/tp/KSTK-2.jpg"); null when unreadable.
    static QPixmap get(const QString& name);
    // The names that failed since the last call, each reported only once.
    static QStringList takeNewlyMissing();
    static void clear();
};
