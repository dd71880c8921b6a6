#pragma once

#include <QList>
#include <QString>

class SearchDatabase;

// Queries over the search index. The candidate's text is always a bound value: it is
// searched as typed, quotes, "*", "NEAR", "-" and parentheses included, never read as
// query syntax. Latin letters A-Z match either case; full-width letters and every other
// character match only themselves, as the bank stores them.
//
// Hits are ranked by where the text stands (stem, then options and shared text, then
// explanation), then in tree order.
class QuestionSearch {
public:
    enum class Scope { Stems, Everything };
    enum Place { Stem = 0, Options = 1, Explanation = 2 };

    struct Hit {
        int questionId = 0;
        int chapterId = 0;
        QString path;    // part › section › chapter
        QString number;  // as the chapter page numbers the question ("7", "12.2")
        QString stem;    // plain text
        Place place = Stem;
        QString
            matched;  // the plain text of the option (or shared text) or explanation that matched
    };
    struct Result {
        int total = 0;  // every hit, of which `hits` holds the first
        QList<Hit> hits;
    };

    explicit QuestionSearch(const SearchDatabase& index) : m_index(index) {}

    // The first `limit` hits for `text` (blanks around it ignored, runs of blanks inside read
    // as one). An empty text finds nothing. Throws SearchIndexError when the index cannot be
    // read.
    Result find(const QString& text, Scope scope, int limit = 200) const;

    // The text as the search reads it.
    static QString normalised(const QString& text);

private:
    const SearchDatabase& m_index;
};
