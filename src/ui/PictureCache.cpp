#include "ui/PictureCache.h"

#include "core/ProgramFolder.h"
#include "ui/PictureCatalogue.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>

#include <algorithm>

namespace {
struct Store {
    // By name, then by the density it was made for.
    QHash<QString, QHash<qreal, QPixmap>> pictures;
    QSet<QString> reported;
    QStringList newlyMissing;
};

Store& store() {
    static Store s;
    return s;
}

// The picture for a screen of `density`: the double-density file where the screen is denser
// than the program's pixels, scaled smoothly to that density unless it is exactly 2, so that
// the painter never stretches it; otherwise the ordinary file. The double-density name is
// looked up on its own, ignoring letter case as every name of the program folder is.
QPixmap load(const QString& name, qreal density) {
    if (density > 1) {
        QImage dense(ProgramFolder::path(PictureCatalogue::doubleDensityName(name)));
        if (!dense.isNull()) {
            if (!qFuzzyCompare(density, 2.0))
                dense = dense.scaled((QSizeF(dense.size()) * (density / 2)).toSize(),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            dense.setDevicePixelRatio(density);
            return QPixmap::fromImage(dense);
        }
    }
    return QPixmap(ProgramFolder::path(name));
}
}  // namespace

QPixmap PictureCache::get(const QString& name) {
    return get(name, qApp ? qApp->devicePixelRatio() : 1.0);
}

QPixmap PictureCache::get(const QString& name, qreal devicePixelRatio) {
    // Densities at or below the program's own share its ordinary pictures.
    const qreal density = std::max(devicePixelRatio, 1.0);
    Store& s = store();
    QHash<qreal, QPixmap>& made = s.pictures[name];
    const auto found = made.constFind(density);
    if (found != made.constEnd())
        return found.value();
    const QPixmap picture = load(name, density);
    if (picture.isNull() && !s.reported.contains(name)) {
        s.reported.insert(name);
        s.newlyMissing << name;
    }
    made.insert(density, picture);
    return picture;
}

QStringList PictureCache::takeNewlyMissing() {
    return std::exchange(store().newlyMissing, {});
}

void PictureCache::clear() {
    store() = Store();
}
