#pragma once

#include "bank/Bank.h"

#include <QString>
#include <functional>

// The search index of a question bank: an SQLite file of its own beside the bank, so that
// a backup of the bank keeps its size. It holds every question the exercise-set tree shows,
// in tree order, as plain text (stem, options, explanation) under an FTS5 trigram index, with
// its chapter path and the number its chapter page gives it.
//
// The index remembers a fingerprint of the bank it was built from. The program changes only
// flags in the bank (favourites, wrong questions), so the fingerprint is taken over the
// texts and the structure: a favourite ticked does not make the index stale, a restored or
// replaced bank does.
class SearchIndex {
public:
    SearchIndex(const Bank& bank, const QString& filePath);

    QString filePath() const { return m_filePath; }

    // Opens the index file when it answers for the bank as it is now. False for a missing,
    // foreign, broken or stale file: it has to be built.
    bool openCurrent();
    // Builds the index file anew from the bank (through a temporary file, renamed into
    // place) and opens it. `progress` hears how many questions of how many are done.
    void rebuild(const std::function<void(int done, int total)>& progress = {});
    // Forgets the open index, as after the bank was replaced; openCurrent() checks again.
    void close();
    bool isOpen() const { return m_index.isOpen(); }

    // The open index.
    const Bank& connection() const { return m_index; }

    // What the index remembers of the bank.
    static QString fingerprint(const Bank& bank);

    static constexpr int kSchemaVersion = 1;

private:
    const Bank& m_bank;
    QString m_filePath;
    Bank m_index;
};
