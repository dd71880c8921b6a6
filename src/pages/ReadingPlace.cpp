#include "pages/ReadingPlace.h"

#include "bank/Bank.h"
#include "bank/BankError.h"

#include <QSettings>

namespace {
const QString kChapter = QStringLiteral("lastRead/chapter");
const QString kView = QStringLiteral("lastRead/view");
const QString kQuestion = QStringLiteral("lastRead/question");
const QString kName = QStringLiteral("lastRead/chapterName");

}  // namespace

ReadingPlace ReadingPlace::load(const QString& path) {
    const QSettings settings(path, QSettings::IniFormat);
    ReadingPlace place;
    bool ok = false;
    place.chapterId = settings.value(kChapter).toInt(&ok);
    if (!ok || place.chapterId <= 0)
        return {};
    place.view = viewModeFromName(settings.value(kView).toString());
    // The review is one page of the day, never a chapter to come back to.
    if (place.view == ViewMode::Review)
        place.view = ViewMode::ExerciseSet;
    place.questionId = qMax(0, settings.value(kQuestion).toInt());
    place.chapterName = settings.value(kName).toString();
    return place;
}

bool ReadingPlace::save(const QString& path) const {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kChapter, chapterId);
    settings.setValue(kView, viewModeName(view));
    settings.setValue(kQuestion, questionId);
    settings.setValue(kName, chapterName);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool ReadingPlace::existsIn(const Bank& bank) const {
    if (!isValid())
        return false;
    try {
        // A chapter is a node of the third level, under a section under a part, as the
        // tree reads it.
        QSqlQuery query =
            bank.exec(QStringLiteral("select c.nodename from tree c join tree s on s.id=c.parentid "
                                     "join tree p on p.id=s.parentid where c.id=? and p.code=1"),
                      {chapterId});
        return query.next() && Bank::text(query, 0) == chapterName;
    } catch (const BankError&) {
        return false;
    }
}
