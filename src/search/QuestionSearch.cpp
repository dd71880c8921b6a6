#include "search/QuestionSearch.h"

#include "core/Text.h"
#include "search/SearchIndex.h"

#include <algorithm>

namespace {
// The trigram index needs three characters; shorter texts are found by reading every row.
constexpr int kTrigram = 3;

// LIKE's own wildcards in the candidate's text stand for themselves.
QString likePattern(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The whole text as one FTS5 string: inside double quotes nothing is an operator.
QString phrase(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Where the text stands, by LIKE's rule in both paths so that long and short texts match
// alike (the trigram index alone would also fold the case of non-Latin letters).
const QString kPlace = QStringLiteral(
    "case when d.stem like :p escape '\\' then 0 when d.options like :p escape '\\' then 1"
    " when d.explain like :p escape '\\' then 2 end");
}  // namespace

QString QuestionSearch::normalised(const QString& text) {
    return trimBlanks(text);
}

QuestionSearch::Result QuestionSearch::find(const QString& text, Scope scope, int limit) const {
    Result result;
    const QString needle = normalised(text);
    if (needle.isEmpty())
        return result;
    const Bank& index = m_index.connection();
    const bool trigram = needle.toUcs4().size() >= kTrigram;
    QSqlQuery rows = index.prepare(
        trigram ? QStringLiteral("select d.rowid, %1 from fts join doc d on d.rowid=fts.rowid"
                                 " where fts match :q")
                      .arg(kPlace)
                : QStringLiteral("select d.rowid, %1 from doc d").arg(kPlace));
    rows.bindValue(QStringLiteral(":p"), likePattern(needle));
    if (trigram)
        rows.bindValue(QStringLiteral(":q"), phrase(needle));
    Bank::run(rows);

    struct Found {
        qint64 row;
        int place;
    };
    std::vector<Found> found;
    while (rows.next()) {
        const QVariant place = rows.value(1);
        if (place.isNull())
            continue;
        const int p = place.toInt();
        if (scope == Scope::Stems && p != Stem)
            continue;
        found.push_back({rows.value(0).toLongLong(), p});
    }
    rows.finish();
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.place != b.place ? a.place < b.place : a.row < b.row;
    });
    result.total = int(found.size());

    QSqlQuery detail = index.prepare(
        QStringLiteral("select questionid, chapterid, path, number, stem, options, explain"
                       " from doc where rowid=?"));
    const int shown = std::min<int>(limit, int(found.size()));
    result.hits.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        Bank::run(detail, {found[i].row});
        if (!detail.next())
            continue;
        Hit hit;
        hit.questionId = detail.value(0).toInt();
        hit.chapterId = detail.value(1).toInt();
        hit.path = Bank::text(detail, 2);
        hit.number = Bank::text(detail, 3);
        hit.stem = Bank::text(detail, 4);
        hit.place = Place(found[i].place);
        if (hit.place == Options)
            hit.matched = Bank::text(detail, 5);
        else if (hit.place == Explanation)
            hit.matched = Bank::text(detail, 6);
        detail.finish();
        result.hits.append(hit);
    }
    return result;
}
