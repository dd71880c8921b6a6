#pragma once

#include <QString>

// Text as the search sees it. Bank text carries HTML; the index holds what the candidate
// reads, so a phrase written across a tag ("P<sub>2</sub>") is found as "P2", and a "<" that
// opens no tag ("血小板<20") is found as written.
namespace SearchText {

// Between two values kept in one column of the index (the options of a question): a control
// character, which neither plain() nor query() ever leaves in a text, so no hit can reach
// from one value into the next.
inline constexpr char16_t kValueSeparator = u'\x1f';

// The readable text of bank markup, read by the rules a browser reads it by: a "<" that
// opens no tag is text, comments and the content of scripts and styles are not, every named
// and numeric character reference is decoded, tags that end a line become a blank, and runs
// of blanks (control characters and the no-break space included) become one.
QString plain(const QString& html);

// The text the candidate typed, as the search reads it: blanks around it dropped and runs
// of blanks inside made one, the way plain() makes them.
QString query(const QString& typed);

// Where `needle` occurs in `haystack`, with Latin letters A-Z matched without regard to case
// (as SQLite's lower() folds them); every other character, full-width letters included, matches
// only itself. -1 when absent.
qsizetype find(const QString& haystack, const QString& needle, qsizetype from = 0);

// The first of the values joined by kValueSeparator in `column` that holds `needle`
// (the whole column when none does).
QString valueHolding(const QString& column, const QString& needle);

// `text` as rich text with every occurrence of `needle` marked.
QString highlighted(const QString& text, const QString& needle);

// A short piece of `text` around the first occurrence of `needle`, marked as above.
QString excerpt(const QString& text, const QString& needle, int around = 18);

}  // namespace SearchText
