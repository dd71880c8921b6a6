#pragma once

#include <QDate>
#include <QString>

class Bank;

// Copies the question bank out (backup) and back (restore). The bank holds the candidate's
// whole history, so neither may ever leave it damaged: copies go to a temporary file
// beside their target and are renamed into place only once complete.
class BankFiles {
public:
    // Every backup the program proposes, and every file it restores, carries this in its path.
    static const QString kBackupMarker;

    // "明途题苑医药软件数据备份" + the date, with "-" where the short date format has "/".
    static QString proposedBackupName(const QDate& today);
    static bool isBackupName(const QString& path) { return path.contains(kBackupMarker); }

    // Copies the open bank to `target`, replacing a file of that name. Refuses the bank's
    // own file. False with a reason on failure; nothing half-written is left at `target`.
    static bool backup(const Bank& bank, const QString& target, QString* error);

    // Whether `path` is an intact SQLite question bank with every table and column.
    static bool isBank(const QString& path, QString* error);

    // Replaces the bank file by `source`, keeping the previous bank as med.mdb.bak beside
    // it, and opens the bank again. A source that is not an intact bank, or any failure of
    // the copy, leaves the bank file exactly as it was (and open again).
    static bool restore(Bank& bank, const QString& source, QString* error);
};
