#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Bank;
class SearchDatabase;

// The search index of a question bank: an SQLite file of its own in the data folder, so that
// a backup of the bank keeps its size. It holds every question the exercise-set tree shows,
// in tree order, as plain text (stem, options, explanation) under an FTS5 trigram index, with
// its chapter path and the number its chapter page gives it. A question's options (and a
// case's or a shared list's text) are separate values of one column, kept apart by
// SearchText::kValueSeparator.
//
// The index remembers a fingerprint of the bank it was built from: a hash of every text and
// number it is made from. The program changes only flags in the bank (favourites, wrong
// questions), and they are not part of it: a favourite ticked does not make the index stale;
// a restored bank, or one corrected outside the program, does.
//
// Checking and building open connections of their own, to the bank and to the index, so
// that they can run on a thread of their own while the window goes on.
class SearchIndex {
public:
    SearchIndex(const QString& bankPath, const QString& filePath);

    QString filePath() const { return m_filePath; }

    // What a check found.
    enum class State {
        Current,   // answers for the bank as it is now
        Missing,   // no file yet
        Occupied,  // a folder, a symbolic link or another non-file stands in its place
        Stale,     // built from another bank, or by another version of the program
        Damaged,   // not an index, or one whose content or full-text data is broken
    };
    // Asks whether the work is still wanted; a check or build stops when it is not.
    using Wanted = std::function<bool()>;
    using Progress = std::function<void(int done, int total)>;
    // Thrown when the work was no longer wanted.
    struct Abandoned {};

    // The check made before the first search of a session: the fingerprint against the bank,
    // then SQLite's check of the file, the index's content against what it was built with,
    // and FTS5's own integrity check of the full-text data against that content.
    State check(const Wanted& wanted = {}) const;
    // Builds the index anew through a temporary file beside it, renamed into place; whatever
    // stands in its place is removed first. `progress` hears how many questions of how many
    // are done. Throws SearchIndexError with the reason for the candidate; a failed build
    // leaves no temporary file.
    void build(const Progress& progress = {}, const Wanted& wanted = {});

    // The index file's path with its folder's symbolic links resolved: the index itself is
    // never opened through one.
    QString realPath() const;

    // What the index remembers of the bank.
    static QByteArray fingerprint(const Bank& bank, const Wanted& wanted = {});
    // A hash of every row of the index's document table, as stored.
    static QByteArray contentHash(const SearchDatabase& index, const Wanted& wanted = {});

    static constexpr int kSchemaVersion = 2;

private:
    void write(const Bank& bank, SearchDatabase& out, const Progress& progress,
               const Wanted& wanted) const;

    QString m_bankPath;
    QString m_filePath;
};
