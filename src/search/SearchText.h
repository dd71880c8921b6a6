#pragma once

#include <QString>

// Text as the search sees it. Bank text carries HTML; the index holds what the candidate
// reads, so a phrase written across a tag ("P<sub>2</sub>") is found as "P2".
namespace SearchText {

// The readable text of bank markup: tags dropped (line-breaking ones become a blank),
// entities decoded, runs of blanks made one.
QString plain(const QString& html);

// Where `needle` occurs in `haystack`, with Latin letters A-Z matched without regard to case
// (as SQLite's lower() folds them); every other character, full-width letters included, matches
// only itself. -1 when absent.
qsizetype find(const QString& haystack, const QString& needle, qsizetype from = 0);

// `text` as rich text with every occurrence of `needle` marked.
QString highlighted(const QString& text, const QString& needle);

// A short piece of `text` around the first occurrence of `needle`, marked as above.
QString excerpt(const QString& text, const QString& needle, int around = 18);

}  // namespace SearchText
