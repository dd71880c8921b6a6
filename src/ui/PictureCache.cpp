#include "ui/PictureCache.h"

#include "core/ProgramFolder.h"

#include <QSet>

namespace {
struct Store {
    QHash<QString, QPixmap> pictures;
    QSet<QString> reported;
    QStringList newlyMissing;
};

Store& store() {
    static Store s;
    return s;
}
}  // namespace

QPixmap PictureCache::get(const QString& name) {
    Store& s = store();
    const auto found = s.pictures.constFind(name);
    if (found != s.pictures.constEnd())
        return found.value();
    QPixmap picture(ProgramFolder::path(name));
    if (picture.isNull() && !s.reported.contains(name)) {
        s.reported.insert(name);
        s.newlyMissing << name;
    }
    s.pictures.insert(name, picture);
    return picture;
}

QStringList PictureCache::takeNewlyMissing() {
    return std::exchange(store().newlyMissing, {});
}

void PictureCache::clear() {
    store() = Store();
}
