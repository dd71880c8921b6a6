#include "services/BankFiles.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <cstdio>

const QString BankFiles::kBackupMarker = QStringLiteral("明途题苑医药软件数据备份");

namespace {
QString temporaryBeside(const QString& path) {
    return path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral(".tmp");
}

QString uniqueName(const char* prefix) {
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

bool samePath(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Puts a file's (or a folder's) content on the disk before anything depends on it.
bool syncPath(const QString& path, bool folder = false) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Replaces `target` by `complete` in one step: whoever looks finds the old file or the new
// one, never none. The folder is flushed so that the rename itself survives a power cut.
bool replace(const QString& complete, const QString& target, QString* error) {
    if (std::rename(QFile::encodeName(complete).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return fail(error, QStringLiteral("cannot replace %1").arg(target));
    syncPath(QFileInfo(target).absolutePath(), true);
    return true;
}

void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Whether `table`'s id is SQLite's rowid. Only then may the copy make it the key without
// changing the order of the rows.
bool idIsRowid(const Bank& bank, const QString& table) {
    QSqlQuery info = bank.exec(QStringLiteral("pragma table_info(%1)").arg(table));
    int keys = 0;
    bool idKey = false;
    while (info.next()) {
        if (info.value(5).toInt() == 0)
            continue;
        ++keys;
        idKey =
            info.value(1).toString().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 &&
            info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return keys == 1 && idKey;
}

QString integrity(const Bank& bank) {
    QSqlQuery check = bank.exec(QStringLiteral("pragma integrity_check"));
    QStringList verdict;
    while (check.next())
        verdict << Bank::text(check, 0);
    return verdict.join(QLatin1Char('\n'));
}

// Copies the rows of `table`'s `columns` from `from` into `to`, in their order.
void copyTable(const Bank& from, Bank& to, const QString& table, const QStringList& columns) {
    const QString list = columns.join(QStringLiteral(", "));
    QSqlQuery insert = to.prepare(
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, list, QStringList(columns.size(), QStringLiteral("?")).join(',')));
    QSqlQuery rows =
        from.exec(QStringLiteral("select %1 from %2 order by rowid").arg(list, table));
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, rows.value(i));
        Bank::run(insert);
    }
}

// Copies the clean bank `from` into the new file `target`, under the program's own table and
// index statements, rows in their order: the designed tables, and the study record where
// `from` has one (a bank from before the record gets empty record tables).
void copyRows(const Bank& from, const QString& target) {
    Bank to(uniqueName("restore-target-"));
    to.create(target);
    {
        BankTransaction transaction(to);
        for (const BankSchema::Table& table : BankSchema::tables()) {
            const bool rowid = idIsRowid(from, table.name);
            to.exec(BankSchema::tableStatement(table.name, rowid));
            // Where the id is not the rowid, the rowid is copied too: it is the rows' order.
            copyTable(from, to, table.name,
                      rowid ? table.columns : QStringList{QStringLiteral("rowid")} + table.columns);
        }
        QStringList present;
        QSqlQuery master =
            from.exec(QStringLiteral("select lower(name) from sqlite_master where type='table'"));
        while (master.next())
            present << master.value(0).toString();
        for (const BankSchema::Table& table : BankSchema::recordTables()) {
            to.exec(BankSchema::tableStatement(table.name, true));
            if (present.contains(table.name))
                copyTable(from, to, table.name, BankSchema::columnsIn(from, table));
        }
        for (const QString& sql : BankSchema::indexStatements())
            to.exec(sql);
        // Later additions to the bank tell their version by this number.
        to.exec(QStringLiteral("pragma user_version=%1")
                    .arg(std::max(from.integer(QStringLiteral("pragma user_version")),
                                  BankSchema::kRecordVersion)));
        transaction.commit();
    }
    const QString verdict = integrity(to);
    if (verdict != QLatin1String("ok"))
        throw BankError(verdict);
}
}  // namespace

QString BankFiles::proposedBackupName(const QDate& today) {
    QString date = QLocale(QLocale::Chinese, QLocale::China).toString(today, QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    return kBackupMarker + date;
}

bool BankFiles::backup(const Bank& bank, const QString& target, QString* error) {
    const QString source = bank.filePath();
    if (source.isEmpty() || !QFileInfo::exists(source))
        return fail(error, QStringLiteral("the bank is not open"));
    if (samePath(source, target))
        return fail(error, QStringLiteral("the target is the bank itself"));
    sqlite3* live = bank.handle();
    if (!live)
        return fail(error, QStringLiteral("the bank is not open"));
    if (!sqlite3_get_autocommit(live))
        return fail(error, QStringLiteral("a change of the bank is still in progress"));

    // SQLite's own copy reads the bank as one consistent state, whatever its journal mode.
    const QString temporary = temporaryBeside(target);
    sqlite3* copy = nullptr;
    bool copied = false;
    QString reason;
    if (sqlite3_open_v2(temporary.toUtf8().constData(), &copy,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        // The copy is a file of its own until renamed: no journal beside it to leave behind.
        sqlite3_exec(copy, "pragma journal_mode=memory", nullptr, nullptr, nullptr);
        if (sqlite3_backup* step = sqlite3_backup_init(copy, "main", live, "main")) {
            const int rc = sqlite3_backup_step(step, -1);
            sqlite3_backup_finish(step);
            copied = rc == SQLITE_DONE;
        }
        if (!copied)
            reason = QString::fromUtf8(sqlite3_errmsg(copy));
    } else {
        reason = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QStringLiteral("out of memory");
    }
    sqlite3_close(copy);
    if (!copied || !syncPath(temporary) || !replace(temporary, target, error)) {
        QFile::remove(temporary);
        return fail(error,
                    reason.isEmpty() ? QStringLiteral("cannot write %1").arg(target) : reason);
    }
    return true;
}

bool BankFiles::isBank(const QString& path, QString* error) {
    try {
        Bank candidate(uniqueName("bank-check-"));
        candidate.openReadOnly(path);
        const QString verdict = integrity(candidate);
        if (verdict != QLatin1String("ok"))
            return fail(error, verdict);
        const QStringList problems =
            BankSchema::missing(candidate) + BankSchema::strangers(candidate);
        if (!problems.isEmpty())
            return fail(error, problems.join(QLatin1Char('\n')));
        return true;
    } catch (const BankError& e) {
        return fail(error, e.message());
    }
}

bool BankFiles::restore(Bank& bank, const QString& source, QString* error) {
    const QString bankPath = bank.filePath();
    if (bankPath.isEmpty())
        return fail(error, QStringLiteral("the bank is not open"));
    if (samePath(source, bankPath))
        return fail(error, QStringLiteral("the source is the bank itself"));

    // The new bank: the source's rows under the program's own schema, in a file of its own.
    const QString fresh = temporaryBeside(bankPath);
    try {
        if (!isBank(source, error))
            return false;
        Bank from(uniqueName("restore-source-"));
        from.openReadOnly(source);
        copyRows(from, fresh);
    } catch (const BankError& e) {
        removeWithJournal(fresh);
        return fail(error, e.message());
    }
    if (!syncPath(fresh)) {
        removeWithJournal(fresh);
        return fail(error, QStringLiteral("cannot write %1").arg(fresh));
    }

    bool replaced = false;
    try {
        // A write of the old bank that a crash left half done is rolled back now, while the
        // bank is still the bank: its journal must never meet the new file.
        bank.exec(QStringLiteral("select count(*) from sqlite_master"));
        bank.close();
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(bankPath + QLatin1String(suffix));

        // The previous bank is kept beside it; an older copy of it stays until this one is
        // complete.
        const QString previous = bankPath + QStringLiteral(".bak");
        const QString previousCopy = temporaryBeside(previous);
        if (!QFile::copy(bankPath, previousCopy) || !syncPath(previousCopy) ||
            !replace(previousCopy, previous, error)) {
            QFile::remove(previousCopy);
            if (error && error->isEmpty())
                *error = QStringLiteral("cannot keep the previous bank");
        } else {
            replaced = replace(fresh, bankPath, error);
        }
    } catch (const BankError& e) {
        fail(error, e.message());
    }
    if (!replaced)
        removeWithJournal(fresh);
    try {
        bank.open(bankPath);
    } catch (const BankError& e) {
        return fail(error, e.message());
    }
    return replaced;
}

void BankFiles::removeStaleTemporaries(const QString& bankPath) {
    const QFileInfo bank(bankPath);
    QDir folder = bank.absoluteDir();
    // Only names this class makes: the bank's or its backup's name, a dot, a unique id.
    const QStringList stale =
        folder.entryList({bank.fileName() + QStringLiteral(".*.tmp"),
                          bank.fileName() + QStringLiteral(".*.tmp-journal")},
                         QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : stale)
        folder.remove(name);
}
