#include "search/QuestionSearch.h"

#include "search/SearchDatabase.h"
#include "search/SearchText.h"

#include <sqlite3.h>
#include <algorithm>

namespace {
// The trigram index needs three characters; shorter texts are found by reading every row.
constexpr int kTrigram = 3;

// The whole text as one FTS5 string: inside double quotes nothing is an operator.
QString phrase(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool hasLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    }
    return false;
}

// A letter with case beyond A-Z (full-width, Greek, accented): the trigram index would fold
// its case, the program does not.
bool hasOtherCasedLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && (c.toLower() != c || c.toUpper() != c))
            return true;
    }
    return false;
}

// A-Z to a-z and nothing else: SQLite's lower() does the same to the columns.
QString latinLower(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return out;
}

// Where the text stands, read from the row itself; the columns are lowered only when the
// text holds a Latin letter.
QString placeOf(bool foldCase) {
    const QString column = foldCase ? QStringLiteral("lower(d.%1)") : QStringLiteral("d.%1");
    return QStringLiteral(
               "case when contains_text(%1, ?1) then 0 when contains_text(%2, ?1)"
               " then 1 when contains_text(%3, ?1) then 2 end")
        .arg(column.arg(QLatin1String("stem")), column.arg(QLatin1String("options")),
             column.arg(QLatin1String("explain")));
}
}  // namespace

QString QuestionSearch::normalised(const QString& text) {
    return SearchText::query(text);
}

QuestionSearch::Result QuestionSearch::find(const QString& text, Scope scope, int limit) const {
    Result result;
    const QString needle = normalised(text);
    if (needle.isEmpty())
        return result;
    const SearchDatabase& index = m_index;
    const bool trigram = needle.toUcs4().size() >= kTrigram;
    const bool foldCase = hasLatinLetter(needle);
    struct Found {
        qint64 row;
        int place;
    };
    std::vector<Found> found;

    if (trigram && !hasOtherCasedLetter(needle)) {
        // The index alone answers: the hits of each place in tree order, each place
        // excluding the ones before it, read only as far as the list shows them.
        const QString p = phrase(needle);
        const QStringList places{
            QStringLiteral("stem : ") + p,
            QStringLiteral("options : %1 NOT stem : %1").arg(p),
            QStringLiteral("explain : %1 NOT {stem options} : %1").arg(p),
        };
        result.total =
            int(index.integer(QStringLiteral("select count(*) from fts where fts match ?"),
                              {scope == Scope::Stems ? places.at(0) : p}));
        SearchDatabase::Statement rows = index.prepare(
            QStringLiteral("select rowid from fts where fts match ? order by rowid limit ?"));
        const int placeCount = scope == Scope::Stems ? 1 : 3;
        for (int place = 0; place < placeCount && int(found.size()) < limit; ++place) {
            rows.bind({places.at(place), limit - int(found.size())});
            while (rows.next())
                found.push_back({rows.integer(0), place});
        }
        rows.reset();
    } else {
        // Every row read, or the index's candidates checked by the program's own rule.
        const QString place = placeOf(foldCase);
        SearchDatabase::Statement rows = index.prepare(
            trigram ? QStringLiteral("select d.rowid, %1 from fts join doc d on d.rowid=fts.rowid"
                                     " where fts match ?2")
                          .arg(place)
                    : QStringLiteral("select d.rowid, %1 from doc d").arg(place));
        QVariantList values{foldCase ? latinLower(needle) : needle};
        if (trigram)
            values.append(phrase(needle));
        rows.bind(values);
        while (rows.next()) {
            if (sqlite3_column_type(rows.handle(), 1) == SQLITE_NULL)
                continue;
            const int p = int(rows.integer(1));
            if (scope == Scope::Stems && p != Stem)
                continue;
            found.push_back({rows.integer(0), p});
        }
        rows.reset();
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.place != b.place ? a.place < b.place : a.row < b.row;
        });
        result.total = int(found.size());
    }

    SearchDatabase::Statement detail = index.prepare(
        QStringLiteral("select questionid, chapterid, path, number, stem, options, explain"
                       " from doc where rowid=?"));
    const int shown = std::min<int>(limit, int(found.size()));
    result.hits.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        detail.bind({found[i].row});
        if (!detail.next())
            continue;
        Hit hit;
        hit.questionId = int(detail.integer(0));
        hit.chapterId = int(detail.integer(1));
        hit.path = detail.text(2);
        hit.number = detail.text(3);
        hit.stem = detail.text(4);
        hit.place = Place(found[i].place);
        if (hit.place == Options)
            hit.matched = SearchText::valueHolding(detail.text(5), needle);
        else if (hit.place == Explanation)
            hit.matched = detail.text(6);
        result.hits.append(hit);
    }
    detail.reset();
    return result;
}
