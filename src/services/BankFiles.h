#pragma once

#include <QDate>
#include <QString>

class Bank;

// Copies the question bank out (backup) and back (restore). The bank holds the candidate's
// whole history, so neither may ever leave it damaged or missing: each new file is written
// completely beside its target, flushed to disk, and renamed over the target in one step.
// A crash at any moment leaves every file either as it was or as it was meant to become.
class BankFiles {
public:
    // Every backup the program proposes, and every file it restores, carries this in its path.
    static const QString kBackupMarker;

    // "明途题苑医药软件数据备份" + the date, with "-" where the short date format has "/".
    static QString proposedBackupName(const QDate& today);
    static bool isBackupName(const QString& path) { return path.contains(kBackupMarker); }

    // Writes a consistent copy of the open bank to `target`, replacing a file of that name
    // only once the copy is complete. Refuses the bank's own file. False with the reason for
    // the candidate on failure (in Chinese, naming the file); `target` is then as it was.
    // Temporaries that earlier backups left in the target's folder go first.
    static bool backup(const Bank& bank, const QString& target, QString* error);

    // Whether `path` is a bank the program takes in: a readable SQLite file that passes the
    // same check as the authors' tool (intact, the designed tables with their columns and the
    // study record's where it has them, nothing else in the schema: no trigger, view or
    // foreign object; integer keys; a record version the program knows). It is only read,
    // never changed. False with the reason for the candidate, naming the file.
    static bool isBank(const QString& path, QString* error);

    // Replaces the bank by the rows of `source`, copied into a new file that the program
    // makes itself with the program's own record version, and keeps the previous bank as
    // med.mdb.bak beside it; then opens the bank again. A source that is not a clean bank,
    // or any failure, leaves the bank file exactly as it was (and open again), with the
    // reason for the candidate.
    static bool restore(Bank& bank, const QString& source, QString* error);

    // Removes the temporary files that an interrupted backup or restore left beside the bank,
    // and the one a killed backup left in the folder the candidate chose. Only for a program
    // that knows itself the bank's one user.
    static void removeStaleTemporaries(const QString& bankPath);
};
